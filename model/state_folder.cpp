#include "model/state_folder.h"

#include "model/document_file.h"
#include "model/file_name.h"
#include "model/write_all.h"
#include "store/errors.h"
#include "store/visible_text.h"

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace anketer {

namespace {

QString shown(const QByteArray &path)
{
    return visibleText(fileNameFromNative(path));
}

// A descriptor closed on every way out.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Why the folder at path fails the rule, or an empty text when it holds to
// it. The path is walked from the root, a link at a time: every folder
// passed belongs to the user or the superuser and no other user may write to
// it unless it has the sticky bit; a link belongs to one of them too (it
// lies in such a folder, so nobody else can change it). The last folder
// belongs to the user (unless own is false: then it is judged as the ones
// above). To Look changes nothing; to Make makes the missing parts 0700; to
// Plan finds that the first missing part can be made (its folder may be
// written by the user). Make and Plan take the others' rights from a last
// folder of the user's own that others could read.
enum class Walk { Look, Make, Plan };

QString folderProblem(const QByteArray &path, Walk walk, bool own = true)
{
    const bool make = walk == Walk::Make;
    if (!path.startsWith('/'))
        return systemErrorText(ENOENT);
    const uid_t user = ::geteuid();
    QList<QByteArray> rest;
    for (const QByteArray &part : path.split('/'))
        if (!part.isEmpty())
            rest.append(part);
    QByteArray current; // "" is the root
    int links = 0;
    struct stat info;
    if (::lstat("/", &info) != 0)
        return systemErrorText(errno);
    if (rest.isEmpty())
        return info.st_uid == user ? QString() : QStringLiteral("It belongs to another user");
    while (!rest.isEmpty()) {
        const QByteArray part = rest.takeFirst();
        if (part == ".")
            continue;
        if (part == "..") {
            current.truncate(std::max<qsizetype>(current.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray next = current + '/' + part;
        if (::lstat(next.constData(), &info) != 0) {
            if (errno == ENOENT && walk == Walk::Plan)
                return ::access(current.isEmpty() ? "/" : current.constData(), W_OK | X_OK) == 0
                           ? QString()
                           : systemErrorText(errno);
            if (errno != ENOENT || !make)
                return systemErrorText(errno);
            if (::mkdir(next.constData(), 0700) != 0 && errno != EEXIST)
                return systemErrorText(errno);
            if (::lstat(next.constData(), &info) != 0)
                return systemErrorText(errno);
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > 40)
                return systemErrorText(ELOOP);
            if (info.st_uid != user && info.st_uid != 0)
                return QStringLiteral("The link \"%1\" belongs to another user").arg(shown(next));
            QByteArray target(PATH_MAX, '\0');
            const ssize_t length =
                ::readlink(next.constData(), target.data(), size_t(target.size()));
            if (length < 0 || length >= target.size())
                return systemErrorText(length < 0 ? errno : ENAMETOOLONG);
            target.resize(length);
            if (target.startsWith('/'))
                current.clear();
            QList<QByteArray> linked;
            for (const QByteArray &piece : target.split('/'))
                if (!piece.isEmpty())
                    linked.append(piece);
            rest = linked + rest;
            continue;
        }
        if (!S_ISDIR(info.st_mode))
            return systemErrorText(ENOTDIR);
        if (rest.isEmpty() && own) {
            if (info.st_uid != user)
                return QStringLiteral("The folder \"%1\" belongs to another user").arg(shown(next));
            if ((info.st_mode & 077) != 0) {
                if (walk == Walk::Look && (info.st_mode & 022) != 0)
                    return QStringLiteral("Other users may write to the folder \"%1\"")
                        .arg(shown(next));
                // Only the others' rights go: a folder the user made
                // read-only stays so.
                if (walk != Walk::Look && ::chmod(next.constData(), info.st_mode & 07700) != 0)
                    return systemErrorText(errno);
            }
        } else {
            if (info.st_uid != user && info.st_uid != 0)
                return QStringLiteral("The folder \"%1\" belongs to another user").arg(shown(next));
            if ((info.st_mode & 022) != 0 && (info.st_mode & S_ISVTX) == 0)
                return QStringLiteral("Other users may write to the folder \"%1\"")
                    .arg(shown(next));
        }
        current = next;
    }
    return {};
}

QByteArray absoluteNative(const QString &folder)
{
    return nativeFileName(absoluteFileName(folder));
}

[[noreturn]] void raiseCreateError(const QString &path, const QString &reason)
{
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(visibleText(absoluteFileName(path)), reason));
}

[[noreturn]] void raiseOpen(const QString &path, const QString &reason)
{
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(visibleText(absoluteFileName(path)), reason));
}

// The temporary folders a fallback may lie in, the user's own choice first.
QList<QByteArray> temporaryBases()
{
    QList<QByteArray> bases;
    const QByteArray chosen = qgetenv("TMPDIR");
    if (chosen.startsWith('/'))
        bases.append(chosen);
    for (const QByteArray &base : {QByteArray("/var/tmp"), QByteArray("/tmp")})
        if (!bases.contains(base))
            bases.append(base);
    return bases;
}

// The user's own folders "<prefix>-XXXXXX" in base that hold to the rule.
QByteArray ownFolderLike(const QByteArray &base, const QByteArray &prefix)
{
    DIR *folder = ::opendir(base.constData());
    if (!folder)
        return {};
    QList<QByteArray> found;
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name.size() == prefix.size() + 7 && name.startsWith(prefix + '-'))
            found.append(name);
    }
    ::closedir(folder);
    std::sort(found.begin(), found.end());
    for (const QByteArray &name : found) {
        const QByteArray path = base + '/' + name;
        struct stat info;
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
            folderProblem(path, Walk::Look).isEmpty())
            return path;
    }
    return {};
}

