/*
 * Keeps a file's old bytes on disk around a save in place and writes them back when that save
 * never finished. The constructor syncs the copy first and then puts its record in place by a
 * rename; the destructor removes both unless keep() was called. restoreInterrupted() finds the
 * pair again through the device and inode of the open file, checks the record against that file
 * and copies the old bytes over it. A copy counts only while its record exists, so the record is
 * the last thing made and the first removed.
 */
#include "model/in_place_copy.h"

#include "model/document_file.h"
#include "model/file_name.h"
#include "model/write_all.h"
#include "store/errors.h"
#include "store/visible_text.h"

#include <QDir>
#include <QList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace anketer {

namespace {

const QByteArray RecordHeader = "anketer in-place copy 1";

QString shownPath(const QString &path)
{
    return visibleText(absoluteFileName(path));
}

// The birth time where the file system keeps one, so that a record left for
// a file that is gone is not taken for a new file given the same inode.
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

// The whole file at path, or false with errno set.
bool readWhole(const QByteArray &path, QByteArray &bytes)
{
    // O_NOFOLLOW makes the open fail when the last part of path is a symbolic link.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat info;
    bool good = ::fstat(fd, &info) == 0;
    if (good) {
        bytes.resize(qsizetype(info.st_size));
        for (qsizetype done = 0; good && done < bytes.size();) {
            const ssize_t got = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), done);
            if (got < 0 && errno == EINTR)
                continue;
            // An end of file before the size fstat() gave means the file shrank; pread() sets no
            // errno for that, so EIO is put there for the caller's message.
            if (got <= 0) {
                if (got == 0)
                    errno = EIO;
                good = false;
            } else {
                done += got;
            }
        }
    }
    // close() may change errno, which the callers report.
    const int error = errno;
    ::close(fd);
    errno = error;
    return good;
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

struct Record {
    QByteArray device;
    QByteArray inode;
    QByteArray born;
    // Stays -1 for a text that is no valid record; both users of parseRecord() test for that.
    qint64 size = -1;
};

Record parseRecord(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    Record record;
    if (lines.size() < 5 || lines[0] != RecordHeader)
        return record;
    bool number = false;
    record.device = lines[1];
    record.inode = lines[2];
    record.born = lines[3];
    record.size = lines[4].toLongLong(&number);
    if (!number)
        record.size = -1;
    return record;
}

} // namespace

QString InPlaceCopy::folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path would depend on the working folder, and a later run started elsewhere would
    // not find the copies.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/anketer/inplace");
}

// Returns only with a copy and a record in place. A constructor that throws has no destructor run
// for its object, so the failing steps below remove their own files before they refuse.
InPlaceCopy::InPlaceCopy(const QString &path, int fd, const struct stat &info,
                         const QByteArray &old)
{
    const auto refuse = [&](int error) {
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". Its old content cannot be kept while it "
                           "is written in place: %2")
                .arg(shownPath(path), systemErrorText(error)));
    };
    const QString where = folder();
    if (!QDir().mkpath(where))
        refuse(errno != 0 ? errno : EACCES);
    const QByteArray nativeFolder = nativeFileName(where);
    (void)::chmod(nativeFolder.constData(), 0700); // the copies are as private as their files
    const QByteArray base = nativeFolder + '/' + keyOf(info);
    // Both names are set before the early return below, so the destructor also removes a pair that
    // an earlier save left.
    m_record = base + ".record";
    m_copy = base + ".old";

    // A copy left by a save cut short still holds the file's last complete
    // content, which the bytes now in the file may not be.
    QByteArray earlier;
    if (readWhole(m_record, earlier) && parseRecord(earlier).size >= 0)
        return;

    const int out =
        ::open(m_copy.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0)
        refuse(errno);
    const bool copied = writeAll(out, old.constData(), old.size(), false) && ::fsync(out) == 0;
    const int copyError = errno;
    ::close(out);
    if (!copied) {
        ::unlink(m_copy.constData());
        refuse(copyError);
    }

    // Five lines: header, device, inode, birth time and the copy's size, which
    // restoreInterrupted() compares before it uses the copy.
    const QByteArray record = RecordHeader + '\n' + QByteArray::number(quint64(info.st_dev)) +
                              '\n' + QByteArray::number(quint64(info.st_ino)) + '\n' +
                              birthTime(fd) + '\n' + QByteArray::number(old.size()) + '\n';
    // Written under another name and renamed when synced, so the record's own name never leads to
    // a half-written record.
    const QByteArray pending = base + ".record.new";
    const int recordFd =
        ::open(pending.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool recorded = recordFd >= 0 && writeAll(recordFd, record.constData(), record.size(), false) &&
                    ::fsync(recordFd) == 0;
    // Taken before close() and unlink() can change it; the && chain stops at the first failure, so
    // it belongs to that step.
    int recordError = errno;
    if (recordFd >= 0)
        ::close(recordFd);
    if (recorded && ::rename(pending.constData(), m_record.constData()) != 0) {
        recorded = false;
        recordError = errno;
    }
    if (!recorded) {
        ::unlink(pending.constData());
        ::unlink(m_copy.constData());
        refuse(recordError);
    }
    // The record's name has to reach the disk before the file's own bytes are overwritten.
    syncFolder(nativeFolder);
}

