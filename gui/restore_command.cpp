#include "gui/restore_command.h"

#include "gui/main_window.h"
#include "gui/restore_window.h"
#include "model/component_name.h"

#include <QAction>
#include <QMenu>

namespace anketer {

QAction *addRestoreCommand(MainWindow &window, Dialogs &dialogs)
{
    auto *file = window.builtComponent<QAction>("miFile"_component);
    auto *separator = window.builtComponent<QAction>("N1"_component);
    auto *restore = new QAction(QStringLiteral("&Восстановить..."), &window);
    restore->setObjectName(QStringLiteral("miRestore"));
    file->menu()->insertAction(separator, restore);
    QObject::connect(restore, &QAction::triggered, &window, [&window, &dialogs] {
        window.guarded([&window, &dialogs] {
            auto *restoring = new RestoreWindow(window, dialogs);
            restoring->setAttribute(Qt::WA_DeleteOnClose);
            restoring->open();
        });
    });
    return restore;
}

} // namespace anketer
