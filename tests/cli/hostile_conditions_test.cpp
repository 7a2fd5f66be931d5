// The tool under the faults a hostile machine deals: a file size limit with
// the signal's default action, a memory limit, pipes and device nodes as
// targets, other users' files and folders, hard links, file names that are no
// UTF-8, and names in a file that would drive the terminal. Each case runs the
// real tool in a child process that meets the fault itself.

#include "model/in_place_copy.h"
#include "tests/cli/cli_process.h"
#include "tests/support/hostile_files.h"
#include "tests/support/record_bytes.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace anketer {
namespace {

using namespace anketer::testing;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryLimitsWork = false; // the sanitizer reserves terabytes of address space
#else
constexpr bool MemoryLimitsWork = true;
#endif

struct RawRun {
    int status = -1; // as waitpid gives it
    QByteArray out;
    QByteArray err;
    bool exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

std::ostream &operator<<(std::ostream &os, const RawRun &run)
{
    return os << "status " << run.status << ", stdout [" << run.out.toStdString() << "], stderr ["
              << run.err.toStdString() << "]";
}

// Runs the tool with arguments as bytes, exactly as given. The child gets the
// default action for SIGXFSZ, whatever this process does, and then runs
// setUp (a limit, another user) before the tool starts. A child that cannot
// start the tool says why on its standard error and exits with 127.
RawRun runRaw(const std::vector<QByteArray> &arguments, const std::function<void()> &setUp = {},
              const QByteArray &tool = ANKETER_CLI)
{
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    std::vector<char *> argv{const_cast<char *>(tool.constData())};
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        std::signal(SIGXFSZ, SIG_DFL);
        if (setUp)
            setUp();
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::execv(argv[0], argv.data());
        const int error = errno;
        const std::string why =
            "cannot start " + tool.toStdString() + ": " + std::strerror(error) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(2, why.data(), why.size());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    RawRun run;
    for (const auto &[fd, into] : {std::pair{out[0], &run.out}, std::pair{err[0], &run.err}}) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            into->append(buffer, n);
        }
        ::close(fd);
    }
    ::waitpid(pid, &run.status, 0);
    return run;
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

void limit(int resource, rlim_t bytes)
{
    rlimit value{bytes, bytes};
    if (::setrlimit(resource, &value) != 0)
        ::_exit(126);
}

// Gives up the superuser's rights for good, as a plain user runs the tool.
void becomeNobody()
{
    if (::getegid() == 0 && ::setgid(65534) != 0)
        ::_exit(125);
    if (::geteuid() == 0 && ::setuid(65534) != 0)
        ::_exit(125);
}

// The same, with a state folder of that user's own in scratch, where a save
// in place keeps the old bytes.
std::function<void()> asNobodyIn(const Scratch &scratch)
{
    const QByteArray state = native(scratch.path(QStringLiteral("nobody-state")));
    EXPECT_EQ(::mkdir(state.constData(), 0700), 0);
    EXPECT_EQ(::chown(state.constData(), 65534, 65534), 0);
    return [state] {
        ::setenv("XDG_STATE_HOME", state.constData(), 1);
        becomeNobody();
    };
}

// The tool and the sample questionnaire copied into a folder every user may
// enter: the build and the sources may sit where another user cannot reach
// them (a home folder of mode 0700).
struct ReachableTool {
    QString tool;
    QString sample;
};

// Whether every user may enter each folder on the way to path.
bool enterableByAll(const QString &path)
{
    for (QDir dir(QFileInfo(path).absoluteFilePath()); !dir.isRoot(); dir.cdUp()) {
        struct stat info {};
        if (::stat(QFile::encodeName(dir.path()).constData(), &info) != 0 ||
            (info.st_mode & S_IXOTH) == 0)
            return false;
    }
    return true;
}

ReachableTool reachableCopy(const Scratch &scratch)
{
    const QString folder = scratch.path(QStringLiteral("reachable"));
    EXPECT_TRUE(QDir().mkdir(folder));
    ReachableTool copy{folder + QStringLiteral("/anketer-cli"),
                       folder + QStringLiteral("/sample-questionnaire.json")};
    EXPECT_TRUE(QFile::copy(QStringLiteral(ANKETER_CLI), copy.tool));
    EXPECT_TRUE(QFile::copy(SamplePath, copy.sample));
    EXPECT_EQ(::chmod(QFile::encodeName(copy.tool).constData(), 0755), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(copy.sample).constData(), 0644), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    return copy;
}

struct stat statOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(native(path).constData(), &info), 0) << path.toStdString();
    return info;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A questionnaire as build makes it from the sample.
QByteArray sampleBytes()
{
    static const QByteArray bytes = [] {
        Scratch scratch;
        const QString file = scratch.path(QStringLiteral("sample.sha"));
        EXPECT_EQ(runCli({QStringLiteral("build"), SamplePath, file}).exitCode, 0);
        return readBytes(file);
    }();
    return bytes;
}

const QByteArray Old =
    fileHeader() + recordBytes("lbedSurname", "TLabeledEdit", shortString("Old"));

// ---------------------------------------------------------------------------
// A file size limit.

TEST(CliFileSizeLimit, FailsTheWriteNotTheToolAndKeepsTheOldFile)
{
    ASSERT_GT(sampleBytes().size(), 200);
    Scratch scratch;
    const QString target = scratch.write(QStringLiteral("q.sha"), Old);
    const QString twin = scratch.path(QStringLiteral("twin.sha"));
    const QString fresh = scratch.path(QStringLiteral("fresh.sha"));
    const auto build = [&](const QString &out, const QByteArray &error) {
        const RawRun run =
            runRaw({"build", native(SamplePath), native(out)}, [] { limit(RLIMIT_FSIZE, 100); });
        EXPECT_TRUE(run.exited(1)) << run;
        EXPECT_EQ(run.err, error) << run;
        EXPECT_TRUE(run.out.isEmpty());
    };
    const QByteArray tooLarge = "Stream write error. File too large.\n";

    build(target, tooLarge); // replaced through a temporary file
    EXPECT_EQ(readBytes(target), Old);
    ASSERT_EQ(::link(native(target).constData(), native(twin).constData()), 0);
    // Written in place, for the second name: the record of the old bytes,
    // which tells what is written, is already past the limit.
    build(target, "Cannot create file \"" + native(target) +
                      "\". Its old content cannot be kept while it is written in place: File "
                      "too large.\n");
    build(fresh, tooLarge); // made new
    EXPECT_EQ(readBytes(target), Old);
    EXPECT_EQ(readBytes(twin), Old);
    EXPECT_EQ(statOf(target).st_ino, statOf(twin).st_ino);
    EXPECT_EQ(entriesOf(scratch.path(QString())), (QStringList{"q.sha", "twin.sha"}));
}

