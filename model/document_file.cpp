#include "model/document_file.h"

#include "model/file_name.h"
#include "model/in_place_copy.h"
#include "model/write_all.h"
#include "store/component_store.h"
#include "store/errors.h"
#include "store/visible_text.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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
const QString TooLargeForProgramReason =
    QStringLiteral("It is too large for the memory this program may use");
const QString ChangedReason =
    QStringLiteral("Another program put a different file under its name meanwhile");
const QString ForeignLinkReason =
    QStringLiteral("It is a symbolic link of another user, which is not followed");
const QString DanglingLinkReason = QStringLiteral("It is a symbolic link that leads to no file");
const QString ForeignFileReason = QStringLiteral("It belongs to another user");

// The full path as a message shows it.
QString fullPath(const QString &path)
{
    return visibleText(absoluteFileName(path));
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

[[noreturn]] void raiseWriteError(int error)
{
    throw EWriteError(QStringLiteral("Stream write error. %1").arg(systemErrorText(error)));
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
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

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
    QByteArray folder = nativeFileName(absoluteFileName(path));
    folder.truncate(std::max<qsizetype>(folder.lastIndexOf('/'), 1));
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
        raiseOpenError(path, TooLargeForProgramReason);
    }
    readUpTo(size);
    return bytes;
}

// Extended attributes as names and values.
using Attributes = std::vector<std::pair<QByteArray, QByteArray>>;

// Every extended attribute of the file held by fd (POSIX ACLs included), or
// false when they cannot be read.
bool readAttributes(int fd, Attributes &attributes)
{
    QByteArray names;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        names.resize(qsizetype(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, names.data(), size_t(size));
        if (got < 0 && errno == ERANGE)
            continue; // an attribute came meanwhile
        if (got < 0)
            return false;
        names.resize(qsizetype(got));
        break;
    }
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        for (;;) {
            const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
            if (size < 0 && errno == ENODATA)
                break; // gone meanwhile
            if (size < 0)
                return false;
            value.resize(qsizetype(size));
            const ssize_t got =
                size == 0 ? 0 : ::fgetxattr(fd, name.constData(), value.data(), size_t(size));
            if (got < 0 && errno == ERANGE)
                continue;
            if (got < 0)
                return false;
            value.resize(qsizetype(got));
            attributes.emplace_back(name, value);
            break;
        }
    }
    return true;
}

