#include "gui/restore_command.h"

#include "gui/document_commands.h"
#include "gui/error_guard.h"
#include "gui/restore_window.h"

#include <QAction>
#include <QMenu>

namespace anketer {

QAction *addRestoreCommand(QMenu &menu, QAction *separator, QWidget &window,
                           DocumentCommands &documents, ErrorGuard &guard, Dialogs &dialogs)
{
    auto *restore = new QAction(QStringLiteral("&Восстановить..."), &window);
    restore->setObjectName(QStringLiteral("miRestore"));
    menu.insertAction(separator, restore);
    QObject::connect(restore, &QAction::triggered, &window,
                     [&window, &documents, &guard, &dialogs] {
                         guard.run([&window, &documents, &guard, &dialogs] {
                             auto *restoring = new RestoreWindow(window, documents, guard, dialogs);
                             restoring->setAttribute(Qt::WA_DeleteOnClose);
                             // What it deleted or put back no longer waits.
                             QObject::connect(restoring, &QDialog::finished, &window,
                                              [&documents, &guard] {
                                                  guard.run([&documents] {
                                                      documents.showWaitingDrafts();
                                                  });
                                              });
                             restoring->open();
                         });
                     });
    return restore;
}

} // namespace anketer
