/*
 * Walks the catalogue and the component list by the same index, connecting the click of a button
 * that has a list command, or the key press of a list view, to a handler that calls the entry
 * lists inside the error guard.
 */
#include "gui/entry_list_wiring.h"

#include "gui/error_guard.h"
#include "gui/list_view.h"
#include "model/catalogue.h"
#include "model/entry_lists.h"

#include <QAbstractButton>

namespace anketer {

void connectEntryLists(QObject &context, const std::vector<QObject *> &components,
                       EntryLists &entryLists, ErrorGuard &errorGuard)
{
    EntryLists *lists = &entryLists;
    ErrorGuard *guard = &errorGuard;
    const auto entries = catalogue();
    for (int i = 0; i < int(entries.size()); ++i) {
        const CatalogueEntry &entry = entries[std::size_t(i)];
        QObject *object = components[std::size_t(i)];
        if (const int list = listOfCommand(i); list >= 0) {
            // Copied so that the handler, which runs long after this loop, holds no reference to
            // entry.
            const ListCommand command = entry.command;
            QObject::connect(qobject_cast<QAbstractButton *>(object), &QAbstractButton::clicked,
                             &context, [guard, lists, list, command] {
                                 guard->run([lists, list, command] { lists->run(list, command); });
                             });
        } else if (entry.kind == Kind::ListView) {
            // Here the lists get the component index i, not a list number as the buttons pass.
            QObject::connect(qobject_cast<ReportListView *>(object), &ReportListView::keyDown,
                             &context, [guard, lists, i](int key, Qt::KeyboardModifiers) {
                                 guard->run([lists, i, key] { lists->keyDown(i, key); });
                             });
        }
    }
}

} // namespace anketer
