/*
 * Adds a menu action whose trigger builds a restore window, opens it and returns to the event
 * loop. What must follow its closing hangs on the window's finished signal.
 */
#include "gui/restore_command.h"

#include "gui/document_commands.h"
#include "gui/error_guard.h"
#include "gui/focus_return.h"
#include "gui/restore_window.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace anketer {

QAction *addRestoreCommand(QMenu &menu, QAction *separator, QWidget &window,
                           DocumentCommands &documents, ErrorGuard &guard, Dialogs &dialogs)
{
    auto *restore = new QAction(QStringLiteral("&Восстановить..."), &window);
    restore->setObjectName(QStringLiteral("miRestore"));
    menu.insertAction(separator, restore);
    QObject::connect(
        restore, &QAction::triggered, &window, [&window, &documents, &guard, &dialogs] {
            guard.run([&window, &documents, &guard, &dialogs] {
                auto *restoring = new RestoreWindow(window, documents, guard, dialogs);
                // open() does not wait for the window to close, so the window is on the heap and
                // deletes itself.
                restoring->setAttribute(Qt::WA_DeleteOnClose);
                // What it deleted or put back no longer waits; the focus goes
                // back where it was.
                QObject::connect(
                    restoring, &QDialog::finished, &window,
                    [&window, &documents, &guard, focus = QPointer<QWidget>(window.focusWidget())] {
                        // Runs after the outer guard.run has returned, so it needs a guard of its
                        // own.
                        guard.run([&documents] { documents.showWaitingDrafts(); });
                        FocusReturn::giveBack(&window, focus);
                    });
                // Comes after the connection: the lambda must note the focus before this window
                // takes it.
                restoring->open();
            });
        });
    return restore;
}

} // namespace anketer