const QByteArray TemporaryPrefix = ".anketer-";
const QByteArray TemporarySuffix = ".tmp";

} // namespace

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
    const QString problem = folderProblem(absoluteNative(folder), Walk::Make);
    if (!problem.isEmpty())
        raiseCreateError(folder, problem);
}

bool isPrivateFolder(const QString &folder)
{
    return folderProblem(absoluteNative(folder), Walk::Look).isEmpty();
}

QString fallbackFolder(bool make)
{
    const QByteArray name = "anketer-" + QByteArray::number(quint64(::geteuid()));
    for (const QByteArray &base : temporaryBases()) {
        // The temporary folder itself is judged as any folder above.
        if (!folderProblem(base, Walk::Look, false).isEmpty())
            continue;
        struct stat info;
        const QByteArray path = base + '/' + name;
        const bool taken = ::lstat(path.constData(), &info) == 0;
        if (taken && S_ISDIR(info.st_mode) &&
            folderProblem(path, make ? Walk::Make : Walk::Look).isEmpty())
            return fileNameFromNative(path);
        if (!taken && make && folderProblem(path, Walk::Make).isEmpty())
            return fileNameFromNative(path);
        if (!taken)
            continue;
        // Another's entry under the name: one of the user's own beside it.
        const QByteArray own = ownFolderLike(base, name);
        if (!own.isEmpty())
            return fileNameFromNative(own);
        if (!make)
            continue;
        QByteArray pattern = path + "-XXXXXX";
        if (::mkdtemp(pattern.data()) && folderProblem(pattern, Walk::Make).isEmpty())
            return fileNameFromNative(pattern);
    }
    return {};
}

QString copiesFolder(const QString &wanted, QString *why)
{
    QString chosen;
    try {
        // Made when first written, as long as it can be.
        const QByteArray native = absoluteNative(wanted);
        const QString problem = folderProblem(native, Walk::Plan);
        if (!problem.isEmpty())
            raiseCreateError(wanted, problem);
        struct stat info;
        if (::lstat(native.constData(), &info) == 0 &&
            ::access(native.constData(), W_OK | X_OK) != 0)
            raiseCreateError(wanted, systemErrorText(errno));
        chosen = wanted;
    } catch (const Exception &error) {
        chosen = fallbackFolder(true);
        if (chosen.isEmpty())
            throw;
        if (why)
            *why = error.message();
    }
    for (const char *part : {"drafts", "versions", "inplace"})
        removeLeftoverTemporaries(QDir(chosen).filePath(QString::fromLatin1(part)));
    return chosen;
}