// Preloads the library into the tool, with the environment given; a
// sanitizer's build lets it come before its own runtime.
std::function<void()> preloading(const QByteArray &library,
                                 const std::vector<std::pair<QByteArray, QByteArray>> &environment)
{
    return [=] {
        ::setenv("LD_PRELOAD", library.constData(), 1);
        QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
        sanitizer += QByteArray(sanitizer.isEmpty() ? "" : ":") + "verify_asan_link_order=0";
        ::setenv("ASAN_OPTIONS", sanitizer.constData(), 1);
        for (const auto &[name, value] : environment)
            ::setenv(name.constData(), value.constData(), 1);
    };
}

// A save replaces the file only once the new bytes are synced, and only while
// the name still leads to the file it locked: a sync that fails (a failing
// disk) and a file another program renames over the name meanwhile both fail
// the save and leave what is under the name as it is, with no temporary file.
TEST(CliSaveFaults, AFailedSyncOrANameTakenMeanwhileLeavesWhatIsThere)
{
    Scratch scratch;
    const QString target = scratch.write(QStringLiteral("q.sha"), Old);
    const QByteArray foreign = "FOREIGN FILE";
    const QString other = scratch.path(QStringLiteral("other.sha"));
    const struct {
        const char *label;
        QByteArray library;
        QByteArray error;
        QByteArray after;
    } cases[] = {
        {"a sync that fails", ANKETER_SHIM_FSYNC_FAILS, "Stream write error. Input/output error.\n",
         Old},
        {"a file renamed over the name", ANKETER_SHIM_NAME_TAKEN_BEFORE_RENAME,
         "Cannot create file \"" + native(target) +
             "\". Another program put a different file under its name meanwhile.\n",
         foreign},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(target);
        scratch.write(QStringLiteral("q.sha"), Old);
        scratch.write(QStringLiteral("other.sha"), foreign);
        const RawRun run = runRaw({"build", native(SamplePath), native(target)},
                                  preloading(c.library, {{"ANKETER_TAKE_FROM", native(other)},
                                                         {"ANKETER_TAKE_TO", native(target)}}));
        EXPECT_TRUE(run.exited(1)) << run;
        EXPECT_EQ(run.err, c.error) << run;
        EXPECT_EQ(readBytes(target), c.after);
        QStringList left = entriesOf(scratch.path(QString()));
        left.removeAll(QStringLiteral("other.sha"));
        EXPECT_EQ(left, QStringList{QStringLiteral("q.sha")});
    }
}

// ---------------------------------------------------------------------------
// Targets that are no regular files.

