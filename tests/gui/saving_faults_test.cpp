// Save and Save As of the window when saving really fails: a file size limit,
// a read-only folder, a folder gone between choosing and saving, a file held
// by another running copy. Each time the previous file stays byte for byte,
// the error box says what failed, the current file name keeps to its rules,
// and once the fault is cleared the next Save writes the file without a dialog.
//
// Faults that change the process itself (its file size limit, its user) are
// made in a child process, which runs the whole sequence and reports what it
// saw through a pipe; the checks are made here.

#include "gui/dialogs.h"
#include "gui/error_guard.h"
#include "gui/main_window.h"
#include "model/date_text.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace anketer {
namespace {

const QByteArray Missing = "<missing>";

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : Missing;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entriesOf(const QString &folder)
{
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    return names;
}

QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

// The window's dialogs answered from a script. Choosing a file can run a step
// of the test right after the choice, before the window goes on to save.
class FaultDialogs final : public Dialogs {
public:
    std::deque<QString> files;
    std::function<void()> afterChoice;
    int fileRequests = 0;
    QStringList shownNames; // the name each file dialog opened with
    QStringList errors;     // "text | caption"

    std::optional<QString> chooseFile(const FileDialog &dialog, QWidget *) override
    {
        ++fileRequests;
        shownNames.append(dialog.fileName());
        if (files.empty())
            return std::nullopt;
        const QString chosen = files.front();
        files.pop_front();
        if (afterChoice)
            std::exchange(afterChoice, {})();
        return chosen;
    }
    bool askYesNo(const QString &text, const QString &, QWidget *) override
    {
        errors.append(QStringLiteral("unexpected question: ") + text);
        return false;
    }
    void showError(const QString &text, const QString &caption, QWidget *) override
    {
        errors.append(text + QStringLiteral(" | ") + caption);
    }
};

// Another running copy of the program holding a file: a second process with
// an exclusive lock on it, until it is told to let go.
class OtherCopy {
public:
    explicit OtherCopy(const QString &path)
    {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            ADD_FAILURE() << "pipe: " << errno;
            return;
        }
        const QByteArray name = nativeName(path);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            const char status = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'L' : 'F';
            (void)!::write(ready[1], &status, 1);
            char byte;
            (void)!::read(release[0], &byte, 1); // end of file when told to let go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char status = 0;
        while (::read(ready[0], &status, 1) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        EXPECT_EQ(status, 'L') << "the other copy could not lock " << path.toStdString();
    }
    ~OtherCopy() { letGo(); }
    OtherCopy(const OtherCopy &) = delete;
    OtherCopy &operator=(const OtherCopy &) = delete;

