#include "gui/wheel_guard.h"

#include <QEvent>
#include <QWidget>

namespace anketer {

void WheelGuard::guard(QWidget *control)
{
    // Without the wheel's share of the policy the wheel gives no focus.
    control->setFocusPolicy(
        Qt::FocusPolicy(control->focusPolicy() & ~(Qt::WheelFocus & ~Qt::StrongFocus)));
    control->installEventFilter(new WheelGuard(control));
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const auto *control = static_cast<QWidget *>(watched);
    if (control->hasFocus())
        return false;
    // Taken here and dropped: the control under the pointer keeps its value.
    event->accept();
    return true;
}

} // namespace anketer