TEST(CliTargets, PipesAndDevicesAreRefusedAndLeftAsTheyWere)
{
    Scratch scratch;
    const QString fifo = scratch.path(QStringLiteral("pipe.sha"));
    const QString fifoHtml = scratch.path(QStringLiteral("pipe.html"));
    ASSERT_EQ(::mkfifo(native(fifo).constData(), 0644), 0);
    ASSERT_EQ(::mkfifo(native(fifoHtml).constData(), 0644), 0);
    std::vector<QString> targets{fifo, fifoHtml};
    const QString device = scratch.path(QStringLiteral("null.sha"));
    if (::geteuid() == 0) { // a node like the system's /dev/null, in the scratch folder
        ASSERT_EQ(::mknod(native(device).constData(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        targets.push_back(device);
    }
    const QString source = scratch.write(QStringLiteral("q.sha"), sampleBytes());
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        const struct stat before = statOf(target);
        const RawRun run = target.endsWith(u".html")
                               ? runRaw({"export", native(source), native(target)})
                               : runRaw({"new", native(target)});
        EXPECT_TRUE(run.exited(1)) << run;
        EXPECT_EQ(run.err, QStringLiteral("Cannot create file \"%1\". It is not a regular file.\n")
                               .arg(target)
                               .toUtf8());
        const struct stat after = statOf(target);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "a device node needs the superuser to make";
}

// ---------------------------------------------------------------------------
// What a save keeps of the file.

TEST(CliSaveKeeps, HardLinksAndPermissionBits)
{
    Scratch scratch;
    const QString target = scratch.write(QStringLiteral("q.sha"), Old);
    const QString twin = scratch.path(QStringLiteral("twin.sha"));
    ASSERT_EQ(::link(native(target).constData(), native(twin).constData()), 0);
    ASSERT_EQ(::chmod(native(target).constData(), 0604), 0);

    const RawRun run = runRaw({"build", native(SamplePath), native(target)});
    EXPECT_TRUE(run.exited(0)) << run;
    EXPECT_EQ(readBytes(target), sampleBytes());
    EXPECT_EQ(readBytes(twin), sampleBytes());
    EXPECT_EQ(statOf(target).st_ino, statOf(twin).st_ino);
    EXPECT_EQ(statOf(target).st_mode & 07777, 0604u);
    EXPECT_EQ(entriesOf(scratch.path(QString())), (QStringList{"q.sha", "twin.sha"}));

    // A replacement keeps the bits too, read-only ones included.
    ASSERT_EQ(::unlink(native(twin).constData()), 0);
    ASSERT_EQ(::chmod(native(target).constData(), 0640), 0);
    EXPECT_TRUE(runRaw({"new", native(target)}).exited(0));
    EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(native(target).constData(), 0444), 0);
        EXPECT_TRUE(runRaw({"build", native(SamplePath), native(target)}).exited(0));
        EXPECT_EQ(statOf(target).st_mode & 07777, 0444u);
        EXPECT_EQ(readBytes(target), sampleBytes());
    }
}

TEST(CliSaveKeeps, TheOwnerAndGroupOfAnotherUsersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser saves another user's file with a replacement";
    Scratch scratch;
    const QString target = scratch.write(QStringLiteral("q.sha"), Old);
    ASSERT_EQ(::chown(native(target).constData(), 1234, 1234), 0);
    ASSERT_EQ(::chmod(native(target).constData(), 0640), 0);
    const RawRun run = runRaw({"build", native(SamplePath), native(target)});
    EXPECT_TRUE(run.exited(0)) << run;
    EXPECT_EQ(readBytes(target), sampleBytes());
    const struct stat after = statOf(target);
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 1234u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// A plain user may write a file where no new file can be made or where the
// file's owner could not be kept: the file is written in place.
TEST(CliSaveKeeps, AWritableFileWhereAReplacementIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the case needs files of another user";
    struct Case {
        const char *label;
        mode_t folderMode;
    };
    for (const Case c :
         {Case{"a folder that refuses new files", 0755}, Case{"a sticky folder", 01777}}) {
        SCOPED_TRACE(c.label);
        Scratch scratch;
        const QString folder = scratch.path(QStringLiteral("folder"));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString target = folder + QStringLiteral("/q.sha");
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(Old);
        }
        ASSERT_EQ(::chmod(native(target).constData(), 0666), 0);
        ASSERT_EQ(::chmod(native(scratch.path(QString())).constData(), 0755), 0);
        ASSERT_EQ(::chmod(native(folder).constData(), c.folderMode), 0);
        if (!enterableByAll(scratch.path(QString())))
            GTEST_SKIP() << "the user nobody cannot enter the temporary folder "
                         << QDir::tempPath().toStdString() << " (TMPDIR)";
        const ReachableTool copy = reachableCopy(scratch);

        const auto nobody = asNobodyIn(scratch);
        const RawRun run =
            runRaw({"build", native(copy.sample), native(target)}, nobody, native(copy.tool));
        EXPECT_TRUE(run.exited(0)) << run;
        EXPECT_EQ(readBytes(target), sampleBytes());
        const struct stat after = statOf(target);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        EXPECT_EQ(entriesOf(folder), QStringList{"q.sha"});

        // A file the user may not write stays refused.
        ASSERT_EQ(::chmod(native(target).constData(), 0644), 0);
        const RawRun refused = runRaw({"new", native(target)}, nobody, native(copy.tool));
        EXPECT_TRUE(refused.exited(1)) << refused;
        EXPECT_EQ(
            refused.err,
            QStringLiteral("Cannot create file \"%1\". Permission denied.\n").arg(target).toUtf8());
        EXPECT_EQ(readBytes(target), sampleBytes());
    }
}

// A file that is a mount point of its own (bound over the name) cannot be
// replaced: it is written in place. An append-only file can be neither
// replaced nor written over: the save says why, and the file stays.
TEST(CliSaveKeeps, AFileThatCannotBeReplacedIsTriedInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "binding a file and making it append-only need the superuser";
    Scratch scratch;
    const QString bound = scratch.write(QStringLiteral("bound.sha"), Old);
    const QString target = scratch.write(QStringLiteral("q.sha"), Old);
    const QByteArray boundName = native(bound);
    const QByteArray targetName = native(target);
    const RawRun run = runRaw({"build", native(SamplePath), targetName}, [&] {
        // A mount of this process alone, gone when it ends.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(boundName.constData(), targetName.constData(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(124);
    });
    if (run.status == 124 << 8)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_TRUE(run.exited(0)) << run;
    EXPECT_EQ(readBytes(bound), sampleBytes()); // the file bound over the name
    EXPECT_EQ(readBytes(target), Old);

    const int fd = ::open(targetName.constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
        ::close(fd);
        GTEST_SKIP() << "the file system has no append-only files";
    }
    const RawRun appendOnly = runRaw({"build", native(SamplePath), targetName});
    flags &= ~FS_APPEND_FL;
    EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    ::close(fd);
    EXPECT_TRUE(appendOnly.exited(1)) << appendOnly;
    EXPECT_EQ(appendOnly.err,
              QStringLiteral("Cannot create file \"%1\". Operation not permitted.\n")
                  .arg(target)
                  .toUtf8());
    EXPECT_EQ(readBytes(target), Old);
    EXPECT_EQ(entriesOf(scratch.path(QString())), (QStringList{"bound.sha", "q.sha"}));
}

// ---------------------------------------------------------------------------
// Names another user can change.

// A folder of another user (nobody) in scratch, and a file of the superuser
// beside it that no save of a name in the folder may touch.
struct ForeignFolder {
    explicit ForeignFolder(const Scratch &scratch)
        : folder(scratch.path(QStringLiteral("theirs"))),
          victim(scratch.write(QStringLiteral("roots.sha"), Old))
    {
        EXPECT_EQ(::chmod(native(scratch.path(QString())).constData(), 0755), 0);
        EXPECT_TRUE(QDir().mkdir(folder));
        EXPECT_EQ(::chown(native(folder).constData(), 65534, 65534), 0);
        EXPECT_EQ(::chmod(native(victim).constData(), 0600), 0);
        before = statOf(victim);
    }
    // The superuser's file is the same file, unchanged.
    void expectVictimUntouched() const
    {
        const struct stat now = statOf(victim);
        EXPECT_EQ(now.st_ino, before.st_ino);
        EXPECT_EQ(now.st_uid, 0u);
        EXPECT_EQ(now.st_mode & 07777, 0600u);
        EXPECT_EQ(readBytes(victim), Old);
    }
    QString folder;
    QString victim;
    struct stat before {};
};

// A link the other user made is not followed, dangling or not, and a dangling
// link of the superuser's own makes no file at its target; the saver's own
// link to a file saves that file.
TEST(CliForeignNames, SymbolicLinksOfAnotherUserAreNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the case needs a folder of another user";
    Scratch scratch;
    const ForeignFolder theirs(scratch);
    const QString link = theirs.folder + QStringLiteral("/q.sha");
    const QString nowhere = scratch.path(QStringLiteral("made-there.sha"));
    struct Case {
        const char *label;
        QString target;
        bool theirs;
        QString reason;
    };
    const Case cases[] = {
        {"their link to the superuser's file", theirs.victim, true,
         QStringLiteral("It is a symbolic link of another user, which is not followed")},
        {"their dangling link", nowhere, true,
         QStringLiteral("It is a symbolic link of another user, which is not followed")},
        {"the superuser's dangling link", nowhere, false,
         QStringLiteral("It is a symbolic link that leads to no file")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ::unlink(native(link).constData());
        ASSERT_EQ(::symlink(native(c.target).constData(), native(link).constData()), 0);
        if (c.theirs) {
            ASSERT_EQ(::lchown(native(link).constData(), 65534, 65534), 0);
        }
        const RawRun run = runRaw({"new", native(link)});
        EXPECT_TRUE(run.exited(1)) << run;
        EXPECT_EQ(run.err,
                  QStringLiteral("Cannot create file \"%1\". %2.\n").arg(link, c.reason).toUtf8());
        theirs.expectVictimUntouched();
        EXPECT_FALSE(exists(nowhere));
    }
    ::unlink(native(link).constData());
    ASSERT_EQ(::symlink(native(theirs.victim).constData(), native(link).constData()), 0);
    const RawRun own = runRaw({"build", native(SamplePath), native(link)});
    EXPECT_TRUE(own.exited(0)) << own;
    EXPECT_EQ(readBytes(theirs.victim), sampleBytes());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// The other user swaps a link to the superuser's file and a file of their own
// under the questionnaire's name, as fast as they can, while the superuser
// saves it again and again: the superuser's file is never touched.
TEST(CliForeignNames, ASwappedNameNeverHandsOverAnotherFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the race needs a second user";
    Scratch scratch;
    const ForeignFolder theirs(scratch);
    const QByteArray name = native(theirs.folder + QStringLiteral("/q.sha"));
    const QByteArray victim = native(theirs.victim);
    const QByteArray folder = native(theirs.folder);

    const pid_t swapper = ::fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        becomeNobody();
        const QByteArray link = folder + "/.link";
        const QByteArray file = folder + "/.file";
        // Pauses of every length up to a few milliseconds, so that some
        // saves meet the name at each of their steps.
        for (unsigned pause = 0;; pause = (pause + 37) % 3000) {
            (void)::symlink(victim.constData(), link.constData());
            (void)::rename(link.constData(), name.constData());
            ::usleep(pause / 3);
            const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0)
                ::close(fd);
            (void)::rename(file.constData(), name.constData());
            ::usleep(pause);
        }
    }
    int saved = 0;
    int refused = 0;
    const int rounds = 500;
    for (int round = 0; round < rounds; ++round) {
        const RawRun run = runRaw({"new", name});
        (run.exited(0) ? saved : refused) += 1;
        if (run.exited(1)) {
            EXPECT_TRUE(run.err.startsWith("Cannot create file")) << run;
        } else {
            EXPECT_TRUE(run.exited(0)) << run;
        }
        const struct stat now = statOf(theirs.victim);
        if (now.st_ino != theirs.before.st_ino || readBytes(theirs.victim) != Old) {
            ADD_FAILURE() << "the superuser's file was replaced in round " << round;
            break;
        }
    }
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    theirs.expectVictimUntouched();
    std::cout << "[ rounds   ] " << rounds << ": " << saved << " saved, " << refused
              << " refused\n";
}

// ---------------------------------------------------------------------------
// A save in place cut short.

// The JSON of a questionnaire whose list of journeys has rows rows, each
// naming word: some forty megabytes for 140,000 rows.
QByteArray bigJson(int rows, const char *word)
{
    QByteArray json = "{\"lbedSurname\": \"Иванова\", \"lvCountries\": [\n";
    for (int row = 0; row < rows; ++row) {
        json += "[\"01.07.2015\", \"20.07.2015\", \"";
        json += word;
        json += ' ';
        json += QByteArray::number(row);
        json += "\", \"10.05.2015\", \"туристическая\", \"Франции, Москва\"]";
        json += row + 1 < rows ? ",\n" : "\n";
    }
    return json + "]}\n";
}

// Starts the tool with arguments, its output thrown away; setUp runs in the
// child first.
pid_t startCli(const std::vector<QByteArray> &arguments, const std::function<void()> &setUp,
               const QByteArray &tool = ANKETER_CLI)
{
    std::vector<char *> argv{const_cast<char *>(tool.constData())};
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (setUp)
            setUp();
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// The tool writes a forty-megabyte questionnaire in place (the file has a
// second name, or its folder refuses new files) and is stopped by a signal at
// points all through the write. Whatever the point, the next check finds the
// whole old or the whole new questionnaire under both names, says once that
// it put the old one back, and reads it.
TEST(CliInterruptedSave, LeavesTheWholeOldOrTheWholeNewFile)
{
    Scratch scratch;
    ASSERT_EQ(::chmod(native(scratch.path(QString())).constData(), 0755), 0);
    const QString oldJson = scratch.write(QStringLiteral("old.json"), bigJson(140000, "старая"));
    const QString newJson = scratch.write(QStringLiteral("new.json"), bigJson(150000, "новая"));
    const QString oldFile = scratch.path(QStringLiteral("old.sha"));
    const QString newFile = scratch.path(QStringLiteral("new.sha"));
    ASSERT_EQ(runRaw({"build", native(oldJson), native(oldFile)}).status, 0);
    ASSERT_EQ(runRaw({"build", native(newJson), native(newFile)}).status, 0);
    const QByteArray oldBytes = readBytes(oldFile);
    const QByteArray newBytes = readBytes(newFile);
    ASSERT_GT(oldBytes.size(), 40'000'000);

    struct Case {
        const char *label;
        bool readOnlyFolder;
    };
    std::vector<Case> cases{{"a file with a second name", false}};
    if (::geteuid() == 0 && enterableByAll(scratch.path(QString())))
        cases.push_back({"a folder its user cannot write", true});
    else if (::geteuid() == 0)
        std::cout << "not tried: a folder its user cannot write (the user nobody cannot enter "
                  << QDir::tempPath().toStdString() << ", TMPDIR)\n";
    // The tool as the user nobody can start it.
    const ReachableTool copy = reachableCopy(scratch);
    const QByteArray tool = native(copy.tool);
    int oldSeen = 0;
    int newSeen = 0;
    int rounds = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString folder = scratch.path(QString::fromLatin1(c.readOnlyFolder ? "ro" : "rw"));
        const QString state = folder + QStringLiteral("-state");
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(QDir().mkdir(state));
        const QString target = folder + QStringLiteral("/q.sha");
        const QString twin = folder + QStringLiteral("/twin.sha");
        QFile(oldFile).copy(target);
        if (!c.readOnlyFolder) {
            ASSERT_EQ(::link(native(target).constData(), native(twin).constData()), 0);
        } else {
            for (const QString &owned : {folder, state, target}) {
                ASSERT_EQ(::chown(native(owned).constData(), 65534, 65534), 0);
            }
            ASSERT_EQ(::chmod(native(folder).constData(), 0555), 0);
        }
        const QByteArray stateBytes = native(state);
        const auto setUp = [&] {
            ::setenv("XDG_STATE_HOME", stateBytes.constData(), 1);
            if (c.readOnlyFolder)
                becomeNobody();
        };
        const QString inPlace = state + QStringLiteral("/anketer/inplace");
        for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
            for (int point = 0; point < 8; ++point) {
                SCOPED_TRACE(::testing::Message() << "signal " << signal << ", point " << point);
                ++rounds;
                const pid_t pid = startCli({"build", native(newJson), native(target)}, setUp, tool);
                // The write in place begins once the old bytes are recorded;
                // the signal comes a little later each round.
                int status = 0;
                bool ended = false;
                while (!ended && QDir(inPlace).entryList({QStringLiteral("*.record")}).isEmpty())
                    ended = ::waitpid(pid, &status, WNOHANG) == pid;
                if (!ended) {
                    ::usleep(useconds_t(point * 6000));
                    ::kill(pid, signal);
                    ::waitpid(pid, &status, 0);
                }

                const RawRun first = runRaw({"check", native(target)}, setUp, tool);
                const RawRun second = runRaw({"check", native(target)}, setUp, tool);
                EXPECT_TRUE(first.exited(0)) << first;
                EXPECT_TRUE(second.exited(0)) << second;
                EXPECT_TRUE(second.err.isEmpty()) << second;
                const QByteArray after = readBytes(target);
                const QByteArray notice = QStringLiteral("Сохранение файла \"%1\" было "
                                                         "прервано; его прежнее содержимое "
                                                         "восстановлено.\n")
                                              .arg(target)
                                              .toUtf8();
                if (after == oldBytes) {
                    ++oldSeen;
                    // Put back by the check, unless the tool ended before
                    // it had recorded the old bytes.
                    EXPECT_EQ(first.err, ended ? QByteArray() : notice);
                    // A held signal waits for the write to end.
                    EXPECT_TRUE(signal == SIGKILL || ended) << "old content after a held signal";
                } else {
                    ++newSeen;
                    EXPECT_EQ(after.size(), newBytes.size());
                    EXPECT_TRUE(after == newBytes) << "a mixed file";
                    EXPECT_TRUE(first.err.isEmpty()) << first;
                }
                if (!c.readOnlyFolder) {
                    EXPECT_TRUE(readBytes(twin) == after);
                }
                EXPECT_TRUE(QDir(inPlace).entryList(QDir::Files).isEmpty());
                QFile file(target);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(file.write(oldBytes), oldBytes.size());
            }
        }
        if (c.readOnlyFolder) {
            ASSERT_EQ(::chmod(native(folder).constData(), 0755), 0);
        }
    }
    std::cout << "[ rounds   ] " << rounds << ": " << oldSeen << " whole old, " << newSeen
              << " whole new\n";
}