// Gives the file held by fd the attributes; false when one cannot be given.
// An attribute the new file already has with the same value (a security
// label the system gives every file of the folder) is not set again.
bool writeAttributes(int fd, const Attributes &attributes)
{
    // The new file may have come with attributes of its own (an ACL the
    // folder gives every new file): only the old file's stay.
    Attributes given;
    if (!readAttributes(fd, given))
        return false;
    for (const auto &entry : given) {
        const bool old = std::any_of(attributes.begin(), attributes.end(),
                                     [&](const auto &a) { return a.first == entry.first; });
        if (!old && ::fremovexattr(fd, entry.first.constData()) != 0)
            return false;
    }
    for (const auto &[name, value] : attributes) {
        QByteArray present(value.size() + 1, '\0');
        const ssize_t got =
            ::fgetxattr(fd, name.constData(), present.data(), size_t(present.size()));
        if (got == value.size() && QByteArrayView(present.constData(), got) == value)
            continue;
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    return true;
}

// SIGTERM, SIGINT and SIGHUP wait while a file is written: a logout or a
// Ctrl+C during a save takes effect once the file is complete again. A
// signal that came meanwhile is raised again when the hold ends.
class HeldSignals {
public:
    HeldSignals()
    {
        s_arrived = 0;
        struct sigaction hold {};
        hold.sa_handler = &HeldSignals::note;
        sigemptyset(&hold.sa_mask);
        for (size_t i = 0; i < std::size(Held); ++i)
            m_installed[i] = ::sigaction(Held[i], &hold, &m_previous[i]) == 0;
    }
    ~HeldSignals()
    {
        for (size_t i = 0; i < std::size(Held); ++i)
            if (m_installed[i])
                ::sigaction(Held[i], &m_previous[i], nullptr);
        const int arrived = s_arrived;
        for (size_t i = 0; i < std::size(Held); ++i)
            if (arrived & (1 << i))
                ::raise(Held[i]);
    }
    HeldSignals(const HeldSignals &) = delete;
    HeldSignals &operator=(const HeldSignals &) = delete;

private:
    static constexpr int Held[] = {SIGTERM, SIGINT, SIGHUP};
    static void note(int signal)
    {
        for (size_t i = 0; i < std::size(Held); ++i)
            if (Held[i] == signal)
                s_arrived = s_arrived | (1 << i);
    }
    static inline volatile std::sig_atomic_t s_arrived = 0;
    struct sigaction m_previous[std::size(Held)]{};
    bool m_installed[std::size(Held)]{};
};

// Where the file is: the folder, held open, and the name in it, with
// symbolic links followed. The file (when it exists) is the one info tells of.
struct Target {
    int folder = -1;
    QByteArray name;
    bool exists = false;
    struct stat info {};
    ~Target()
    {
        if (folder >= 0)
            ::close(folder);
    }
};

// Finds the file that path names once, link by link: each link is opened
// itself and read through its descriptor, so a link swapped meanwhile is
// never taken for the one looked at. A link another user owns is not
// followed, as the user's saved file would then be whatever that user points
// it at; nor is a link that leads to no file, which would make a new file
// somewhere else than the user chose.
void resolveTarget(const QString &path, const QByteArray &nativePath, Target &target)
{
    QByteArray current = nativePath;
    bool throughLink = false;
    for (int links = 0;; ++links) {
        if (links > 40)
            raiseCreateError(path, systemErrorText(ELOOP));
        while (current.size() > 1 && current.endsWith('/'))
            current.chop(1);
        const qsizetype slash = current.lastIndexOf('/');
        const QByteArray folder = slash < 0    ? QByteArray(".")
                                  : slash == 0 ? QByteArray("/")
                                               : current.left(slash);
        const QByteArray name = slash < 0 ? current : current.mid(slash + 1);
        if (name.isEmpty() || name == "." || name == "..")
            raiseCreateError(path, systemErrorText(EISDIR));
        if (target.folder >= 0)
            ::close(target.folder);
        target.folder = openRetrying(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (target.folder < 0)
            raiseCreateError(path, systemErrorText(errno));
        target.name = name;
        if (::fstatat(target.folder, name.constData(), &target.info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                raiseCreateError(path, systemErrorText(errno));
            if (throughLink)
                raiseCreateError(path, DanglingLinkReason);
            target.exists = false;
            return;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return;
        }
        Descriptor link(::openat(target.folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat linkInfo;
        if (!link.valid() || ::fstat(link.get(), &linkInfo) != 0)
            raiseCreateError(path, systemErrorText(errno));
        if (!S_ISLNK(linkInfo.st_mode)) {
            --links; // replaced meanwhile: looked at again
            continue;
        }
        if (linkInfo.st_uid != ::geteuid() && linkInfo.st_uid != 0)
            raiseCreateError(path, ForeignLinkReason);
        QByteArray linked(PATH_MAX, '\0');
        const ssize_t length = ::readlinkat(link.get(), "", linked.data(), size_t(linked.size()));
        if (length < 0 || length >= linked.size())
            raiseCreateError(path, systemErrorText(length < 0 ? errno : ENAMETOOLONG));
        linked.resize(length);
        current = linked.startsWith('/') ? linked : folder + '/' + linked;
        throughLink = true;
    }
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name in the target's folder still leads to the file locked.
bool nameStillLeadsTo(const Target &target, const struct stat &locked)
{
    struct stat now;
    return ::fstatat(target.folder, target.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(now, locked);
}

// Writes bytes over the locked file, keeping its name, links, owner,
// permissions and attributes. Before the first byte is written, the old
// content is on disk beside the other copies of cut-short saves; it is put
// back here when writing fails, or on the next read when the program is
// stopped meanwhile. The room the new content needs is taken first, so a
// full disk or a size limit is nearly always met before the old bytes are
// touched.
void writeInPlace(const QString &path, const Target &target, int locked, const struct stat &info,
                  const QByteArray &bytes)
{
    Descriptor out(::openat(target.folder, target.name.constData(),
                            O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!out.valid())
        raiseCreateError(path, errno == ELOOP || errno == ENOENT ? ChangedReason
                                                                 : systemErrorText(errno));
    struct stat outInfo;
    if (::fstat(out.get(), &outInfo) != 0 || !sameFile(outInfo, info))
        raiseCreateError(path, ChangedReason);

    const qint64 oldSize = info.st_size;
    QByteArray old;
    try {
        old.resize(qsizetype(oldSize));
    } catch (const std::bad_alloc &) {
        raiseCreateError(path, TooLargeForProgramReason);
    }
    for (qint64 done = 0; done < oldSize;) {
        const ssize_t got = ::pread(locked, old.data() + done, size_t(oldSize - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            raiseCreateError(path, systemErrorText(got < 0 ? errno : EIO));
        done += got;
    }

    // Held from before the copy is recorded: once a copy is there, a held
    // signal ends the program only with the file whole again.
    const HeldSignals held;
    InPlaceCopy copy(path, locked, info, old, bytes);
    if (bytes.size() > oldSize) {
        int error;
        do {
            error = ::posix_fallocate(out.get(), oldSize, bytes.size() - oldSize);
        } while (error == EINTR);
        // A file system without the call still gets the plain write below.
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            // The room taken is given back where it can be; what the user is
            // told is why it could not be taken.
            if (::ftruncate(out.get(), oldSize) != 0) {
            }
            raiseWriteError(error);
        }
    }
    const auto writeContent = [&](const QByteArray &content, bool checked) {
        if (checked && inPlaceWriteFault && inPlaceWriteFault()) {
            errno = EIO;
            return false;
        }
        return writeAll(out.get(), content.constData(), content.size(), true) &&
               ::ftruncate(out.get(), content.size()) == 0 && ::fdatasync(out.get()) == 0;
    };
    if (!writeContent(bytes, true)) {
        const int error = errno;
        if (!writeContent(old, false))
            copy.keep(); // the next read puts the old bytes back
        raiseWriteError(error);
    }
}

// A name for the new file beside the old one, short enough for any folder
// that holds the old name.
QByteArray temporaryName()
{
    return ".anketer-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
}

} // namespace

std::function<bool()> inPlaceWriteFault;

namespace {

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

// What is read: a questionnaire file of the user's choice, any other input,
// or a questionnaire the program keeps in its own folders.
enum class ReadKind { Questionnaire, Input, Kept };

// A questionnaire is held exclusively while it is read, as while it is
// saved; any other input only needs no writer to hold it, so readers of the
// same file do not turn each other away. A kept questionnaire is read only
// when it is a regular file of the user's own, never through a link, and is
// never written in place, so no save of it is undone.
QByteArray readFile(const QString &path, ReadKind kind, QString *notice)
{
    const QByteArray nativePath = nativeFileName(path);
    const bool questionnaire = kind != ReadKind::Input;
    // Non-blocking, so that a pipe chosen by mistake cannot hold the window
    // before it is refused below.
    Descriptor file(openRetrying(nativePath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                                                 (kind == ReadKind::Kept ? O_NOFOLLOW : 0)));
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
    if (kind == ReadKind::Kept && info.st_uid != ::geteuid())
        raiseOpenError(path, ForeignFileReason);

    int error = 0;
    if (!lockWithoutWaiting(file.get(), kind == ReadKind::Questionnaire ? LOCK_EX : LOCK_SH, error))
        raiseOpenError(path, error == EWOULDBLOCK ? LockedReason : systemErrorText(error));

    // A save of the questionnaire cut short while it wrote the file in place
    // left its old content aside: that is put back before anything is read.
    if (kind == ReadKind::Questionnaire) {
        const QString restored = InPlaceCopy::restoreInterrupted(path, file.get());
        if (!restored.isEmpty()) {
            if (notice)
                *notice = restored;
            if (::fstat(file.get(), &info) != 0)
                raiseOpenError(path, systemErrorText(errno));
        }
    }
    return readUpToSize(path, file.get(), info.st_size, questionnaire);
}

} // namespace

QByteArray readQuestionnaireFile(const QString &path, QString *notice)
{
    return readFile(path, ReadKind::Questionnaire, notice);
}

QByteArray readKeptQuestionnaireFile(const QString &path)
{
    return readFile(path, ReadKind::Kept, nullptr);
}

QByteArray readFileBytes(const QString &path)
{
    return readFile(path, ReadKind::Input, nullptr);
}

void checkChosenName(const QString &path, bool saving)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return;
    struct stat info;
    if (::lstat(nativeFileName(path).constData(), &info) == 0 || errno != ENOENT)
        return;
    if (saving)
        raiseCreateError(path, UnrepresentableReason);
    raiseOpenError(path, UnrepresentableReason);
}

namespace {

// Both forms of writeFileAtomically: whole, when given, holds the bytes that
// produce gives, so that a file written in place needs no gathering.
void writeAtomically(const QString &path, const std::function<void(const ByteWriter &)> &produce,
                     const QByteArray *whole)
{
    const auto wholeBytes = [&] {
        if (whole)
            return *whole;
        QByteArray gathered;
        produce([&gathered](QByteArrayView piece) { gathered.append(piece); });
        return gathered;
    };
    const QByteArray nativePath = nativeFileName(path);
    Target target;
    resolveTarget(path, nativePath, target);

    // Only a regular file is ever replaced or written: a device or a pipe is
    // left alone, without even being opened.
    struct stat &info = target.info;
    if (target.exists && S_ISDIR(info.st_mode))
        raiseCreateError(path, systemErrorText(EISDIR));
    if (target.exists && !S_ISREG(info.st_mode))
        raiseCreateError(path, NotRegularReason);

    // Hold the file that is to be replaced, so that no other copy of the
    // program reads or saves it meanwhile. A file that is missing needs no lock.
    Descriptor existing(-1);
    if (target.exists) {
        existing.reset(::openat(target.folder, target.name.constData(),
                                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (!existing.valid())
            raiseCreateError(path, errno == ELOOP || errno == ENOENT ? ChangedReason
                                                                     : systemErrorText(errno));
        struct stat locked;
        if (::fstat(existing.get(), &locked) != 0)
            raiseCreateError(path, systemErrorText(errno));
        if (!sameFile(locked, info) || !S_ISREG(locked.st_mode))
            raiseCreateError(path, ChangedReason);
        info = locked;
        int error = 0;
        if (!lockWithoutWaiting(existing.get(), LOCK_EX, error))
            raiseCreateError(path, error == EWOULDBLOCK ? LockedReason : systemErrorText(error));
        // A file the saver may not write is not replaced either, though its
        // folder would take a new file under its name; root keeps its rights.
        if (::faccessat(target.folder, target.name.constData(), W_OK, AT_EACCESS) != 0)
            raiseCreateError(path, errno == ENOENT ? ChangedReason : systemErrorText(errno));
        // A replacement would leave the other names of the file with the old
        // content: the file is written where it is.
        if (info.st_nlink > 1) {
            writeInPlace(path, target, existing.get(), info, wholeBytes());
            return;
        }
    }

    // The new questionnaire goes to a temporary file beside the old one,
    // which it replaces only once it is complete.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = temporaryName();
        fd = ::openat(target.folder, temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                      target.exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        // A folder that refuses new files may still hold a file the user may
        // write.
        if (target.exists && (error == EACCES || error == EPERM || error == EROFS)) {
            writeInPlace(path, target, existing.get(), info, wholeBytes());
            return;
        }
        raiseCreateError(path, systemErrorText(creationError(path, error)));
    }
    Descriptor file(fd);
    bool removed = false;
    const auto removeTemporary = [&] {
        if (!removed)
            ::unlinkat(target.folder, temporary.constData(), 0);
        removed = true;
    };
    struct Remover {
        std::function<void()> remove;
        ~Remover() { remove(); }
    } remover{removeTemporary};

    if (target.exists) {
        // The replacement keeps the old file's owner, group, permissions and
        // extended attributes (its ACL among them), all taken from the locked
        // file; where the saver may not give it one of them, the old file is
        // written in place instead.
        Attributes attributes;
        const bool kept = ((info.st_uid == ::geteuid() && info.st_gid == ::getegid()) ||
                           ::fchown(fd, info.st_uid, info.st_gid) == 0) &&
                          ::fchmod(fd, info.st_mode & 07777) == 0 &&
                          readAttributes(existing.get(), attributes) &&
                          writeAttributes(fd, attributes);
        if (!kept) {
            removeTemporary();
            writeInPlace(path, target, existing.get(), info, wholeBytes());
            return;
        }
    }
    const HeldSignals held;
    produce([fd](QByteArrayView piece) {
        if (!piece.isEmpty() && !writeAll(fd, piece.data(), piece.size(), false))
            raiseWriteError(errno);
    });
    if (::fsync(fd) != 0)
        raiseWriteError(errno);

    // The name is given to the new file only while it still leads to the
    // locked file (or still to none): the file replaced is the file that was
    // locked, and a file that came meanwhile is not replaced.
    if (target.exists) {
        if (!nameStillLeadsTo(target, info))
            raiseCreateError(path, ChangedReason);
        if (::renameat(target.folder, temporary.constData(), target.folder,
                       target.name.constData()) != 0) {
            // A file that is a mount point of its own, or that may be written
            // but not replaced (append-only), is tried in place.
            removeTemporary();
            writeInPlace(path, target, existing.get(), info, wholeBytes());
            return;
        }
        removed = true;
        return;
    }
    int renamed = ::renameat2(target.folder, temporary.constData(), target.folder,
                              target.name.constData(), RENAME_NOREPLACE);
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the exclusive rename: the name is checked first.
        struct stat now;
        if (::fstatat(target.folder, target.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0)
            raiseCreateError(path, ChangedReason);
        renamed = ::renameat(target.folder, temporary.constData(), target.folder,
                             target.name.constData());
    }
    if (renamed != 0)
        raiseCreateError(path, errno == EEXIST ? ChangedReason : RenameRefusedReason);
    removed = true;
}

} // namespace

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    writeAtomically(path, [&bytes](const ByteWriter &write) { write(bytes); }, &bytes);
}

void writeFileAtomically(const QString &path, const std::function<void(const ByteWriter &)> &produce)
{
    writeAtomically(path, produce, nullptr);
}

} // namespace anketer
