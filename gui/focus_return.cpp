#include "gui/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace anketer {

namespace {

bool canTakeFocus(const QWidget *control, const QWidget *window)
{
    return control && control->window() == window && control->isVisible() && control->isEnabled() &&
           control->focusPolicy() != Qt::NoFocus;
}

void activate(QWidget *window, QWidget *focus)
{
    if (!window || !window->isVisible())
        return;
    // A control the command gave the focus to keeps it.
    if (!canTakeFocus(window->focusWidget(), window) && canTakeFocus(focus, window))
        focus->setFocus(Qt::ActiveWindowFocusReason);
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window)
        return; // another dialog is up: it keeps the focus
    if (!window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
}

// How long after a dialog closed, and how often, the window is kept from
// being left inactive with no other window of the program active.
constexpr int WatchMs = 2000;
constexpr int LookEveryMs = 250;

// Watches the window a dialog gave the focus back to. Under X11 a dialog
// accepted while a popup of it (a name completer's list) is closing can
// leave the window system's focus on the window while Qt, told of the
// popup's focus going, takes no window as active: none becomes active
// later either, since the window system sees no change to report. Once the
// window manager has had its moment, such a window is made active in Qt too.
class DeactivationWatch final : public QObject {
public:
    explicit DeactivationWatch(QWidget *window, QWidget *focus)
        : QObject(window), m_window(window), m_focus(focus)
    {
        window->installEventFilter(this);
        auto *look = new QTimer(this);
        connect(look, &QTimer::timeout, this, &DeactivationWatch::undoStrayDeactivation);
        look->start(LookEveryMs);
        QTimer::singleShot(WatchMs, this, &QObject::deleteLater);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowDeactivate)
            // Once the deactivation is done: another window may be taking over.
            QMetaObject::invokeMethod(this, &DeactivationWatch::undoStrayDeactivation,
                                      Qt::QueuedConnection);
        return false;
    }

private:
    void undoStrayDeactivation()
    {
        if (!m_window || !m_window->isVisible() || QApplication::activeWindow() ||
            QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return;
        QApplication::setActiveWindow(m_window);
        if (!canTakeFocus(m_window->focusWidget(), m_window) && canTakeFocus(m_focus, m_window))
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

} // namespace

FocusReturn::FocusReturn(QWidget *opener)
    : m_window(opener ? opener->window() : nullptr),
      m_focus(m_window ? m_window->focusWidget() : nullptr)
{
}

FocusReturn::~FocusReturn()
{
    giveBack(m_window, m_focus);
}

void FocusReturn::giveBack(QWidget *window, QWidget *focus)
{
    if (!window)
        return;
    activate(window, focus);
    new DeactivationWatch(window, focus);
    // The dialog's windows (a completer's list among them) go only as the
    // events of its closing are handled, and a window manager may make
    // another window active meanwhile.
    QTimer::singleShot(0, window,
                       [window = QPointer<QWidget>(window), focus = QPointer<QWidget>(focus)] {
                           activate(window, focus);
                       });
}

} // namespace anketer
