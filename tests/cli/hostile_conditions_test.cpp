// The tool under the faults a hostile machine deals: a file size limit with
// the signal's default action, a memory limit, pipes and device nodes as
// targets, other users' files and folders, hard links, file names that are no
// UTF-8, and names in a file that would drive the terminal. Each case runs the
// real tool in a child process that meets the fault itself.

#include "tests/cli/cli_process.h"
#include "tests/support/hostile_files.h"
#include "tests/support/record_bytes.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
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
    const auto build = [&](const QString &out) {
        const RawRun run =
            runRaw({"build", native(SamplePath), native(out)}, [] { limit(RLIMIT_FSIZE, 100); });
        EXPECT_TRUE(run.exited(1)) << run;
        EXPECT_EQ(run.err, "Stream write error.\n");
        EXPECT_TRUE(run.out.isEmpty());
    };

    build(target); // replaced through a temporary file
    EXPECT_EQ(readBytes(target), Old);
    ASSERT_EQ(::link(native(target).constData(), native(twin).constData()), 0);
    build(target); // written in place, for the second name
    build(fresh);  // made new
    EXPECT_EQ(readBytes(target), Old);
    EXPECT_EQ(readBytes(twin), Old);
    EXPECT_EQ(statOf(target).st_ino, statOf(twin).st_ino);
    EXPECT_EQ(entriesOf(scratch.path(QString())), (QStringList{"q.sha", "twin.sha"}));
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

        const RawRun run =
            runRaw({"build", native(copy.sample), native(target)}, becomeNobody, native(copy.tool));
        EXPECT_TRUE(run.exited(0)) << run;
        EXPECT_EQ(readBytes(target), sampleBytes());
        const struct stat after = statOf(target);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        EXPECT_EQ(entriesOf(folder), QStringList{"q.sha"});

        // A file the user may not write stays refused.
        ASSERT_EQ(::chmod(native(target).constData(), 0644), 0);
        const RawRun refused = runRaw({"new", native(target)}, becomeNobody, native(copy.tool));
        EXPECT_TRUE(refused.exited(1)) << refused;
        EXPECT_EQ(
            refused.err,
            QStringLiteral("Cannot create file \"%1\". Permission denied.\n").arg(target).toUtf8());
        EXPECT_EQ(readBytes(target), sampleBytes());
    }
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
             "Cannot open file \"%1\". It is too large for the memory of this computer.")},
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
        static const char zeros[1 << 16] = {};
        for (int chunk = 0; fd >= 0 && chunk < (1 << 14); ++chunk) // at most 1 GiB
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
    EXPECT_EQ(run.err, "Ошибка в формате входного файла (доп. код #002)\n");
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

TEST(CliBuildInput, DuplicateKeysAreRefusedByName)
{
    Scratch scratch;
    const QString json =
        scratch.write(QStringLiteral("in.json"),
                      R"({"lbedName": "a", "lvFriends": [["x", "y"]], "lbedName": "b"})");
    const QString out = scratch.write(QStringLiteral("out.sha"), Old);
    const RawRun run = runRaw({"build", native(json), native(out)});
    EXPECT_TRUE(run.exited(1)) << run;
    EXPECT_EQ(
        run.err,
        QStringLiteral("File \"%1\" names \"lbedName\" twice in one object.\n").arg(json).toUtf8());
    EXPECT_EQ(readBytes(out), Old);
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