// ---------------------------------------------------------------------------
// Another user in the folders where a save in place keeps the old bytes.

// Makes each folder on the way to path below base that is missing, owned by
// uid with mode.
void makeFolders(const QString &base, const QString &path, uid_t uid, mode_t mode)
{
    QString current = base;
    for (const QString &part : path.mid(base.size() + 1).split(u'/')) {
        current += u'/' + part;
        if (::mkdir(native(current).constData(), mode) != 0)
            continue;
        EXPECT_EQ(::chown(native(current).constData(), uid, uid), 0) << current.toStdString();
        EXPECT_EQ(::chmod(native(current).constData(), mode), 0);
    }
}

// The record and copy that the user nobody makes for the victim's file as
// this program would, saying its old bytes were "ATTACKER BYTES" while the
// bytes now in it were being written: a record that would be acted on for
// the victim's file were it the victim's own.
std::vector<std::pair<QString, QByteArray>> plantedRecord(const Scratch &scratch,
                                                          const QString &victim)
{
    const QByteArray state = native(scratch.path(QStringLiteral("attacker-state")));
    EXPECT_EQ(::mkdir(state.constData(), 0700), 0);
    EXPECT_EQ(::chown(state.constData(), 65534, 65534), 0);
    const QByteArray bytes = readBytes(victim);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_STATE_HOME", state.constData(), 1);
        becomeNobody();
        const int fd = ::open(native(victim).constData(), O_RDONLY);
        struct stat info;
        if (fd < 0 || ::fstat(fd, &info) != 0)
            ::_exit(2);
        try {
            InPlaceCopy copy(victim, fd, info, "ATTACKER BYTES", bytes);
            copy.keep();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::vector<std::pair<QString, QByteArray>> files;
    const QDir inPlace(QString::fromLocal8Bit(state) + QStringLiteral("/anketer/inplace"));
    for (const QString &name : inPlace.entryList(QDir::Files))
        files.emplace_back(name, readBytes(inPlace.filePath(name)));
    EXPECT_EQ(files.size(), 2u);
    return files;
}

// The user nobody plants a record of the superuser's file, made to be acted
// on, where the superuser's tool would look for it: in a state folder that
// others may write to, in the state folder of that user's home (the
// superuser runs with that user's HOME, as after su without -), and among
// the files of a private state folder of the superuser's own (planted while
// it was loose). The tool's next check of the file reads it as it is.
TEST(CliStateFolderUsers, ARecordOfAnotherUserIsNeverActedOn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the case needs another user (the user nobody) beside the victim";
    Scratch scratch;
    const QString base = QDir::cleanPath(scratch.path(QString()));
    ASSERT_EQ(::chmod(native(base).constData(), 0755), 0);
    if (!enterableByAll(base))
        GTEST_SKIP() << "the user nobody cannot enter " << QDir::tempPath().toStdString()
                     << " (TMPDIR)";
    const QString victim = scratch.write(QStringLiteral("ivanov.sha"), sampleBytes());
    ASSERT_EQ(::chmod(native(victim).constData(), 0644), 0);
    const QByteArray before = readBytes(victim);
    const auto planted = plantedRecord(scratch, victim);

    const struct {
        const char *label;
        const char *state; // XDG_STATE_HOME below scratch; empty: unset
        const char *home;  // HOME below scratch
        const char *inPlace;
        uid_t folderOwner;
        mode_t folderMode;
    } cases[] = {
        {"a state folder others may write to", "shared", "root-home", "shared/anketer/inplace",
         65534, 0777},
        {"the state folder of another user's home", "", "nobody-home",
         "nobody-home/.local/state/anketer/inplace", 65534, 0755},
        {"another user's files in a private state folder", "private", "root-home",
         "private/anketer/inplace", 0, 0700},
    };
    makeFolders(base, scratch.path(QStringLiteral("shared")), 0, 01777);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString inPlace = scratch.path(QString::fromLatin1(c.inPlace));
        makeFolders(base, inPlace, c.folderOwner, c.folderMode);
        for (const auto &[name, bytes] : planted) {
            const QString file = QDir(inPlace).filePath(name);
            scratch.write(QDir(base).relativeFilePath(file), bytes);
            ASSERT_EQ(::chown(native(file).constData(), 65534, 65534), 0);
            ASSERT_EQ(::chmod(native(file).constData(), 0666), 0);
        }
        const QByteArray state =
            *c.state ? native(scratch.path(QString::fromLatin1(c.state))) : QByteArray();
        const QByteArray home = native(scratch.path(QString::fromLatin1(c.home)));
        const RawRun run = runRaw({"check", native(victim)}, [&] {
            if (state.isEmpty())
                ::unsetenv("XDG_STATE_HOME");
            else
                ::setenv("XDG_STATE_HOME", state.constData(), 1);
            ::setenv("HOME", home.constData(), 1);
        });
        EXPECT_TRUE(run.exited(0)) << run;
        EXPECT_TRUE(run.err.isEmpty()) << run;
        EXPECT_EQ(readBytes(victim), before);
        // Left where it lies: never removed either.
        EXPECT_EQ(QDir(inPlace).entryList(QDir::Files).size(), planted.size());
    }
}

