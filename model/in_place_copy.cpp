#include "model/in_place_copy.h"

#include "model/document_file.h"
#include "model/file_name.h"
#include "model/state_folder.h"
#include "model/write_all.h"
#include "store/errors.h"
#include "store/visible_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace anketer {

namespace {

const QByteArray RecordHeader = "anketer in-place copy 2";
constexpr qint64 BlockSize = 4096;
// A record tells a line of hashes for each save; far less than this even for
// the largest questionnaire.
constexpr qint64 RecordLimit = 64LL << 20;
// No file this program writes comes near it; a record telling more is damaged.
constexpr qint64 SizeLimit = 1LL << 48;

QString shownPath(const QString &path)
{
    return visibleText(absoluteFileName(path));
}

// The birth time where the file system keeps one, "0" where it does not.
QByteArray birthTime(int fd)
{
    struct statx info;
    // The empty path with AT_EMPTY_PATH asks about fd itself. "0" stands for an unknown time and
    // cannot equal a real one, which has a dot in it.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &info) != 0 || !(info.stx_mask & STATX_BTIME))
        return "0";
    return QByteArray::number(qint64(info.stx_btime.tv_sec)) + '.' +
           QByteArray::number(info.stx_btime.tv_nsec);
}

QByteArray keyOf(const struct stat &info)
{
    // Device 2051 and inode 255 give "803-ff"; the record's own lines hold both numbers in
    // decimal.
    return QByteArray::number(quint64(info.st_dev), 16) + '-' +
           QByteArray::number(quint64(info.st_ino), 16);
}

QByteArray hashOf(const char *data, qint64 size)
{
    return QCryptographicHash::hash(QByteArrayView(data, qsizetype(size)),
                                    QCryptographicHash::Sha256)
        .toHex();
}

QByteArray blockHash(const char *data, qint64 size)
{
    return hashOf(data, size).left(16);
}

// Syncing a file does not by itself make its name in the folder last, so creations, renames and
// removals are followed by this. It is a best effort: no result reaches the caller.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// What a save was writing: its size and the hash of each block.
struct Writing {
    qint64 size = -1;
    QList<QByteArray> blocks;
};

QByteArray writingLine(const QByteArray &bytes)
{
    QByteArray line = QByteArray::number(bytes.size());
    for (qint64 at = 0; at < bytes.size(); at += BlockSize)
        line += ' ' + blockHash(bytes.constData() + at, std::min(BlockSize, bytes.size() - at));
    return line + '\n';
}

struct Record {
    QByteArray device;
    QByteArray inode;
    QByteArray born;
    qint64 oldSize = -1;
    QByteArray oldHash;
    QList<Writing> writings;

    bool valid() const { return oldSize >= 0 && !writings.isEmpty(); }
    bool names(const struct stat &info, const QByteArray &bornNow) const
    {
        // Every part must agree; a file system without birth times has "0"
        // on both sides, and the content must then prove the rest.
        return device == QByteArray::number(quint64(info.st_dev)) &&
               inode == QByteArray::number(quint64(info.st_ino)) && born == bornNow;
    }
};

Record parseRecord(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    Record record;
    if (lines.size() < 7 || lines[0] != RecordHeader || !lines.last().isEmpty())
        return {};
    lines.removeLast();
    record.device = lines[1];
    record.inode = lines[2];
    record.born = lines[3];
    const QList<QByteArray> old = lines[4].split(' ');
    bool number = false;
    if (old.size() != 2 || old[1].size() != 64)
        return {};
    record.oldSize = old[0].toLongLong(&number);
    if (!number || record.oldSize < 0 || record.oldSize > SizeLimit)
        return {};
    record.oldHash = old[1];
    for (qsizetype i = 5; i < lines.size(); ++i) {
        QList<QByteArray> parts = lines[i].split(' ');
        Writing writing;
        writing.size = parts.takeFirst().toLongLong(&number);
        if (!number || writing.size < 0 || writing.size > SizeLimit ||
            qint64(parts.size()) != (writing.size + BlockSize - 1) / BlockSize)
            return {};
        writing.blocks = parts;
        record.writings.append(writing);
    }
    return record.writings.isEmpty() ? Record{} : record;
}

// Whether content could be what the saves the record tells of left in the
// file: each block holds the old bytes (zeros past their end, where the room
// for longer content was taken) or the block a save was writing (followed by
// old bytes not yet cut off, when the content written was shorter).
bool belongs(const Record &record, const QByteArray &old, const QByteArray &content)
{
    qint64 low = record.oldSize;
    qint64 high = record.oldSize;
    for (const Writing &writing : record.writings) {
        low = std::min(low, writing.size);
        high = std::max(high, writing.size);
    }
    const qint64 size = content.size();
    if (size < low || size > high)
        return false;
    const char *data = content.constData();
    const qint64 oldSize = old.size();
    for (qint64 at = 0; at < size; at += BlockSize) {
        const qint64 end = std::min(at + BlockSize, size);
        const qint64 oldEnd = std::clamp(oldSize, at, end);
        bool held = (oldEnd == at ||
                     std::memcmp(data + at, old.constData() + at, size_t(oldEnd - at)) == 0) &&
                    std::all_of(data + oldEnd, data + end, [](char c) { return c == '\0'; });
        for (const Writing &writing : record.writings) {
            if (held)
                break;
            const qint64 written = std::min(at + BlockSize, writing.size);
            if (at >= writing.size || end < written ||
                blockHash(data + at, written - at) != writing.blocks[at / BlockSize])
                continue;
            held = end == written ||
                   (end <= oldSize && std::memcmp(data + written, old.constData() + written,
                                                  size_t(end - written)) == 0);
        }
        if (!held)
            return false;
    }
    return true;
}

// The file's bytes as they are now, read through fd; false with errno set.
bool readContent(int fd, QByteArray &bytes)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return false;
    try {
        bytes.resize(qsizetype(info.st_size));
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        return false;
    }
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0) {
            bytes.resize(done);
            break;
        }
        done += got;
    }
    return true;
}

