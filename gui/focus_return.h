#pragma once
// The focus goes back where it was once a dialog or a window of the program
// closes: the window that opened it is the active window again, and the
// control that had the focus there has it again, unless the command left the
// focus on another control of that window. Window managers and Qt do not
// always do this themselves: a file dialog accepted by Enter while its name
// completer is showing leaves no window active, and a screen reader then
// stops speaking.

#include <QPointer>
#include <QWidget>

namespace anketer {

class FocusReturn final {
public:
    // Remembers opener's window and the control with the focus there.
    explicit FocusReturn(QWidget *opener);
    // Gives the focus back.
    ~FocusReturn();
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

    // Makes window active again and gives focus the focus where the window's
    // own focus is gone; again once the events of the closing are handled.
    static void giveBack(QWidget *window, QWidget *focus);

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

} // namespace anketer
