#pragma once
// A display of the test's own with a real window manager on it: Xvfb on a
// free display number of its choosing, 1920 x 1080, and openbox managing it.
// Started before the application connects, stopped after it has gone; where
// either program is missing the session says why and the tests skip.

#include "tests/support/temporary_home.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <QFile>

namespace anketer::testing {

class WindowManagerSession {
public:
    WindowManagerSession()
    {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_qs);
        const QString openbox = QStandardPaths::findExecutable(u"openbox"_qs);
        if (xvfb.isEmpty() || openbox.isEmpty()) {
            m_whyNot = u"Xvfb and openbox are needed (Debian packages xvfb, openbox)"_qs;
            return;
        }
        if (!m_home.isValid()) {
            m_whyNot = u"no temporary folder for the window manager"_qs;
            return;
        }
        // Xvfb picks a free display and writes its number to the descriptor.
        m_server.setProgram(xvfb);
        m_server.setArguments({u"-displayfd"_qs, u"1"_qs, u"-screen"_qs, u"0"_qs,
                               u"1920x1080x24"_qs, u"-nolisten"_qs, u"tcp"_qs});
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        QByteArray number;
        while (m_server.waitForReadyRead(-1) || m_server.canReadLine()) {
            number += m_server.readAll();
            if (number.contains('\n'))
                break;
        }
        if (!number.contains('\n')) {
            m_whyNot = u"Xvfb did not start"_qs;
            return;
        }
        m_display = u':' + QString::fromLatin1(number.trimmed());

        // openbox runs the start-up command once it manages the screen.
        const QString ready = m_home.filePath(u"ready"_qs);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DISPLAY"_qs, m_display);
        m_home.addTo(environment);
        m_manager.setProcessEnvironment(environment);
        m_manager.setProgram(openbox);
        m_manager.setArguments({u"--startup"_qs, u"touch "_qs + ready});
        m_manager.setStandardOutputFile(QProcess::nullDevice());
        m_manager.setStandardErrorFile(QProcess::nullDevice());
        m_manager.start();
        while (!QFile::exists(ready) && m_manager.state() != QProcess::NotRunning)
            QThread::msleep(20);
        if (!QFile::exists(ready)) {
            m_whyNot = u"openbox did not start on "_qs + m_display;
            return;
        }
        m_running = true;
    }
    ~WindowManagerSession() { stop(); }
    WindowManagerSession(const WindowManagerSession &) = delete;
    WindowManagerSession &operator=(const WindowManagerSession &) = delete;

    bool running() const { return m_running; }
    QString display() const { return m_display; }
    QString whyNot() const { return m_whyNot; }
    // The session's home, for the window manager and the test program alike.
    const TemporaryHome &home() const { return m_home; }

    // Only once every client of the display has gone.
    void stop()
    {
        m_running = false;
        for (QProcess *process : {&m_manager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished())
                process->kill();
            process->waitForFinished();
        }
    }

private:
    TemporaryHome m_home;
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    QString m_whyNot;
    bool m_running = false;
};

// The session of this test program.
WindowManagerSession &windowManagerSession();

} // namespace anketer::testing
