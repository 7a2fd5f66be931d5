#pragma once
// A CUPS scheduler of a test's own: its configuration, spool, logs and socket
// in one temporary folder, with one cups-pdf queue that writes into that
// folder. The machine's CUPS is neither used nor changed: clients reach this
// scheduler through CUPS_SERVER, which cupsFolder() sets for the whole test
// process before any client library call, and cups-pdf, which reads its
// settings from /etc/cups only, sees a private /etc/cups in a mount namespace
// of the scheduler alone. The destructor stops the scheduler, also when the
// test fails.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace anketer::testing {

// The process's CUPS folder, made the first time it is asked for; CUPS_SERVER
// names the socket in it from then on, so that no client of this process ever
// reaches the machine's scheduler.
inline const QTemporaryDir &cupsFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/anketer-cups-XXXXXX"));
    static const bool named =
        qputenv("CUPS_SERVER", QFile::encodeName(folder.filePath(QStringLiteral("cups.sock"))));
    Q_UNUSED(named);
    return folder;
}

class CupsScheduler {
public:
    static constexpr const char *Queue = "AnketerPDF";

    // Starts the scheduler and adds the queue; why() says what was missing
    // when it could not.
    CupsScheduler() : m_root(cupsFolder().path())
    {
        m_why = missing();
        if (m_why.isEmpty())
            m_why = start();
    }

    ~CupsScheduler()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(30000)) {
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }

    CupsScheduler(const CupsScheduler &) = delete;
    CupsScheduler &operator=(const CupsScheduler &) = delete;

    bool running() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }
    // Where cups-pdf writes what the queue prints.
    QString output() const { return path(QStringLiteral("out")); }
    // The scheduler's error log, for a failure's message.
    QString log() const
    {
        QFile file(path(QStringLiteral("log/error_log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(4000))
                                              : QString();
    }

private:
    static constexpr const char *Ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";

    QString path(const QString &name) const { return m_root + u'/' + name; }

    QString missing() const
    {
        if (!cupsFolder().isValid())
            return QStringLiteral("no temporary folder for the scheduler");
        for (const char *program : {"cupsd", "lpadmin", "unshare", "mount"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty() &&
                QStandardPaths::findExecutable(
                    QString::fromLatin1(program),
                    {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                    .isEmpty())
                return QStringLiteral("%1 is not installed (cups, util-linux)")
                    .arg(QString::fromLatin1(program));
        }
        if (!QFileInfo::exists(QString::fromLatin1(Ppd)) ||
            !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
            return QStringLiteral("printer-driver-cups-pdf is not installed");
        // cups-pdf works only when the scheduler runs it as root, and only
        // root may give the scheduler a /etc/cups of its own.
        if (::geteuid() != 0)
            return QStringLiteral("a scheduler of the test's own with cups-pdf needs root");
        // The scheduler's filters run as the user lp, who must reach the spool.
        for (QDir dir(QDir::tempPath()); !dir.isRoot(); dir.cdUp()) {
            struct stat info {};
            if (::stat(QFile::encodeName(dir.path()).constData(), &info) != 0 ||
                (info.st_mode & S_IXOTH) == 0)
                return QStringLiteral("the user lp cannot enter the temporary folder %1 (TMPDIR)")
                    .arg(QDir::tempPath());
        }
        return {};
    }

    bool write(const QString &name, const QString &text) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text.toUtf8()) == text.toUtf8().size();
    }

    QString start()
    {
        if (::chmod(QFile::encodeName(m_root).constData(), 0755) != 0)
            return QStringLiteral("cannot open the scheduler's folder to the user lp");
        for (const char *folder :
             {"etc", "pdf-etc", "spool/tmp", "spool/cups-pdf", "cache", "state", "log", "out"})
            if (!QDir().mkpath(path(QString::fromLatin1(folder))))
                return QStringLiteral("cannot make %1").arg(path(QString::fromLatin1(folder)));
        const QString socket = path(QStringLiteral("cups.sock"));
        const bool written =
            write(QStringLiteral("cupsd.conf"),
                  QStringLiteral("Listen %1\nLogLevel debug\nBrowsing Off\nWebInterface No\n"
                                 "DefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                 "  </Limit>\n</Policy>\n")
                      .arg(socket)) &&
            write(QStringLiteral("cups-files.conf"),
                  QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                 "CacheDir %1/cache\nStateDir %1/state\n"
                                 "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                 "PageLog %1/log/page_log\nUser lp\nGroup lp\nSystemGroup root\n")
                      .arg(m_root)) &&
            write(QStringLiteral("pdf-etc/cups-pdf.conf"),
                  QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/spool/cups-pdf\n"
                                 "GSTmp %1/spool/tmp\nLog %1/log\nGrp root\n")
                      .arg(m_root));
        if (!written)
            return QStringLiteral("cannot write the scheduler's configuration");

        // unshare runs the shell in a mount namespace of its own, where the
        // private /etc/cups is bound; the shell becomes cupsd, in the
        // foreground, so that stopping this process stops the scheduler.
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.setStandardOutputFile(path(QStringLiteral("log/cupsd_output")));
        m_daemon.start(QStringLiteral("unshare"),
                       {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                        QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                        QStringLiteral("mount --bind \"$1/pdf-etc\" /etc/cups && exec cupsd -f "
                                       "-c \"$1/cupsd.conf\" -s \"$1/cups-files.conf\""),
                        QStringLiteral("sh"), m_root});
        if (!m_daemon.waitForStarted())
            return QStringLiteral("cannot start unshare: %1").arg(m_daemon.errorString());
        while (!QFileInfo::exists(socket)) {
            if (m_daemon.waitForFinished(100))
                return QStringLiteral("the scheduler ended at once: %1")
                    .arg(QString::fromUtf8([this] {
                             QFile out(path(QStringLiteral("log/cupsd_output")));
                             return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
                         }()) +
                         log());
        }
        for (const QStringList &command :
             {QStringList{QStringLiteral("lpadmin"), QStringLiteral("-p"),
                          QString::fromLatin1(Queue), QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                          QString::fromLatin1(Ppd)},
              QStringList{QStringLiteral("cupsenable"), QString::fromLatin1(Queue)},
              QStringList{QStringLiteral("cupsaccept"), QString::fromLatin1(Queue)}}) {
            QProcess step;
            step.setProcessChannelMode(QProcess::MergedChannels);
            step.start(command.first(), command.mid(1));
            if (!step.waitForFinished(-1) || step.exitStatus() != QProcess::NormalExit ||
                step.exitCode() != 0)
                return QStringLiteral("%1 failed: %2%3")
                    .arg(command.join(u' '), QString::fromUtf8(step.readAll()), log());
        }
        return {};
    }

    QString m_root;
    QString m_why;
    QProcess m_daemon;
};

} // namespace anketer::testing