    void letGo()
    {
        if (m_pid <= 0)
            return;
        ::close(m_release);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
};

// What one faulted save and the Save after it showed.
struct Outcome {
    QStringList faultErrors;
    QString nameBefore; // the current file name before the command
    QString nameAfterFault;
    QString titleAfterFault;
    QByteArray previousAfterFault; // the file that was current before
    QByteArray targetAfterFault;   // the file the command meant to write
    QStringList entriesAfterFault; // of the folder that holds the target
    QStringList laterErrors;
    int laterDialogs = 0;
    QByteArray targetAfterLaterSave;
    QByteArray currentAfterLaterSave; // the file named before the command
    QByteArray questionnaireBytes; // what Save writes for the questionnaire on screen
    QStringList entriesAfterLaterSave;
};

QDataStream &operator<<(QDataStream &out, const Outcome &o)
{
    return out << o.faultErrors << o.nameBefore << o.nameAfterFault << o.titleAfterFault
               << o.previousAfterFault << o.targetAfterFault << o.entriesAfterFault
               << o.laterErrors << o.laterDialogs << o.targetAfterLaterSave
               << o.currentAfterLaterSave << o.questionnaireBytes << o.entriesAfterLaterSave;
}

QDataStream &operator>>(QDataStream &in, Outcome &o)
{
    return in >> o.faultErrors >> o.nameBefore >> o.nameAfterFault >> o.titleAfterFault >>
           o.previousAfterFault >> o.targetAfterFault >> o.entriesAfterFault >> o.laterErrors >>
           o.laterDialogs >> o.targetAfterLaterSave >> o.currentAfterLaterSave >>
           o.questionnaireBytes >> o.entriesAfterLaterSave;
}

// Runs body in a child process and returns the outcome it reported.
Outcome inChildProcess(const std::function<Outcome()> &body)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "pipe: " << errno;
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        QByteArray report;
        {
            QDataStream out(&report, QIODevice::WriteOnly);
            out << body();
        }
        // A check that failed here fails the test through the exit status.
        const int exitStatus = ::testing::Test::HasFailure() ? 1 : 0;
        for (qsizetype sent = 0; sent < report.size();) {
            const ssize_t n =
                ::write(channel[1], report.constData() + sent, size_t(report.size() - sent));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ::_exit(3);
            sent += n;
        }
        ::_exit(exitStatus);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        report.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child process ended with status " << status;
    Outcome outcome;
    QDataStream in(report);
    in >> outcome;
    EXPECT_EQ(in.status(), QDataStream::Ok) << "no report from the child process";
    return outcome;
}

// Drops the superuser's rights for good: the superuser may write anywhere.
// The state folder, where a save in place keeps the old bytes, becomes one of
// that user's own.
bool becomeNobody(const QTemporaryDir &state)
{
    if (::geteuid() != 0)
        return true;
    const QByteArray folder = QFile::encodeName(state.path());
    return ::chown(folder.constData(), 65534, 65534) == 0 &&
           ::setenv("XDG_STATE_HOME", folder.constData(), 1) == 0 && ::setgid(65534) == 0 &&
           ::setuid(65534) == 0;
}

class SavingFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Open to every user, so that a process that has given up the
        // superuser's rights still reaches the files.
        ASSERT_EQ(::chmod(nativeName(root.path()).constData(), 0755), 0);
        setNowSerialOverride([] { return serialFromDate(QDate(2024, 3, 15)) + 0.5; });
        window = std::make_unique<MainWindow>(dialogs);

