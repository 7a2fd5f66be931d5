// The folders where drafts, versions and the old bytes of a save in place are
// kept: used only where no other user can reach into them, the user's alone
// from the moment they exist, with a private fallback folder; their files
// 0600 from the start, a writer's leftovers removed, and links or files of
// another user never read, replaced or removed.

#include "model/document_file.h"
#include "model/draft_store.h"
#include "model/in_place_copy.h"
#include "model/state_folder.h"
#include "store/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/half_written_save.h"
#include "tests/support/record_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace anketer::testing {
namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(native(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

QString createErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EFCreateError &e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

// Sets an environment variable for the scope.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_previous(qgetenv(name)), m_was(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_was)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_previous;
    bool m_was;
};

class StateFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkdir(path("tmp")));
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString fallbackName() const
    {
        return path("tmp") + QStringLiteral("/anketer-") + QString::number(::geteuid());
    }

    QTemporaryDir dir;
    const bool root = ::geteuid() == 0;
};

// Whatever the umask, every folder the program makes is 0700, the state
// folder an in-place save makes first included; a folder of the user's own
// that others could read loses their rights, and one the user made
// read-only stays read-only.
TEST_F(StateFolderTest, FoldersAreTheUsersAloneWhateverTheUmask)
{
    const mode_t previous = ::umask(0);
    const ScopedVariable state("XDG_STATE_HOME", native(path("state")));
    const QString file = path("q.sha");
    put(file, fileHeader() + "old");
    ASSERT_EQ(::link(native(file).constData(), native(path("twin.sha")).constData()), 0);
    writeFileAtomically(file, fileHeader() + "new"); // in place, for the second name
    ASSERT_TRUE(QDir().mkpath(path("open")));
    ASSERT_TRUE(QDir().mkpath(path("readonly")));
    ::chmod(native(path("open")).constData(), 0755);
    ::chmod(native(path("readonly")).constData(), 0555);
    makePrivateFolder(path("made/a/b"));
    makePrivateFolder(path("open"));
    makePrivateFolder(path("readonly"));
    ::umask(previous);

    EXPECT_EQ(contentsOf(file), fileHeader() + "new");
    for (const char *folder :
         {"state", "state/anketer", "state/anketer/inplace", "made", "made/a", "made/a/b", "open"})
        EXPECT_EQ(modeOf(path(folder)), 0700u) << folder;
    EXPECT_EQ(modeOf(path("readonly")), 0500u);
    ::chmod(native(path("readonly")).constData(), 0700);
}

