/*
 * Turns a termination signal into an ordinary close of the window. The handler writes a byte to
 * one end of a socket pair; a notifier on the other end wakes the event loop, which closes the
 * window. The pair is shared by the whole process: it is made before the handlers are installed
 * and closed after they are removed.
 */
#include "gui/termination_watcher.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace anketer {

namespace {

int signalPipe[2] = {-1, -1};
constexpr int Watched[] = {SIGTERM, SIGHUP, SIGINT};

void onSignal(int)
{
    const char byte = 1;
    // Nothing else is safe in a signal handler; a full pipe has the byte already.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

TerminationWatcher::TerminationWatcher(QWidget &window, std::function<void()> keepData)
    : m_window(window), m_keepData(std::move(keepData))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) == 0) {
        m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            // The socket does not block, so the loop ends when the bytes run out; several waiting
            // signals close the window once.
            while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
            }
            m_window.close();
        });
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : Watched)
            ::sigaction(signal, &action, nullptr);
    }
    // Logging out: the session asks for the data first; the windows close after.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &) { m_keepData(); });
}

TerminationWatcher::~TerminationWatcher()
{
    // Handlers go first, so that no late signal writes to a closed descriptor.
    for (const int signal : Watched)
        std::signal(signal, SIG_DFL);
    delete m_notifier;
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace anketer
