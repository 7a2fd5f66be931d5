#pragma once
// A home folder of a test's own, for a program the test starts (or for the
// test program itself): HOME and the XDG folders under it, removed with it.
// What a program leaves in its home (a session bus's ~/.dbus, caches, a
// window manager's settings) goes with the test, never to the user's home.

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace anketer::testing {

class TemporaryHome {
public:
    bool isValid() const { return m_home.isValid(); }
    QString path() const { return m_home.path(); }
    QString filePath(const QString &name) const { return m_home.filePath(name); }

    // environment with its home here.
    void addTo(QProcessEnvironment &environment) const
    {
        for (const auto &[name, folder] : variables())
            environment.insert(name, folder);
    }
    // This process's own environment, for what it starts from now on.
    void useForThisProcess() const
    {
        for (const auto &[name, folder] : variables())
            qputenv(name.toLatin1().constData(), QFile::encodeName(folder));
    }

private:
    std::vector<std::pair<QString, QString>> variables() const
    {
        return {{u"HOME"_qs, path()},
                {u"XDG_CONFIG_HOME"_qs, filePath(u".config"_qs)},
                {u"XDG_CACHE_HOME"_qs, filePath(u".cache"_qs)},
                {u"XDG_DATA_HOME"_qs, filePath(u".local/share"_qs)},
                {u"XDG_STATE_HOME"_qs, filePath(u".local/state"_qs)}};
    }

    QTemporaryDir m_home;
};

} // namespace anketer::testing