        // The questionnaire saved so far, and a change not saved yet.
        previous = path("анкета.sha");
        window->questionnaire().field("lbedSurname").setText(QStringLiteral("Петров"));
        dialogs.files = {previous};
        saveAs();
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
        previousBytes = contentsOf(previous);
        ASSERT_NE(previousBytes, Missing);
        window->questionnaire().field("lbedSurname").setText(QStringLiteral("Сидоров"));
        window->questionnaire().field("lvFriends").appendRow("Друг");
        ASSERT_NE(window->questionnaire().saveBytes(), previousBytes);
        dialogs.fileRequests = 0;
        dialogs.shownNames.clear();
    }
    void TearDown() override
    {
        window.reset();
        setNowSerialOverride({});
        ::chmod(nativeName(root.path()).constData(), 0755);
    }

    QString path(const QString &name) const { return root.filePath(name); }
    void save() { window->component<QAction>("miSave")->trigger(); }
    void saveAs() { window->component<QAction>("miSaveAs")->trigger(); }

    // The faulted command (Save, or Save As to target), then clear, then Save.
    Outcome run(bool withSaveAs, const QString &target, const std::function<void()> &arm,
                const std::function<void()> &clear)
    {
        Outcome o;
        o.nameBefore = window->currentFileName();
        dialogs.errors.clear();
        if (withSaveAs)
            dialogs.files = {target};
        arm();
        withSaveAs ? saveAs() : save();
        o.faultErrors = std::exchange(dialogs.errors, {});
        o.nameAfterFault = window->currentFileName();
        o.titleAfterFault = window->windowTitle();
        o.previousAfterFault = contentsOf(previous);
        o.targetAfterFault = contentsOf(target);
        o.entriesAfterFault = entriesOf(QFileInfo(target).absolutePath());

        clear();
        const int dialogsBefore = dialogs.fileRequests;
        save();
        o.laterDialogs = dialogs.fileRequests - dialogsBefore;
        o.laterErrors = std::exchange(dialogs.errors, {});
        o.targetAfterLaterSave = contentsOf(target);
        o.currentAfterLaterSave = contentsOf(o.nameBefore);
        o.questionnaireBytes = window->questionnaire().saveBytes();
        o.entriesAfterLaterSave = entriesOf(QFileInfo(target).absolutePath());
        return o;
    }

    // The checks every fault must pass: expectedError in the box, the files
    // untouched, the current file name as it was before the command (a Save
    // As that fails does not take the name it failed on), and a later Save
    // that writes the questionnaire to that file without a dialog.
    void expectSafe(const Outcome &o, const QString &expectedError, const QString &target,
                    const QByteArray &targetBefore, const QStringList &entriesBefore)
    {
        EXPECT_EQ(o.faultErrors,
                  QStringList{expectedError + QStringLiteral(" | ") + applicationTitle()});
        EXPECT_EQ(o.previousAfterFault, previousBytes) << "the previous file changed";
        EXPECT_EQ(o.targetAfterFault, targetBefore) << "the file to be replaced changed";
        EXPECT_EQ(o.entriesAfterFault, entriesBefore) << "a failed save left a file behind";
        EXPECT_EQ(o.nameAfterFault, o.nameBefore);
        EXPECT_EQ(o.titleAfterFault, applicationTitle());

        EXPECT_TRUE(o.laterErrors.isEmpty()) << o.laterErrors.join(u'\n').toStdString();
        EXPECT_EQ(o.laterDialogs, 0) << "the later Save asked for a name";
        EXPECT_EQ(o.currentAfterLaterSave, o.questionnaireBytes);
        if (target != o.nameBefore) {
            EXPECT_EQ(o.targetAfterLaterSave, targetBefore) << "the later Save wrote the failed name";
        }
    }

    static QString cannotCreate(const QString &file, const char *reason)
    {
        return QStringLiteral("Cannot create file \"%1\". %2.")
            .arg(file, QString::fromUtf8(reason));
    }

    QTemporaryDir root;
    QTemporaryDir nobodyState;
    FaultDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    QString previous;
    QByteArray previousBytes;
};