void writePrivateFile(const QString &path, const QByteArray &bytes, int *systemError)
{
    if (systemError)
        *systemError = 0;
    const auto raiseCreate = [&](const QString &where, const QString &reason, int error = 0) {
        if (systemError)
            *systemError = error;
        raiseCreateError(where, reason);
    };
    const QByteArray native = nativeFileName(absoluteFileName(path));
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folderPath = slash <= 0 ? QByteArray("/") : native.left(slash);
    const QByteArray name = native.mid(slash + 1);
    const auto raiseSystem = [&](int error) { raiseCreate(path, systemErrorText(error), error); };
    Fd folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        raiseSystem(errno);
    struct stat info;
    if (::fstat(folder.get(), &info) != 0)
        raiseSystem(errno);
    if (info.st_uid != ::geteuid() || (info.st_mode & 022) != 0)
        raiseCreate(path, QStringLiteral("Its folder is not the user's own"));
    if (::fstatat(folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()))
        raiseCreate(path, QStringLiteral("It is not a file of the user's own"));

    // The temporary file is 0600 from the moment it exists and locked while
    // it is written, so that a cleaner never takes it from a live writer.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = TemporaryPrefix +
                    QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
                    TemporarySuffix;
        fd = ::openat(folder.get(), temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            break;
        if (fd < 0)
            continue;
        struct stat made;
        struct stat named;
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &made) != 0 ||
            ::fstatat(folder.get(), temporary.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            made.st_ino != named.st_ino || made.st_dev != named.st_dev) {
            ::close(fd); // taken by a cleaner before it was locked
            fd = -1;
        }
    }
    if (fd < 0) {
        const int error = errno != 0 ? errno : EEXIST;
        raiseCreate(path, systemErrorText(error), error);
    }
    Fd file(fd);
    const auto fail = [&](int error, bool created) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        if (created)
            raiseCreate(path, systemErrorText(error), error);
        if (systemError)
            *systemError = error;
        throw EWriteError(QStringLiteral("Stream write error. %1").arg(systemErrorText(error)));
    };
    if (!writeAll(fd, bytes.constData(), bytes.size(), true) || ::fsync(fd) != 0)
        fail(errno, false);
    if (::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0)
        fail(errno, true);
    (void)::fsync(folder.get());
}

QByteArray readPrivateFile(const QString &path, qint64 limit)
{
    Fd file(::open(nativeFileName(path).constData(),
                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid())
        raiseOpen(path, systemErrorText(errno));
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        raiseOpen(path, systemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        raiseOpen(path, QStringLiteral("It is not a regular file"));
    if (info.st_uid != ::geteuid())
        raiseOpen(path, QStringLiteral("It belongs to another user"));
    QByteArray bytes(qsizetype(std::min<qint64>(limit, info.st_size)), '\0');
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            raiseOpen(path, systemErrorText(errno));
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

bool isOwnFile(const QString &path)
{
    struct stat info;
    return ::lstat(nativeFileName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

bool isTemporaryName(const QString &name)
{
    static const QRegularExpression pattern(u"^\\.anketer-[0-9a-z]{1,13}\\.tmp$"_qs);
    return pattern.match(name).hasMatch();
}

void removeLeftoverTemporaries(const QString &folderName)
{
    Fd folder(::open(nativeFileName(folderName).constData(),
                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid())
        return;
    DIR *listing = ::fdopendir(::dup(folder.get()));
    if (!listing)
        return;
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (isTemporaryName(fileNameFromNative(name)))
            names.append(name);
    }
    ::closedir(listing);
    for (const QByteArray &name : names) {
        Fd file(::openat(folder.get(), name.constData(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info;
        struct stat named;
        // Only a file of the user's own that no writer holds, still under its name.
        if (file.valid() && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder.get(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == info.st_ino && named.st_dev == info.st_dev)
            ::unlinkat(folder.get(), name.constData(), 0);
    }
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