// A folder is used only when nobody but the user (and the superuser) can
// change what lies in it or on the way to it: a shared folder passes only
// with the sticky bit. The message tells which folder fails.
TEST_F(StateFolderTest, FoldersOthersCanReachIntoAreRefused)
{
    struct Case {
        const char *label;
        std::function<void()> arrange;
        const char *folder;
        QString reason; // empty: used
    };
    std::vector<Case> cases{
        {"a folder above open to all", [&] { ::chmod(native(path("all")).constData(), 0777); },
         "all/anketer",
         QStringLiteral("Other users may write to the folder \"%1\"").arg(path("all"))},
        {"a folder above open to its group",
         [&] { ::chmod(native(path("group")).constData(), 0770); }, "group/anketer",
         QStringLiteral("Other users may write to the folder \"%1\"").arg(path("group"))},
        {"a shared folder with the sticky bit",
         [&] { ::chmod(native(path("sticky")).constData(), 01777); },
         "sticky/anketer",
         {}},
        {"a link of the user's own to a sound folder",
         [&] {
             ::rmdir(native(path("linked")).constData());
             ::symlink(native(path("sound")).constData(), native(path("linked")).constData());
         },
         "linked/anketer",
         {}},
    };
    if (root) {
        cases.push_back(
            {"a folder of another user",
             [&] { ::chown(native(path("theirs")).constData(), 65534, 65534); }, "theirs",
             QStringLiteral("The folder \"%1\" belongs to another user").arg(path("theirs"))});
        cases.push_back(
            {"a link of another user",
             [&] {
                 ::rmdir(native(path("theirlink")).constData());
                 ::symlink(native(path("sound")).constData(),
                           native(path("theirlink")).constData());
                 ::lchown(native(path("theirlink")).constData(), 65534, 65534);
             },
             "theirlink/anketer",
             QStringLiteral("The link \"%1\" belongs to another user").arg(path("theirlink"))});
    }
    for (const char *folder : {"all", "group", "sticky", "linked", "sound", "theirs", "theirlink"})
        ASSERT_TRUE(QDir().mkdir(path(folder)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        const QString folder = path(c.folder);
        EXPECT_EQ(createErrorOf([&] { makePrivateFolder(folder); }),
                  c.reason.isEmpty()
                      ? QStringLiteral("no error")
                      : QStringLiteral("Cannot create file \"%1\". %2").arg(folder, c.reason));
        EXPECT_EQ(isPrivateFolder(folder), c.reason.isEmpty());
        QString why;
        const ScopedVariable temporary("TMPDIR", native(path("tmp")));
        EXPECT_EQ(copiesFolder(folder, &why), c.reason.isEmpty() ? folder : fallbackName());
        EXPECT_EQ(why.isEmpty(), c.reason.isEmpty()) << why.toStdString();
    }
    for (const char *folder : {"all", "group", "sticky"})
        ::chmod(native(path(folder)).constData(), 0700);
}

// Where the fallback folder's name is taken by what is not the user's
// private folder, that entry is left alone and a private folder of the
// user's own beside it serves, the same one each time.
TEST_F(StateFolderTest, TheFallbackIsTheUsersOwnWhateverHoldsItsName)
{
    struct Case {
        const char *label;
        std::function<void(const QString &)> take;
    };
    std::vector<Case> cases{
        {"a file", [](const QString &name) { put(name, "planted"); }},
        {"a link to nowhere",
         [](const QString &name) { ::symlink("/nonexistent", native(name).constData()); }},
    };
    if (root) {
        cases.push_back({"a folder of another user", [](const QString &name) {
                             ::mkdir(native(name).constData(), 0777);
                             ::chown(native(name).constData(), 65534, 65534);
                         }});
        cases.push_back({"a link of another user to a folder", [this](const QString &name) {
                             ::symlink(native(path("tmp")).constData(), native(name).constData());
                             ::lchown(native(name).constData(), 65534, 65534);
                         }});
    }
    ASSERT_TRUE(QDir().mkdir(path("loose")));
    ::chmod(native(path("loose")).constData(), 0777);
    const ScopedVariable temporary("TMPDIR", native(path("tmp")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString name = fallbackName();
        c.take(name);
        struct stat taken {};
        ASSERT_EQ(::lstat(native(name).constData(), &taken), 0);
        const QString chosen = copiesFolder(path("loose/anketer"));
        EXPECT_TRUE(chosen.startsWith(name + u'-')) << chosen.toStdString();
        EXPECT_EQ(chosen.size(), name.size() + 7);
        EXPECT_EQ(modeOf(chosen), 0700u);
        EXPECT_EQ(copiesFolder(path("loose/anketer")), chosen);
        struct stat after {};
        ASSERT_EQ(::lstat(native(name).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, taken.st_ino);
        EXPECT_EQ(after.st_uid, taken.st_uid);
        ::unlink(native(name).constData());
        ::rmdir(native(name).constData());
        ASSERT_TRUE(QDir(chosen).removeRecursively());
    }
    ::chmod(native(path("loose")).constData(), 0700);
}

// A private file is 0600 from the moment it exists, whatever the umask: the
// temporary file of a writer killed part-way (by a file size limit) is, and
// the next start removes it, while a live writer's stays; neither is listed
// as a draft.
TEST_F(StateFolderTest, TemporaryFilesAreTheUsersAloneAndLeftoversGo)
{
    const QString drafts = path("state/drafts");
    makePrivateFolder(drafts);
    const QString draft = drafts + QStringLiteral("/20240101T120000000-10000000.sha");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::umask(0);
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            writePrivateFile(draft, fileHeader() + QByteArray(100000, 'x'));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    const QStringList left = QDir(drafts).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    const QString leftover = QDir(drafts).filePath(left[0]);
    EXPECT_TRUE(isTemporaryName(left[0]));
    EXPECT_EQ(modeOf(leftover), 0600u);

    // Another window's writer, still at work.
    const QString live = drafts + QStringLiteral("/.anketer-live1.tmp");
    put(live, "being written");
    const int held = ::open(native(live).constData(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_TRUE(DraftStore(drafts).list().empty());
    EXPECT_EQ(copiesFolder(path("state")), path("state"));
    ::close(held);
    EXPECT_EQ(QDir(drafts).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral(".anketer-live1.tmp")});
}

// The folders' files are read, replaced and removed only when they are
// regular files of the user's own: a draft that is a link to a questionnaire
// (one a save left half-written) is listed as not readable and neither
// opens, puts back nor removes anything; a link under a draft's name is not
// written through; another user's draft stays where it is.
TEST_F(StateFolderTest, LinksAndOtherUsersFilesAreNeitherReadNorReplacedNorRemoved)
{
    const ScopedVariable state("XDG_STATE_HOME", native(path("state")));
    const QString drafts = path("state/anketer/drafts");
    makePrivateFolder(drafts);
    const QString file = path("ivanov.sha");
    const QByteArray old = fileHeader() + "old content";
    const QByteArray mixed = fileHeader() + "new content";
    put(file, old);
    ASSERT_NO_FATAL_FAILURE(leaveOldBytesAside(file, old, mixed));
    put(file, mixed);

    const QString link = drafts + QStringLiteral("/20240101T120000000-10000000.sha");
    ASSERT_EQ(::symlink(native(file).constData(), native(link).constData()), 0);
    std::vector<QString> foreign;
    if (root) {
        foreign.push_back(drafts + QStringLiteral("/20240101T120000000-20000000.sha"));
        put(foreign.back(), old);
        ASSERT_EQ(::chown(native(foreign.back()).constData(), 65534, 65534), 0);
    }
    const std::vector<StoredCopy> listed = DraftStore(drafts).list();
    ASSERT_EQ(listed.size(), 1 + foreign.size());
    for (const StoredCopy &copy : listed) {
        SCOPED_TRACE(copy.path.toStdString());
        EXPECT_FALSE(copy.readable());
        removeCopy(copy);
    }
    EXPECT_EQ(contentsOf(file), mixed); // not put back: never opened through the link
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), file);
    for (const QString &name : foreign)
        EXPECT_EQ(contentsOf(name), old);
    EXPECT_EQ(
        createErrorOf([&] { writePrivateFile(link, "draft"); }),
        QStringLiteral("Cannot create file \"%1\". It is not a file of the user's own").arg(link));
    EXPECT_EQ(contentsOf(file), mixed);
    // The half-written save is still put back by a read of the file itself.
    EXPECT_EQ(readQuestionnaireFile(file), old);
}

} // namespace
} // namespace anketer::testing
