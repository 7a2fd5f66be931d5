#include "model/state_folder.h"

#include "model/document_file.h"
#include "store/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

#include <sys/stat.h>

namespace anketer {

QString stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path is no state folder; the default takes its place.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + u"/.local/state"_qs;
    return QDir::cleanPath(base + u"/anketer"_qs);
}

void makePrivateFolder(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    if (QFileInfo(path).isDir())
        return;
    const QString parent = QFileInfo(path).path();
    if (parent != path)
        makePrivateFolder(parent);
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), systemErrorText(errno)));
}

void writePrivateFile(const QString &path, const QByteArray &bytes)
{
    const bool existed = QFileInfo::exists(path);
    writeFileAtomically(path, bytes);
    // A replacement keeps the old file's mode; a new file is made 0600.
    if (!existed)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QString newCopyId()
{
    // Microseconds since the epoch, in UTC, and never twice the same in this
    // process: the copies it keeps sort in the order they were made, also
    // within one millisecond and across a change of the clocks' hour.
    static std::atomic<qint64> last{0};
    const qint64 clock =
        std::max<qint64>(0, std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
    qint64 previous = last.load();
    qint64 stamp = std::max(clock, previous + 1);
    while (!last.compare_exchange_weak(previous, stamp))
        stamp = std::max(clock, previous + 1);
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(stamp / 1000, QTimeZone::utc());
    return time.toString(u"yyyyMMdd'T'HHmmsszzz"_qs) + QString::number(stamp % 1000 + 1000).mid(1) +
           u'-' + QString::number(QRandomGenerator::global()->generate() | 0x10000000u, 16);
}

bool isCopyId(const QString &id)
{
    static const QRegularExpression pattern(u"^[0-9]{8}T[0-9]{9}([0-9]{3})?-[0-9a-f]{8}$"_qs);
    return pattern.match(id).hasMatch();
}

QDateTime copyIdTime(const QString &id)
{
    if (!isCopyId(id))
        return {};
    // Ids with microseconds are in UTC; the older ones, in milliseconds, in local time.
    QDateTime time = QDateTime::fromString(id.left(18), u"yyyyMMdd'T'HHmmsszzz"_qs);
    if (id.indexOf(u'-') == 21)
        time.setTimeZone(QTimeZone::utc());
    return time.toLocalTime();
}

} // namespace anketer
