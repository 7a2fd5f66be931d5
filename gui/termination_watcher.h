#pragma once
// Closes the window as its close box does when the program is asked to end:
// SIGTERM (a shutdown, `kill`), SIGHUP (its terminal gone) or SIGINT, and
// writes its draft when the session asks the program to keep its data
// (logging out). The signal handler only writes a byte to a pipe; the window
// closes in the event loop.

#include <QObject>

#include <functional>

class QSocketNotifier;
class QWidget;

namespace anketer {

class TerminationWatcher final : public QObject {
    Q_OBJECT
public:
    // One per program; window must outlive it. keepData runs when the
    // session asks for the data (it may still cancel the logout).
    TerminationWatcher(QWidget &window, std::function<void()> keepData);
    ~TerminationWatcher() override;

private:
    QWidget &m_window;
    std::function<void()> m_keepData;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace anketer