// A record of the file found in a folder of the copies.
struct Found {
    QByteArray folder;
    QByteArray recordPath;
    QByteArray copyPath;
    Record record;
    QByteArray old;
    QString problem; // why the old bytes cannot be had, when the record names the file
};

// Looks for the record of the file described by info in folder. A record
// that another user owns or that is no regular file is left alone; a copy
// without its record is never used and goes.
bool findRecord(const QString &folder, const struct stat &info, const QByteArray &born,
                Found &found)
{
    found.folder = nativeFileName(folder);
    const QByteArray base = found.folder + '/' + keyOf(info);
    found.recordPath = base + ".record";
    found.copyPath = base + ".old";
    const QString record = fileNameFromNative(found.recordPath);
    struct stat entry;
    if (::lstat(found.recordPath.constData(), &entry) != 0) {
        // Left by a program stopped just as it removed them, or before it
        // recorded the copy.
        if (isOwnFile(fileNameFromNative(found.copyPath)))
            ::unlink(found.copyPath.constData());
        return false;
    }
    if (!isOwnFile(record))
        return false;
    try {
        found.record = parseRecord(readPrivateFile(record, RecordLimit));
    } catch (const Exception &) {
        return false;
    }
    if (!found.record.valid() || !found.record.names(info, born))
        return false;
    const QString copy = fileNameFromNative(found.copyPath);
    if (::lstat(found.copyPath.constData(), &entry) != 0) {
        found.problem = systemErrorText(errno);
        return true;
    }
    if (!isOwnFile(copy)) {
        found.problem = QStringLiteral("Its copy is not a file of the user's own");
        return true;
    }
    try {
        found.old = readPrivateFile(copy, found.record.oldSize + 1);
        if (found.old.size() != found.record.oldSize ||
            hashOf(found.old.constData(), found.old.size()) != found.record.oldHash)
            found.problem = systemErrorText(EIO);
    } catch (const Exception &error) {
        found.problem = error.message();
    }
    return true;
}

void removePair(const Found &found)
{
    // The record goes first: a copy without one is never used.
    ::unlink(found.recordPath.constData());
    ::unlink(found.copyPath.constData());
    syncFolder(found.folder);
}

} // namespace

QString InPlaceCopy::folder()
{
    return stateFolder() + QStringLiteral("/inplace");
}

QStringList InPlaceCopy::folders()
{
    QStringList found;
    const QString fallback = fallbackFolder(false);
    for (const QString &candidate :
         {folder(), fallback.isEmpty() ? QString() : fallback + QStringLiteral("/inplace")})
        if (!candidate.isEmpty() && isPrivateFolder(candidate))
            found.append(candidate);
    return found;
}