// A file the user nobody pre-made under the name of the copy, in state
// folders of the superuser's own that were open to all, gets none of the
// superuser's old bytes: the save in place goes on through the private
// fallback folder, which holds nothing afterwards, and the state folders are
// the superuser's alone again.
TEST(CliStateFolderUsers, ACopyMadeByAnotherUserGetsNoBytes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the case needs another user (the user nobody) beside the victim";
    Scratch scratch;
    const QString base = QDir::cleanPath(scratch.path(QString()));
    const QString target = scratch.write(QStringLiteral("q.sha"), Old);
    ASSERT_EQ(::link(native(target).constData(), native(scratch.path(u"twin.sha"_qs)).constData()),
              0);
    // The superuser's own folders, left open to all below a sound one.
    const QString inPlace = scratch.path(QStringLiteral("state/anketer/inplace"));
    makeFolders(base, scratch.path(QStringLiteral("state")), 0, 0755);
    makeFolders(base, inPlace, 0, 0777);
    const struct stat info = statOf(target);
    const QString key =
        QStringLiteral("%1-%2").arg(quint64(info.st_dev), 0, 16).arg(quint64(info.st_ino), 0, 16);
    const QString trap = QDir(inPlace).filePath(key + QStringLiteral(".old"));
    scratch.write(QDir(base).relativeFilePath(trap), QByteArray());
    ASSERT_EQ(::chown(native(trap).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(native(trap).constData(), 0666), 0);
    const QString temporary = scratch.path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temporary));

    const QByteArray state = native(scratch.path(QStringLiteral("state")));
    const RawRun run = runRaw({"build", native(SamplePath), native(target)}, [&] {
        ::setenv("XDG_STATE_HOME", state.constData(), 1);
        ::setenv("TMPDIR", native(temporary).constData(), 1);
    });
    EXPECT_TRUE(run.exited(0)) << run;
    EXPECT_EQ(readBytes(target), sampleBytes());
    EXPECT_EQ(readBytes(trap), QByteArray());
    EXPECT_EQ(statOf(trap).st_uid, 65534u);
    for (const QString &folder : {inPlace, QFileInfo(inPlace).path()})
        EXPECT_EQ(statOf(folder).st_mode & 07777, 0700u) << folder.toStdString();
    const QString fallback = temporary + QStringLiteral("/anketer-0");
    EXPECT_EQ(statOf(fallback).st_mode & 07777, 0700u);
    EXPECT_TRUE(QDir(fallback + QStringLiteral("/inplace")).entryList(QDir::Files).isEmpty());
}

