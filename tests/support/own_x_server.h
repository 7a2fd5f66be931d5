#pragma once
// The real program on an X server of the test's own, typed into with
// xdotool: the server on the first free display number, the program's
// environment on it, and the program started with its window focused.
// Needs Xvfb and xdotool; tests skip where canRunTheProgram says no.

#include "tests/support/temporary_home.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace anketer::testing {

// Runs xdotool with arguments; its output, trimmed.
inline QString xdotool(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(u"xdotool"_qs, arguments);
    tool.waitForFinished(-1);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

inline bool canRunTheProgram()
{
    return !QStringLiteral(ANKETER_GUI).isEmpty() &&
           !QStandardPaths::findExecutable(u"Xvfb"_qs).isEmpty() &&
           !QStandardPaths::findExecutable(u"xdotool"_qs).isEmpty();
}

// An X server of the test's own, on the first display number it finds free.
class OwnXServer {
public:
    OwnXServer()
    {
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(u"Xvfb"_qs, {u"-displayfd"_qs, u"1"_qs, u"-screen"_qs, u"0"_qs,
                                    u"1024x768x24"_qs, u"-nolisten"_qs, u"tcp"_qs});
        if (m_server.waitForStarted(-1) && m_server.waitForReadyRead(30000))
            m_display = u':' + QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~OwnXServer()
    {
        m_server.terminate();
        m_server.waitForFinished(-1);
    }
    OwnXServer(const OwnXServer &) = delete;
    OwnXServer &operator=(const OwnXServer &) = delete;

    const QString &display() const { return m_display; }
    // The program's environment on this display, in a home of its own (where
    // a session bus started for the display keeps its files), its state kept
    // under state.
    QProcessEnvironment environment(const QString &state) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        m_home.addTo(environment);
        environment.insert(u"DISPLAY"_qs, m_display);
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
        environment.insert(u"XDG_STATE_HOME"_qs, state);
        environment.remove(u"WAYLAND_DISPLAY"_qs);
        return environment;
    }

private:
    TemporaryHome m_home;
    QProcess m_server;
    QString m_display;
};

// Starts the program in environment and gives its window the keyboard; the
// window's id, empty when it did not come up.
inline QString startFocused(QProcess &program, const QProcessEnvironment &environment)
{
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ANKETER_GUI), {});
    if (!program.waitForStarted(-1))
        return {};
    const QString pid = QString::number(program.processId());
    const QString id =
        xdotool({u"search"_qs, u"--sync"_qs, u"--onlyvisible"_qs, u"--pid"_qs, pid}, environment)
            .section(u'\n', 0, 0);
    if (!id.isEmpty())
        xdotool({u"windowfocus"_qs, u"--sync"_qs, id}, environment);
    return id;
}

} // namespace anketer::testing