// A file size limit below the questionnaire's size makes the write fail part
// way, as a full disk would. SIGXFSZ is ignored here as the program's main
// ignores it; that the programs themselves do is tested on the real binaries.
struct SizeLimit {
    rlimit saved{};
    void arm(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    void clear() { ::setrlimit(RLIMIT_FSIZE, &saved); }
};

TEST_F(SavingFaultTest, SaveOverTheCurrentFileBeyondTheFileSizeLimit)
{
    const QStringList entries = entriesOf(root.path());
    const Outcome o = inChildProcess([&] {
        SizeLimit limit;
        return run(
            false, previous, [&] { limit.arm(100); }, [&] { limit.clear(); });
    });
    expectSafe(o, QStringLiteral("Stream write error. File too large."), previous, previousBytes,
               entries);
}

TEST_F(SavingFaultTest, SaveAsANewFileBeyondTheFileSizeLimit)
{
    const QString target = path("новая.sha");
    const QStringList entries = entriesOf(root.path());
    const Outcome o = inChildProcess([&] {
        SizeLimit limit;
        return run(
            true, target, [&] { limit.arm(100); }, [&] { limit.clear(); });
    });
    expectSafe(o, QStringLiteral("Stream write error. File too large."), target, Missing, entries);
}

// The folder and its files belong to the unprivileged user, who makes the
// folder read-only and, to clear the fault, writable again.
TEST_F(SavingFaultTest, ReadOnlyFolderTakesTheCurrentFileInPlaceButNoNewFile)
{
    const QString folder = root.path();
    const QString other = path("другая.sha");
    put(other, "another questionnaire");
    const QStringList entries = entriesOf(folder);
    const auto makeReadOnly = [&] {
        if (::geteuid() == 0) {
            for (const QString &owned : {folder, previous, other})
                ASSERT_EQ(::chown(nativeName(owned).constData(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(nativeName(folder).constData(), 0555), 0);
        ASSERT_TRUE(becomeNobody(nobodyState));
    };
    const auto makeWritable = [&] { ::chmod(nativeName(folder).constData(), 0755); };

    // The current file may still be written, so Save writes it where it is.
    const Outcome save =
        inChildProcess([&] { return run(false, previous, makeReadOnly, makeWritable); });
    EXPECT_TRUE(save.faultErrors.isEmpty()) << save.faultErrors.join(u'\n').toStdString();
    EXPECT_EQ(save.targetAfterFault, save.questionnaireBytes);
    EXPECT_EQ(save.entriesAfterFault, entries);

    // A new file cannot be made there.
    put(previous, previousBytes);
    const QString fresh = path("новая.sha");
    const Outcome saveAs =
        inChildProcess([&] { return run(true, fresh, makeReadOnly, makeWritable); });
    expectSafe(saveAs, cannotCreate(fresh, "Permission denied"), fresh, Missing, entries);
}

// The user chose a name in a folder that is gone when the window saves.
TEST_F(SavingFaultTest, SaveAsIntoAFolderRemovedBetweenChoosingAndSaving)
{
    const QString folder = path("папка");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/новая.sha");
    dialogs.afterChoice = [&] { ASSERT_TRUE(QDir().rmdir(folder)); };

    const Outcome o = run(
        true, target, [] {}, [&] { ASSERT_TRUE(QDir().mkdir(folder)); });

    expectSafe(o, cannotCreate(target, "No such file or directory"), target, Missing, {});
    EXPECT_EQ(dialogs.shownNames, QStringList{previous}) << "Save As opens on the current name";
}

// The folder of the current file is taken away while the questionnaire is on
// screen; the file goes with it, and nothing is written where it was.
TEST_F(SavingFaultTest, SaveIntoTheCurrentFilesFolderTakenAway)
{
    const QString folder = path("папка");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString current = folder + QStringLiteral("/анкета.sha");
    put(current, previousBytes);
    window->saveDialog().setFileName(current);
    const QString away = path("в другом месте");
    QByteArray movedAway;

    const Outcome o = run(
        false, current, [&] { ASSERT_TRUE(QDir().rename(folder, away)); },
        [&] {
            movedAway = contentsOf(away + QStringLiteral("/анкета.sha"));
            ASSERT_TRUE(QDir().rename(away, folder));
        });

    EXPECT_EQ(o.faultErrors, QStringList{cannotCreate(current, "No such file or directory") +
                                         QStringLiteral(" | ") + applicationTitle()});
    EXPECT_EQ(o.targetAfterFault, Missing);
    EXPECT_EQ(o.nameAfterFault, current);
    EXPECT_EQ(movedAway, previousBytes) << "the file changed in the folder taken away";
    EXPECT_TRUE(o.laterErrors.isEmpty()) << o.laterErrors.join(u'\n').toStdString();
    EXPECT_EQ(o.laterDialogs, 0);
    EXPECT_EQ(o.targetAfterLaterSave, o.questionnaireBytes);
    EXPECT_EQ(o.entriesAfterLaterSave, QStringList{QStringLiteral("анкета.sha")});
}

TEST_F(SavingFaultTest, SaveOverAFileThatAnotherCopyHolds)
{
    const QStringList entries = entriesOf(root.path());
    std::unique_ptr<OtherCopy> other;
    const Outcome o = run(
        false, previous, [&] { other = std::make_unique<OtherCopy>(previous); },
        [&] { other->letGo(); });
    expectSafe(o, cannotCreate(previous, "Файл занят другой программой"), previous, previousBytes,
               entries);
}

TEST_F(SavingFaultTest, SaveAsOverAFileThatAnotherCopyHolds)
{
    const QString held = path("чужая.sha");
    put(held, "held by another copy");
    const QStringList entries = entriesOf(root.path());
    std::unique_ptr<OtherCopy> other;
    const Outcome o = run(
        true, held, [&] { other = std::make_unique<OtherCopy>(held); }, [&] { other->letGo(); });
    expectSafe(o, cannotCreate(held, "Файл занят другой программой"), held, "held by another copy",
               entries);
}

} // namespace
} // namespace anketer
