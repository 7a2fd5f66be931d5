#include "gui/window_slot.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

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
        auto lock = std::make_unique<QLockFile>(
            QDir(folder).filePath(QStringLiteral("window-%1.lock").arg(number)));
        // A lock whose program has ended is taken over, however old or new.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_number = number;
            return;
        }
    }
}

WindowSlot::~WindowSlot() = default;

} // namespace anketer