// This also runs while an exception unwinds the save, so keep() has to be called before that if
// the file is left incomplete.
InPlaceCopy::~InPlaceCopy()
{
    if (m_keep || m_record.isEmpty())
        return;
    // The record goes first: a copy without one is never used.
    ::unlink(m_record.constData());
    ::unlink(m_copy.constData());
    syncFolder(nativeFileName(folder()));
}

// The copy is looked up by the open file and not by path, which serves only the messages; a file
// renamed since the save still finds its copy.
QString InPlaceCopy::restoreInterrupted(const QString &path, int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return {};
    const QByteArray base = nativeFileName(folder()) + '/' + keyOf(info);
    const QByteArray recordPath = base + ".record";
    const QByteArray copyPath = base + ".old";
    QByteArray text;
    if (!readWhole(recordPath, text)) {
        // A copy without its record is left by a program stopped just as it
        // removed them, or before it recorded the copy: it is never used.
        ::unlink(copyPath.constData());
        ::unlink((recordPath + ".new").constData());
        return {};
    }
    const Record record = parseRecord(text);
    const QByteArray born = birthTime(fd);
    // A new file may get the inode of a deleted one; differing birth times then rule the record
    // out. Where either time is unknown, device and inode decide.
    if (record.size < 0 || record.device != QByteArray::number(quint64(info.st_dev)) ||
        record.inode != QByteArray::number(quint64(info.st_ino)) ||
        (record.born != "0" && born != "0" && record.born != born))
        return {};

    const auto refuse = [&](int error) {
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". A save of it was cut short, "
                                         "and its previous content cannot be put back: %2")
                              .arg(shownPath(path), systemErrorText(error)));
    };
    QByteArray old;
    if (!readWhole(copyPath, old))
        refuse(errno);
    // Checked before the file is touched, so a copy of the wrong length changes nothing in it.
    if (old.size() != record.size)
        refuse(EIO);
    // The descriptor read from is opened again for writing: the same file,
    // whatever its names lead to meanwhile.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const int out = ::open(self.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (out < 0)
        refuse(errno);
    // The file is cut after the writing: with 100 old bytes over 130 present, bytes 0 to 99 are
    // replaced and the last 30 dropped. The sync comes before the copy is removed, since until
    // then the copy may be the only complete content on disk.
    const bool restored = writeAll(out, old.constData(), old.size(), true) &&
                          ::ftruncate(out, old.size()) == 0 && ::fdatasync(out) == 0;
    const int error = errno;
    ::close(out);
    // The record and copy stay in place here, so the next read can try again.
    if (!restored)
        refuse(error);
    ::unlink(recordPath.constData());
    ::unlink(copyPath.constData());
    syncFolder(nativeFileName(folder()));
    return QStringLiteral("Сохранение файла \"%1\" было прервано; его прежнее содержимое "
                          "восстановлено.")
        .arg(shownPath(path));
}

} // namespace anketer
