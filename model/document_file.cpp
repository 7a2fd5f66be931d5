#include "model/document_file.h"

#include "store/component_store.h"
#include "store/errors.h"
#include "model/file_name.h"
#include "store/visible_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace anketer {

namespace {

constexpr qsizetype ReadBlockSize = 1 << 20;

const QString LockedReason = QStringLiteral("Файл занят другой программой");
const QString NotRegularReason = QStringLiteral("It is not a regular file");
const QString RenameRefusedReason =
    QStringLiteral("The folder does not allow the old file to be replaced");
// Qt shows the bytes of a name that are no UTF-8 as U+FFFD, so a name chosen
// in a file dialog may not lead to the file the user saw.
const QString UnrepresentableReason =
    QStringLiteral("Its name holds bytes that the file dialog cannot show");
const QString TooLargeReason = QStringLiteral("It is too large for the memory of this computer");

bool hasReplacementCharacter(const QString &path)
{
    return path.contains(QChar::ReplacementCharacter);
}

// The full path as a message shows it.
QString fullPath(const QString &path)
{
    return visibleText(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void raiseOpenError(const QString &path, const QString &reason)
{
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fullPath(path), reason));
}

[[noreturn]] void raiseCreateError(const QString &path, const QString &reason)
{
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(fullPath(path), reason));
}

[[noreturn]] void raiseWriteError()
{
    throw EWriteError(QStringLiteral("Stream write error"));
}

// A file descriptor that is closed on every way out; closing also drops its lock.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

int openRetrying(const QByteArray &path, int flags)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A lock (LOCK_EX or LOCK_SH) without waiting; false when another holder's
// lock stands against it.
bool lockWithoutWaiting(int fd, int operation, int &error)
{
    int result;
    do {
        result = ::flock(fd, operation | LOCK_NB);
    } while (result < 0 && errno == EINTR);
    error = result < 0 ? errno : 0;
    return result == 0;
}