InPlaceCopy::InPlaceCopy(const QString &path, int fd, const struct stat &info,
                         const QByteArray &old, const QByteArray &writing)
{
    const QByteArray born = birthTime(fd);
    // A copy left by a save cut short still holds the file's last complete
    // content, which the bytes now in the file may not be: it stays, and its
    // record learns of this save too. One left for a file that is gone (its
    // inode is this file's now) goes.
    for (const QString &where : folders()) {
        Found found;
        if (!findRecord(where, info, born, found))
            continue;
        if (found.problem.isEmpty() && belongs(found.record, found.old, old)) {
            try {
                const QString recordName = fileNameFromNative(found.recordPath);
                writePrivateFile(recordName,
                                 readPrivateFile(recordName, RecordLimit) + writingLine(writing));
            } catch (const Exception &) {
                // The record as it was still puts the last complete content
                // back, though not over what this save will have written.
            }
            m_record = found.recordPath;
            m_copy = found.copyPath;
            return;
        }
        if (found.problem.isEmpty())
            removePair(found);
    }

    const QByteArray record = RecordHeader + '\n' + QByteArray::number(quint64(info.st_dev)) +
                              '\n' + QByteArray::number(quint64(info.st_ino)) + '\n' + born + '\n' +
                              QByteArray::number(old.size()) + ' ' +
                              hashOf(old.constData(), old.size()) + '\n' + writingLine(writing);
    // The state folder first; where it cannot hold the copy, the user's
    // private fallback folder.
    QString reason;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString where;
        QString problem;
        try {
            if (attempt == 0) {
                makePrivateFolder(stateFolder());
                where = folder();
            } else {
                const QString fallback = fallbackFolder(true);
                if (fallback.isEmpty())
                    break;
                where = fallback + QStringLiteral("/inplace");
            }
            makePrivateFolder(where);
        } catch (const Exception &error) {
            if (reason.isEmpty())
                reason = error.message();
            continue;
        }
        const QByteArray nativeFolder = nativeFileName(where);
        const QByteArray base = nativeFolder + '/' + keyOf(info);
        const QByteArray copyPath = base + ".old";
        const QByteArray recordPath = base + ".record";
        int out = -1;
        for (int tries = 0; out < 0 && tries < 2; ++tries) {
            out = ::open(copyPath.constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
            // A copy without a record was never used: it makes room.
            struct stat entry;
            if (out < 0 && errno == EEXIST && isOwnFile(fileNameFromNative(copyPath)) &&
                ::lstat(recordPath.constData(), &entry) != 0)
                ::unlink(copyPath.constData());
            else if (out < 0)
                break;
        }
        if (out < 0) {
            if (reason.isEmpty())
                reason = systemErrorText(errno);
            continue;
        }
        const bool copied = ::fchmod(out, 0600) == 0 &&
                            writeAll(out, old.constData(), old.size(), false) && ::fsync(out) == 0;
        const int copyError = errno;
        ::close(out);
        if (!copied) {
            ::unlink(copyPath.constData());
            if (reason.isEmpty())
                reason = systemErrorText(copyError);
            if (copyError == EFBIG)
                break;
            continue;
        }
        int recordError = 0;
        try {
            writePrivateFile(fileNameFromNative(recordPath), record, &recordError);
        } catch (const Exception &error) {
            ::unlink(copyPath.constData());
            if (reason.isEmpty())
                reason = recordError != 0 ? systemErrorText(recordError) : error.message();
            // A limit of this process holds in every folder.
            if (recordError == EFBIG)
                break;
            continue;
        }
        syncFolder(nativeFolder);
        m_record = recordPath;
        m_copy = copyPath;
        return;
    }
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". Its old content cannot be kept while it "
                       "is written in place: %2")
            .arg(shownPath(path), reason.isEmpty() ? systemErrorText(EACCES) : reason));
}

InPlaceCopy::~InPlaceCopy()
{
    if (m_keep || m_record.isEmpty())
        return;
    // The record goes first: a copy without one is never used.
    ::unlink(m_record.constData());
    ::unlink(m_copy.constData());
    syncFolder(m_record.left(m_record.lastIndexOf('/')));
}

QString InPlaceCopy::restoreInterrupted(const QString &path, int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return {};
    const QByteArray born = birthTime(fd);
    for (const QString &where : folders()) {
        Found found;
        if (!findRecord(where, info, born, found))
            continue;
        const auto refuse = [&](const QString &reason) {
            throw EFOpenError(
                QStringLiteral("Cannot open file \"%1\". A save of it was cut short, and its "
                               "previous content cannot be put back: %2. The record of that "
                               "save is \"%3\"")
                    .arg(shownPath(path), reason,
                         visibleText(fileNameFromNative(found.recordPath))));
        };
        if (!found.problem.isEmpty())
            refuse(found.problem);
        QByteArray content;
        if (!readContent(fd, content))
            refuse(systemErrorText(errno));
        // A file that took over the inode of the one the record tells of.
        if (!belongs(found.record, found.old, content))
            continue;
        // The descriptor read from is opened again for writing: the same
        // file, whatever its names lead to meanwhile.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        const int out = ::open(self.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (out < 0)
            refuse(systemErrorText(errno));
        const QByteArray &old = found.old;
        const bool restored = writeAll(out, old.constData(), old.size(), true) &&
                              ::ftruncate(out, old.size()) == 0 && ::fdatasync(out) == 0;
        const int error = errno;
        ::close(out);
        if (!restored)
            refuse(systemErrorText(error));
        removePair(found);
        return QStringLiteral("Сохранение файла \"%1\" было прервано; его прежнее содержимое "
                              "восстановлено.")
            .arg(shownPath(path));
    }
    return {};
}

} // namespace anketer