// A user whose home does not exist (the user nobody's is /nonexistent) still
// saves a file it may write in a folder it may not: the old bytes are kept
// in a private folder of its own under TMPDIR while the file is written in
// place, and nothing is left there afterwards.
TEST(CliStateFolderUsers, NoStateFolderFallsBackToAPrivateFolder)
{
    Scratch scratch;
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(native(scratch.path(QString())).constData(), 0755), 0);
    if (root && !enterableByAll(scratch.path(QString())))
        GTEST_SKIP() << "the user nobody cannot enter " << QDir::tempPath().toStdString()
                     << " (TMPDIR)";
    const ReachableTool copy = reachableCopy(scratch);
    const QString folder = scratch.path(QStringLiteral("closed"));
    const QString temporary = scratch.path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QDir().mkdir(temporary));
    const QString target = folder + QStringLiteral("/q.sha");
    scratch.write(QStringLiteral("closed/q.sha"), Old);
    const uid_t user = root ? 65534 : ::geteuid();
    for (const QString &owned : {temporary, target})
        ASSERT_EQ(::chown(native(owned).constData(), user, user), 0);
    ASSERT_EQ(::chmod(native(folder).constData(), 0555), 0);

    const RawRun run = runRaw(
        {"build", native(copy.sample), native(target)},
        [&] {
            ::unsetenv("XDG_STATE_HOME");
            ::setenv("HOME", "/nonexistent", 1);
            ::setenv("TMPDIR", native(temporary).constData(), 1);
            if (root)
                becomeNobody();
        },
        native(copy.tool));
    ::chmod(native(folder).constData(), 0755);
    EXPECT_TRUE(run.exited(0)) << run;
    EXPECT_EQ(readBytes(target), sampleBytes());
    const QString fallback = temporary + QStringLiteral("/anketer-") + QString::number(user);
    const struct stat info = statOf(fallback);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, user);
    EXPECT_TRUE(QDir(fallback + QStringLiteral("/inplace")).entryList(QDir::Files).isEmpty());
}

