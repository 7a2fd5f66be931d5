#pragma once
// The one place where failures end: every handler of the window runs inside
// the guard, which shows the application's error box for an exception and
// lets the program go on. No exception crosses Qt's event loop.

#include "model/catalogue.h"

#include <QString>

#include <functional>

class QWidget;

namespace anketer {

class Dialogs;

class ErrorGuard {
public:
    ErrorGuard(Dialogs &dialogs, QWidget *parent) : m_dialogs(dialogs), m_parent(parent) {}

    // Runs handler; an exception it throws is reported in the error box.
    void run(const std::function<void()> &handler) noexcept;

    // The error box for message: the full-stop rule applied, the application
    // title as caption.
    void report(const QString &message) noexcept;

    // While the window is being taken down, handlers no longer run.
    void stop() { m_stopped = true; }

private:
    Dialogs &m_dialogs;
    QWidget *m_parent;
    bool m_stopped = false;
};

} // namespace anketer
