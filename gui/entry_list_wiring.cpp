// The entry lists' buttons and keys, bound to the model's entry lists by
// walking the catalogue: a button with a list command runs it on the list view
// beside it; a key on a list view goes to its list.

#include "gui/list_view.h"
#include "gui/main_window.h"
#include "model/catalogue.h"
#include "model/entry_lists.h"

#include <QAbstractButton>

namespace anketer {

void MainWindow::connectEntryLists()
{
    EntryLists *lists = &m_questionnaire.entryLists();
    const auto entries = catalogue();
    for (int i = 0; i < int(entries.size()); ++i) {
        const CatalogueEntry &entry = entries[std::size_t(i)];
        QObject *object = m_components[std::size_t(i)];
        if (const int list = listOfCommand(i); list >= 0) {
            const ListCommand command = entry.command;
            connect(qobject_cast<QAbstractButton *>(object), &QAbstractButton::clicked, this,
                    [this, lists, list, command] {
                        guarded([lists, list, command] { lists->run(list, command); });
                    });
        } else if (entry.kind == ComponentKind::ListView) {
            connect(qobject_cast<ReportListView *>(object), &ReportListView::keyDown, this,
                    [this, lists, i](int key, Qt::KeyboardModifiers) {
                        guarded([lists, i, key] { lists->keyDown(i, key); });
                    });
        }
    }
}

} // namespace anketer
