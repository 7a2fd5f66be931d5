#include "model/document_file.h"

#include "store/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace anketer {

namespace {

constexpr qsizetype ReadBlockSize = 1 << 20;

const QString LockedReason = QStringLiteral("Файл занят другой программой");
const QString NotRegularReason = QStringLiteral("It is not a regular file");

QString fullPath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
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

// An exclusive lock without waiting; false when another holder has the file.
bool lockExclusively(int fd, int &error)
{
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result < 0 && errno == EINTR);
    error = result < 0 ? errno : 0;
    return result == 0;
}

// Why a new file at path cannot be made: the first of the conditions that
// creating it needs which does not hold, or the given error when all hold.
int creationError(const QString &path, int fallback)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat info;
    if (::stat(target.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return EISDIR;
        if (::access(target.constData(), W_OK) != 0)
            return errno;
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::stat(folder.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return errno;
    return fallback != 0 ? fallback : EIO;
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

QByteArray readQuestionnaireFile(const QString &path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    // Non-blocking, so that a pipe chosen by mistake cannot hold the window
    // before it is refused below.
    Descriptor file(openRetrying(nativePath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.valid())
        raiseOpenError(path, systemErrorText(errno));

    // Only a regular file is a questionnaire: a pipe or a device may never end.
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        raiseOpenError(path, systemErrorText(errno));
    if (S_ISDIR(info.st_mode))
        raiseOpenError(path, systemErrorText(EISDIR));
    if (!S_ISREG(info.st_mode))
        raiseOpenError(path, NotRegularReason);

    int error = 0;
    if (!lockExclusively(file.get(), error))
        raiseOpenError(path, error == EWOULDBLOCK ? LockedReason : systemErrorText(error));

    QByteArray bytes;
    if (info.st_size > 0 && info.st_size < ReadBlockSize * 1024)
        bytes.reserve(qsizetype(info.st_size) + 1);
    for (;;) {
        if (bytes.capacity() - bytes.size() < ReadBlockSize)
            bytes.reserve(std::max(bytes.size() * 2, bytes.size() + ReadBlockSize));
        const qsizetype size = bytes.size();
        const qsizetype room = bytes.capacity() - size;
        bytes.resize(bytes.capacity());
        const ssize_t got = ::read(file.get(), bytes.data() + size, size_t(room));
        if (got < 0) {
            bytes.resize(size);
            if (errno == EINTR)
                continue;
            raiseOpenError(path, systemErrorText(errno));
        }
        bytes.resize(size + qsizetype(got));
        if (got == 0)
            return bytes;
    }
}

void writeQuestionnaireFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray nativePath = QFile::encodeName(path);

    // Hold the file that is to be replaced, so that no other copy of the program
    // reads or saves it meanwhile. A file that is missing needs no lock.
    Descriptor existing(openRetrying(nativePath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!existing.valid() && errno != ENOENT)
        raiseCreateError(path, systemErrorText(errno));
    if (existing.valid()) {
        int error = 0;
        if (!lockExclusively(existing.get(), error))
            raiseCreateError(path, error == EWOULDBLOCK ? LockedReason : systemErrorText(error));
    }

    // The new questionnaire goes to a temporary file beside the old one, which
    // it replaces only once it is complete. Unbuffered, so that a write the
    // system cuts short (a full disk, a file size limit) is seen here: a
    // buffered one would lose the shortfall when flushed, and commit would
    // put the cut file in place of the old one.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        raiseCreateError(path, systemErrorText(creationError(path, errno)));
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        raiseWriteError();
    }
    if (!file.commit())
        raiseWriteError();
}

} // namespace anketer