// ---------------------------------------------------------------------------
// Memory.

// A file several gigabytes long (sparse, so it costs no disk) is refused by
// its header at once, or as too large for memory, and never ends the tool.
TEST(CliMemory, HugeFilesAreRefusedWithAClearError)
{
    Scratch scratch;
    const struct {
        const char *name;
        QByteArray start;
        QString error;
    } cases[] = {
        {"wrong.sha", QByteArray("not a questionnaire at all"),
         QStringLiteral("Ошибка в формате входного файла (доп. код #001)")},
        {"huge.sha", fileHeader(),
         QStringLiteral(
             "Cannot open file \"%1\". It is too large for the memory this program may use.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without a limit a machine with memory enough reads the sound header's
        // gigabytes, and a sanitizer's build has no limit.
        if (!MemoryLimitsWork && c.start == fileHeader())
            continue;
        const QString file = scratch.write(QString::fromLatin1(c.name), c.start);
        ASSERT_EQ(::truncate(native(file).constData(), off_t(4) << 30), 0);
        const RawRun run = runRaw({"check", native(file)}, [] {
            if (MemoryLimitsWork)
                limit(RLIMIT_AS, rlim_t(1) << 30);
        });
        EXPECT_TRUE(run.exited(1)) << run;
        EXPECT_EQ(run.err, (c.error.contains(u"%1") ? c.error.arg(file) : c.error).toUtf8() + '\n');
    }
}

// The least address space in which the tool checks a small file, within 1 MiB.
rlim_t leastAddressSpace(const Scratch &scratch)
{
    const QString tiny = scratch.write(QStringLiteral("tiny.sha"), Old);
    rlim_t low = rlim_t(1) << 20;
    rlim_t high = rlim_t(8) << 30;
    while (high - low > (rlim_t(1) << 20)) {
        const rlim_t middle = low + (high - low) / 2;
        const RawRun run = runRaw({"check", native(tiny)}, [&] { limit(RLIMIT_AS, middle); });
        (run.exited(0) ? high : low) = middle;
    }
    return high;
}

// A file that grows while it is read (another program appending zeros) is
// read up to its size when it was opened: its records, then the zeros that
// were there by then, which are no record. Read on, it would fill the memory
// limit long before the writer stops.
TEST(CliMemory, AGrowingFileIsReadAsItWasWhenOpened)
{
    if (!MemoryLimitsWork)
        GTEST_SKIP() << "a memory limit does not work under the address sanitizer";
    Scratch scratch;
    const rlim_t room = leastAddressSpace(scratch) + (rlim_t(64) << 20);
    const QString file = scratch.write(QStringLiteral("growing.sha"), sampleBytes());
    const QByteArray name = native(file);
    const pid_t writer = ::fork();
    if (writer == 0) {
        const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        // One chunk first, then the rest only once the tool has opened the
        // file: on a busy machine the tool may start late, and a file already
        // grown past the memory limit when opened would test something else.
        const int opened = ::inotify_init1(IN_CLOEXEC);
        if (fd < 0 || opened < 0 || ::inotify_add_watch(opened, name.constData(), IN_OPEN) < 0)
            ::_exit(1);
        static const char zeros[1 << 16] = {};
        if (::write(fd, zeros, sizeof zeros) < 0)
            ::_exit(1);
        char event[sizeof(struct inotify_event) + NAME_MAX + 1];
        if (::read(opened, event, sizeof event) <= 0)
            ::_exit(1);
        for (int chunk = 1; chunk < (1 << 14); ++chunk) // at most 1 GiB
            if (::write(fd, zeros, sizeof zeros) < 0)
                break;
        ::_exit(0);
    }
    ASSERT_GT(writer, 0);
    while (statOf(file).st_size <= sampleBytes().size())
        ::sched_yield();
    const RawRun run = runRaw({"check", name}, [&] { limit(RLIMIT_AS, room); });
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    EXPECT_TRUE(run.exited(1)) << run;
    EXPECT_EQ(run.err, "Ошибка в формате входного файла (доп. код #002)\n") << run;
}

// A file that fits in memory, but whose content then does not, is refused as
// the program refuses it: "Out of memory.", and the tool ends normally.
TEST(CliMemory, AContentTooLargeForTheMemoryLimitIsOutOfMemory)
{
    if (!MemoryLimitsWork)
        GTEST_SKIP() << "a memory limit does not work under the address sanitizer";
    Scratch scratch;
    const rlim_t high = leastAddressSpace(scratch);

    // Rows of 200 bytes take about as much memory as the file: room for the
    // file and half of it again is not enough to open it.
    const QByteArray bytes = millionLongFriendRows();
    const QString file = scratch.write(QStringLiteral("rows.sha"), bytes);
    const rlim_t room = high + rlim_t(bytes.size()) * 3 / 2;
    const RawRun run = runRaw({"check", native(file)}, [&] { limit(RLIMIT_AS, room); });
    EXPECT_TRUE(run.exited(1)) << run;
    EXPECT_EQ(run.err, "Out of memory.\n");
    // With room enough (the rows grow by doubling) it opens.
    const RawRun opened =
        runRaw({"check", native(file)}, [&] { limit(RLIMIT_AS, room + rlim_t(bytes.size()) * 3); });
    EXPECT_TRUE(opened.exited(0)) << opened;
}

// build under memory limits from the least the tool starts with up to room
// enough: each run either writes the whole questionnaire or ends with "Out of
// memory." (or the file too large to read), status 1 and nothing written.
TEST(CliMemory, BuildUnderAMemoryLimitIsOutOfMemoryOrComplete)
{
    if (!MemoryLimitsWork)
        GTEST_SKIP() << "a memory limit does not work under the address sanitizer";
    Scratch scratch;
    const rlim_t least = leastAddressSpace(scratch);
    const QString json = scratch.write(QStringLiteral("rows.json"), bigJson(22000, "строка"));
    const QString out = scratch.path(QStringLiteral("out.sha"));
    const QString whole = scratch.path(QStringLiteral("whole.sha"));
    ASSERT_TRUE(runRaw({"build", native(json), native(whole)}).exited(0));
    const QByteArray tooLarge =
        QStringLiteral("Cannot open file \"%1\". It is too large for the memory this program "
                       "may use.\n")
            .arg(json)
            .toUtf8();
    int failed = 0;
    for (rlim_t extra = 0; extra <= (rlim_t(96) << 20); extra += rlim_t(3) << 20) {
        SCOPED_TRACE(::testing::Message() << "limit " << (least + extra));
        const RawRun run =
            runRaw({"build", native(json), native(out)}, [&] { limit(RLIMIT_AS, least + extra); });
        if (run.exited(0)) {
            EXPECT_TRUE(readBytes(out) == readBytes(whole));
            ASSERT_TRUE(QFile::remove(out));
            continue;
        }
        ++failed;
        EXPECT_TRUE(run.exited(1)) << run;
        EXPECT_TRUE(run.err == "Out of memory.\n" || run.err == tooLarge) << run;
        EXPECT_FALSE(exists(out));
    }
    EXPECT_GT(failed, 0) << "no limit was low enough to fail";
}

// ---------------------------------------------------------------------------
// Names.

// The names in a folder as bytes: Qt's listing cannot show bytes that are no UTF-8.
std::vector<QByteArray> namesIn(const QByteArray &folder)
{
    std::vector<QByteArray> names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir))
            if (QByteArrayView(entry->d_name) != "." && QByteArrayView(entry->d_name) != "..")
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// "анкета.sha" in Windows-1251 bytes, as unpacked from an old archive.
const QByteArray Cp1251Name = "\xe0\xed\xea\xe5\xf2\xe0.sha";

TEST(CliNames, AFileNameThatIsNoUtf8IsUsedAsItsBytes)
{
    Scratch scratch;
    const QByteArray folder = native(scratch.path(QString()));
    const QByteArray target = folder + '/' + Cp1251Name;

    const RawRun built = runRaw({"build", native(SamplePath), target});
    EXPECT_TRUE(built.exited(0)) << built;
    struct stat info {};
    EXPECT_EQ(::stat(target.constData(), &info), 0) << "not written under its own bytes";
    EXPECT_EQ(namesIn(folder), std::vector<QByteArray>{Cp1251Name});
    const RawRun checked = runRaw({"check", target});
    EXPECT_TRUE(checked.exited(0)) << checked;
    EXPECT_TRUE(checked.out.endsWith(" records\n")) << checked;

    // A message shows the bytes readably.
    const QByteArray missing = folder + "/\xe0\xed\xea.sha";
    const RawRun failed = runRaw({"show", missing});
    EXPECT_TRUE(failed.exited(1)) << failed;
    EXPECT_EQ(failed.err, "Cannot open file \"" + folder +
                              "/\\xe0\\xed\\xea.sha\". No such file or directory.\n");
    ::unlink(target.constData()); // Qt could not remove it with the folder
}

// A record name that holds ESC, BEL and CR must not reach the terminal raw.
// A relative name, or one with "." and "..", keeps its bytes that are no
// UTF-8 in the message, shown as escapes, as an absolute one does.
TEST(CliNames, ARelativeNameThatIsNoUtf8IsShownByItsBytes)
{
    Scratch scratch;
    const QByteArray folder = native(scratch.path(QString()));
    for (const QByteArray &name :
         {QByteArray("no\xffsuch.sha"), QByteArray("./x/../no\xffsuch.sha")}) {
        SCOPED_TRACE(name.toStdString());
        const RawRun run = runRaw({"check", name}, [&] {
            if (::chdir(folder.constData()) != 0)
                ::_exit(124);
        });
        EXPECT_TRUE(run.exited(1)) << run;
        EXPECT_EQ(run.err, "Cannot open file \"" + folder +
                               "/no\\xffsuch.sha\". No such file or directory.\n")
            << run;
    }
}

TEST(CliNames, ControlCharactersOfAFileAreEscapedInMessages)
{
    Scratch scratch;
    const QString file = scratch.write(
        QStringLiteral("q.sha"),
        fileHeader() + recordBytes("lbed\x1b]0;x\x07\rName", "TLabeledEdit", shortString("x")));
    const QByteArray expected = "Компонент lbed\\x1b]0;x\\x07\\x0dName:TLabeledEdit не наден.\n";
    for (const char *command : {"check", "show", "export"}) {
        SCOPED_TRACE(command);
        std::vector<QByteArray> arguments{command, native(file)};
        if (QByteArray(command) == "export")
            arguments.push_back(native(scratch.path(QStringLiteral("copy.html"))));
        const RawRun run = runRaw(arguments);
        EXPECT_TRUE(run.exited(1)) << run;
        EXPECT_EQ(run.err, expected);
    }
}

// ---------------------------------------------------------------------------
// Command lines and JSON.

// A key named twice is found past a list and past a string that holds an
// escaped quote, which does not end the string.
TEST(CliBuildInput, DuplicateKeysAreRefusedByName)
{
    const struct {
        const char *json;
        const char *key;
    } cases[] = {
        {R"({"lbedName": "a", "lvFriends": [["x", "y"]], "lbedName": "b"})", "lbedName"},
        {R"({"lbedName":"a\"b","lbedSurname":"x","lbedSurname":"y"})", "lbedSurname"},
        {R"({"lbedName":"a\\","lbedSurname":"x\"","lbedSurname":"y"})", "lbedSurname"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        Scratch scratch;
        const QString json = scratch.write(QStringLiteral("in.json"), c.json);
        const QString out = scratch.write(QStringLiteral("out.sha"), Old);
        const RawRun run = runRaw({"build", native(json), native(out)});
        EXPECT_TRUE(run.exited(1)) << run;
        EXPECT_EQ(run.err, QStringLiteral("File \"%1\" names \"%2\" twice in one object.\n")
                               .arg(json, QLatin1StringView(c.key))
                               .toUtf8());
        EXPECT_EQ(readBytes(out), Old);
    }
}

TEST(CliUsageNames, AnEmptyFileNameIsAWrongCommandLine)
{
    for (const std::vector<QByteArray> &arguments :
         {std::vector<QByteArray>{"new", ""}, std::vector<QByteArray>{"check", ""}}) {
        const RawRun run = runRaw(arguments);
        EXPECT_TRUE(run.exited(2)) << run;
        EXPECT_TRUE(run.err.startsWith("anketer-cli: ")) << run;
    }
}

} // namespace
} // namespace anketer
