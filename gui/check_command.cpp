#include "gui/check_command.h"

#include "gui/field_binding.h"
#include "gui/findings_window.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace anketer {

QAction *addCheckCommand(QMenu &menu, QAction *separator, QWidget &window,
                         Questionnaire &questionnaire, FieldWidgets &widgets,
                         std::function<bool()> commitPendingTyping,
                         std::function<void(int page)> showPage)
{
    auto *check = new QAction(QStringLiteral("Прове&рить анкету..."), &window);
    check->setObjectName(QStringLiteral("miCheck"));
    check->setShortcut(QKeySequence(Qt::Key_F7));
    menu.insertAction(separator, check);
    // The shortcut works wherever the focus is in the window, the menu closed.
    window.addAction(check);
    // The findings window is made when first wanted, and goes with the main window.
    QObject::connect(
        check, &QAction::triggered, &window,
        [&window, &questionnaire, &widgets, commitPendingTyping = std::move(commitPendingTyping),
         showPage = std::move(showPage), findings = QPointer<FindingsWindow>()]() mutable {
            widgets.guarded([&] {
                // The check reads what is typed in the focused box too.
                if (!commitPendingTyping())
                    return;
                if (!findings)
                    findings = new FindingsWindow(window, questionnaire, widgets, showPage);
                // Placed first: the columns are fitted to its width.
                findings->showBeside();
                findings->runCheck();
            });
        });
    return check;
}

} // namespace anketer
