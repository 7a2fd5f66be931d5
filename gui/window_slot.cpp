#include "gui/window_slot.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace anketer {

namespace {

constexpr int Slots = 64; // more windows at once than anyone opens

} // namespace

WindowSlot::WindowSlot(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (int number = 0; number < Slots; ++number) {
        const QByteArray path =
            QFile::encodeName(QDir(folder).filePath(QStringLiteral("window-%1.lock").arg(number)));
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            continue;
        // Held by this open file until it is closed; a lock of a program
        // that has ended is gone with it, however it ended.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_lock = fd;
            m_number = number;
            return;
        }
        ::close(fd);
    }
}

WindowSlot::~WindowSlot()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

} // namespace anketer