// Why a new file at path cannot be made: the first of the conditions that
// creating it needs which does not hold, or the given error when all hold.
int creationError(const QString &path, int fallback)
{
    const QByteArray target = nativeFileName(path);
    struct stat info;
    if (::stat(target.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return EISDIR;
        if (::access(target.constData(), W_OK) != 0)
            return errno;
    }
    const QByteArray folder = nativeFileName(QFileInfo(path).absolutePath());
    if (::stat(folder.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return errno;
    return fallback != 0 ? fallback : EIO;
}

// Reads the file's bytes up to size, its size when it was opened: a file that
// grows meanwhile is read as it was. With headerFirst the header is read
// first, and a file that does not begin with it is not read further: its first
// bytes are enough for the loader to refuse it. A file too large for memory is
// refused before the questionnaire is touched.
QByteArray readUpToSize(const QString &path, int fd, qint64 size, bool headerFirst)
{
    QByteArray bytes;
    const auto readUpTo = [&](qint64 end) {
        while (bytes.size() < end) {
            const qsizetype done = bytes.size();
            const size_t want = size_t(std::min<qint64>(end - done, ReadBlockSize));
            bytes.resize(done + qsizetype(want));
            const ssize_t got = ::read(fd, bytes.data() + done, want);
            if (got < 0) {
                bytes.resize(done);
                if (errno == EINTR)
                    continue;
                raiseOpenError(path, systemErrorText(errno));
            }
            bytes.resize(done + qsizetype(got));
            if (got == 0)
                return false; // the file shrank: what is there is all there is
        }
        return true;
    };
    if (headerFirst &&
        (!readUpTo(std::min<qint64>(size, FileHeaderSize)) || bytes.size() < FileHeaderSize ||
         QByteArrayView(bytes) != QByteArrayView(FileHeader, FileHeaderSize)))
        return bytes;

    // The content built from a file takes memory of the order of its size
    // again, so a file larger than the machine's memory cannot be opened.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const double memory = pages > 0 && pageSize > 0 ? double(pages) * double(pageSize) : 0;
    if (size > qint64(std::numeric_limits<qsizetype>::max() / 2) ||
        (memory > 0 && double(size) > memory))
        raiseOpenError(path, TooLargeReason);
    try {
        bytes.reserve(qsizetype(size));
    } catch (const std::bad_alloc &) {
        raiseOpenError(path, TooLargeReason);
    }
    readUpTo(size);
    return bytes;
}

// Writes bytes over the file held by existing, a regular file, keeping its
// name, links, owner and permissions. The old content stays in memory until
// the new one is written and synced, and is put back when writing fails; the
// room the new content needs is taken first, so a full disk or a size limit
// is nearly always met before the old bytes are touched.
void writeInPlace(const QString &path, int existing, const QByteArray &bytes)
{
    struct stat info;
    if (::fstat(existing, &info) != 0)
        raiseCreateError(path, systemErrorText(errno));
    const qint64 oldSize = info.st_size;
    QByteArray old;
    try {
        old.resize(qsizetype(oldSize));
    } catch (const std::bad_alloc &) {
        raiseCreateError(path, TooLargeReason);
    }
    for (qint64 done = 0; done < oldSize;) {
        const ssize_t got = ::pread(existing, old.data() + done, size_t(oldSize - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            raiseCreateError(path, systemErrorText(got < 0 ? errno : EIO));
        done += got;
    }

    Descriptor out(openRetrying(nativeFileName(path), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!out.valid())
        raiseCreateError(path, systemErrorText(errno));
    struct stat outInfo;
    if (::fstat(out.get(), &outInfo) != 0 || outInfo.st_dev != info.st_dev ||
        outInfo.st_ino != info.st_ino)
        raiseCreateError(path, systemErrorText(EAGAIN));

    const auto writeAll = [&](const QByteArray &content) {
        for (qint64 done = 0; done < content.size();) {
            const ssize_t put = ::pwrite(out.get(), content.constData() + done,
                                         size_t(content.size() - done), done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            done += put;
        }
        return ::ftruncate(out.get(), content.size()) == 0 && ::fdatasync(out.get()) == 0;
    };
    if (bytes.size() > oldSize) {
        int error;
        do {
            error = ::posix_fallocate(out.get(), oldSize, bytes.size() - oldSize);
        } while (error == EINTR);
        // A file system without the call still gets the plain write below.
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            (void)::ftruncate(out.get(), oldSize);
            raiseWriteError();
        }
    }
    if (!writeAll(bytes)) {
        (void)writeAll(old);
        raiseWriteError();
    }
}

// Writes a file whose name Qt's file classes cannot spell (bytes that are no
// UTF-8): an existing file in place, a new one made afresh and removed again
// when writing it fails.
void writeByName(const QString &path, int existing, const QByteArray &bytes)
{
    if (existing >= 0) {
        writeInPlace(path, existing, bytes);
        return;
    }
    const QByteArray nativePath = nativeFileName(path);
    int fd;
    do {
        fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                    0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        raiseCreateError(path, systemErrorText(creationError(path, errno)));
    Descriptor out(fd);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            ::unlink(nativePath.constData());
            raiseWriteError();
        }
        done += put;
    }
    if (::fsync(fd) != 0) {
        ::unlink(nativePath.constData());
        raiseWriteError();
    }
}

} // namespace

QString systemErrorText(int errorNumber)
{
    char buffer[256];
    // The GNU strerror_r returns its text, which need not be in buffer.
    QString text = QString::fromLocal8Bit(strerror_r(errorNumber, buffer, sizeof buffer));
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'.'))
        text.chop(1);
    return text;
}

namespace {

// A questionnaire is held exclusively while it is read, as while it is
// saved; any other input only needs no writer to hold it, so readers of the
// same file do not turn each other away.
QByteArray readFile(const QString &path, bool questionnaire)
{
    const QByteArray nativePath = nativeFileName(path);
    // Non-blocking, so that a pipe chosen by mistake cannot hold the window
    // before it is refused below.
    Descriptor file(openRetrying(nativePath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.valid())
        raiseOpenError(path, errno == ENOENT && hasReplacementCharacter(path)
                                 ? UnrepresentableReason
                                 : systemErrorText(errno));

    // Only a regular file is a questionnaire: a pipe or a device may never end.
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        raiseOpenError(path, systemErrorText(errno));
    if (S_ISDIR(info.st_mode))
        raiseOpenError(path, systemErrorText(EISDIR));
    if (!S_ISREG(info.st_mode))
        raiseOpenError(path, NotRegularReason);

    int error = 0;
    if (!lockWithoutWaiting(file.get(), questionnaire ? LOCK_EX : LOCK_SH, error))
        raiseOpenError(path, error == EWOULDBLOCK ? LockedReason : systemErrorText(error));

    return readUpToSize(path, file.get(), info.st_size, questionnaire);
}

} // namespace

QByteArray readQuestionnaireFile(const QString &path)
{
    return readFile(path, true);
}

QByteArray readFileBytes(const QString &path)
{
    return readFile(path, false);
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QByteArray nativePath = nativeFileName(path);

    // Only a regular file is ever replaced or written: a device or a pipe is
    // left alone, without even being opened.
    struct stat info;
    if (::stat(nativePath.constData(), &info) == 0 && !S_ISREG(info.st_mode) &&
        !S_ISDIR(info.st_mode))
        raiseCreateError(path, NotRegularReason);

    // Hold the file that is to be replaced, so that no other copy of the program
    // reads or saves it meanwhile. A file that is missing needs no lock.
    Descriptor existing(openRetrying(nativePath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!existing.valid() && errno != ENOENT)
        raiseCreateError(path, systemErrorText(errno));
    // A new file is never made under a name that stands for bytes it lost.
    if (!existing.valid() && hasReplacementCharacter(path))
        raiseCreateError(path, UnrepresentableReason);
    if (existing.valid()) {
        if (::fstat(existing.get(), &info) != 0)
            raiseCreateError(path, systemErrorText(errno));
        if (S_ISDIR(info.st_mode))
            raiseCreateError(path, systemErrorText(EISDIR));
        if (!S_ISREG(info.st_mode))
            raiseCreateError(path, NotRegularReason);
        int error = 0;
        if (!lockWithoutWaiting(existing.get(), LOCK_EX, error))
            raiseCreateError(path, error == EWOULDBLOCK ? LockedReason : systemErrorText(error));
        // A replacement would leave the other names of the file with the old
        // content: the file is written where it is.
        if (info.st_nlink > 1) {
            writeInPlace(path, existing.get(), bytes);
            return;
        }
    }

    if (!qtReachesFileName(path)) {
        writeByName(path, existing.valid() ? existing.get() : -1, bytes);
        return;
    }

    // The new questionnaire goes to a temporary file beside the old one, which
    // it replaces only once it is complete. Unbuffered, so that a write the
    // system cuts short (a full disk, a file size limit) is seen here: a
    // buffered one would lose the shortfall when flushed, and commit would
    // put the cut file in place of the old one.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        // A folder that refuses new files may still hold a file the user may
        // write.
        if (existing.valid() && ::access(nativePath.constData(), W_OK) == 0) {
            writeInPlace(path, existing.get(), bytes);
            return;
        }
        raiseCreateError(path, systemErrorText(creationError(path, error)));
    }
    if (existing.valid()) {
        // The replacement keeps the old file's owner, group and permissions;
        // where the saver may not give it that owner or group, the old file is
        // written in place instead.
        const int fd = int(file.handle());
        if ((info.st_uid != ::geteuid() || info.st_gid != ::getegid()) &&
            ::fchown(fd, info.st_uid, info.st_gid) != 0) {
            file.cancelWriting();
            writeInPlace(path, existing.get(), bytes);
            return;
        }
        if (::fchmod(fd, info.st_mode & 07777) != 0) {
            file.cancelWriting();
            raiseCreateError(path, systemErrorText(errno));
        }
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        raiseWriteError();
    }
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError)
            raiseCreateError(path, RenameRefusedReason);
        raiseWriteError();
    }
}

} // namespace anketer
