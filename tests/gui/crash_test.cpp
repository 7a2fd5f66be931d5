// The real program under the real fault: typed into through an X server and
// killed with SIGKILL at chosen moments: before its first draft, as a draft
// appears, while one is being written, and between two. After every kill the
// drafts folder holds no more than one draft that no window holds; it loads
// whole, holds only what was typed, and holds at least what the test had
// already read from the drafts folder before the kill. Needs Xvfb and xdotool.

#include "model/draft_store.h"
#include "model/questionnaire.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/own_x_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace anketer::testing {
namespace {

// When a round kills the program, counted from the first key typed.
enum class KillMoment {
    BeforeTheFirstDraft, // a few keys in, before the first draft is due
    AsTheFirstDraftAppears,
    WhileADraftIsWritten, // as the file a draft is written to is made, before it is renamed
    BetweenTwoDrafts,     // at a random moment after a draft has grown
};

struct KillRound {
    const char *name;
    KillMoment moment;
};

// What the drafts folder shows the test while the program runs.
struct FolderLook {
    qsizetype kept = -1; // letters in the surname of the draft there; -1 with none
    QString problem;     // a draft there that does not load
};

FolderLook lookAt(const QString &drafts)
{
    FolderLook look;
    const QDir folder(drafts);
    for (const QString &name : folder.entryList({u"*.sha"_qs}, QDir::Files)) {
        QFile draft(folder.filePath(name));
        if (!draft.open(QIODevice::ReadOnly))
            continue; // gone meanwhile
        try {
            Questionnaire loaded;
            loaded.openBytes(draft.readAll());
            look.kept = std::max(look.kept, loaded.field("lbedSurname").text().size());
        } catch (const std::exception &error) {
            look.problem = name + u": "_qs + QString::fromUtf8(error.what());
        }
    }
    return look;
}

// Says at once when a file is made in a folder that is not one of the
// program's own drafts, locks or companions: the file a draft is written to
// before it takes the draft's name.
class WriteWatch {
public:
    explicit WriteWatch(const QString &folder) : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                             IN_CREATE) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~WriteWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WriteWatch(const WriteWatch &) = delete;
    WriteWatch &operator=(const WriteWatch &) = delete;
    bool valid() const { return m_fd >= 0; }

    // Waits up to ms for such a file; true as soon as one is made.
    bool writeBegins(int ms)
    {
        struct pollfd ready = {m_fd, POLLIN, 0};
        if (m_fd < 0 || ::poll(&ready, 1, ms) <= 0)
            return false;
        alignas(struct inotify_event) char events[4096];
        const ssize_t got = ::read(m_fd, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(events + at);
            const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
            if (!name.isEmpty() && !name.endsWith(u".sha"_qs) && !name.endsWith(u".lock"_qs) &&
                !name.endsWith(u".file"_qs))
                return true;
            at += ssize_t(sizeof(struct inotify_event) + event->len);
        }
        return false;
    }

private:
    int m_fd;
};

TEST(CrashTest, AKilledProgramLeavesAWholeDraftOfWhatWasTyped)
{
    if (!canRunTheProgram())
        GTEST_SKIP() << "needs the program, Xvfb and xdotool";
    OwnXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    QTemporaryDir state;
    const QProcessEnvironment environment = server.environment(state.path());
    const QString drafts = state.filePath(u"anketer/drafts"_qs);
    const QString letters = u"abcdefghijklmnopqrstuvwxyz"_qs;
    const std::vector<KillRound> rounds = {
        {"before the first draft", KillMoment::BeforeTheFirstDraft},
        {"as the first draft appears", KillMoment::AsTheFirstDraftAppears},
        {"as the first draft appears", KillMoment::AsTheFirstDraftAppears},
        {"while a draft is written", KillMoment::WhileADraftIsWritten},
        {"while a draft is written", KillMoment::WhileADraftIsWritten},
        {"while a draft is written", KillMoment::WhileADraftIsWritten},
        {"while a draft is written", KillMoment::WhileADraftIsWritten},
        {"between two drafts", KillMoment::BetweenTwoDrafts},
        {"between two drafts", KillMoment::BetweenTwoDrafts},
        {"between two drafts", KillMoment::BetweenTwoDrafts},
    };

    for (const KillRound &round : rounds) {
        SCOPED_TRACE(round.name);
        QDir(drafts).removeRecursively();
        QProcess program;
        const QString id = startFocused(program, environment);
        ASSERT_FALSE(id.isEmpty());

        // Types into the first field, a key at a time as a fast typist does,
        // looking at the drafts folder after each key, until the round's moment.
        qsizetype sent = 0;
        qsizetype keptBefore = -1; // the most the test has read from a draft
        int growths = 0;
        qint64 killAfterMs = -1;
        QElapsedTimer clock;
        clock.start();
        bool due = false;
        std::unique_ptr<WriteWatch> watch; // from when the drafts folder is there
        // A bound for a program that writes no draft at all, far beyond any pause.
        while (!due && sent < 500) {
            xdotool({u"type"_qs, u"--delay"_qs, u"0"_qs, letters.at(sent % 26)}, environment);
            ++sent;
            const FolderLook look = lookAt(drafts);
            ASSERT_TRUE(look.problem.isEmpty()) << str(look.problem);
            if (look.kept > keptBefore) {
                ++growths;
                keptBefore = look.kept;
                if (round.moment == KillMoment::BetweenTwoDrafts && killAfterMs < 0)
                    killAfterMs = clock.elapsed() + QRandomGenerator::global()->bounded(1000);
            }
            switch (round.moment) {
            case KillMoment::BeforeTheFirstDraft:
                due = clock.elapsed() >= 300;
                break;
            case KillMoment::AsTheFirstDraftAppears:
                due = growths > 0;
                break;
            case KillMoment::WhileADraftIsWritten:
                // The next write after the first draft, caught as it begins.
                if (growths > 0 && !watch)
                    watch = std::make_unique<WriteWatch>(drafts);
                // Where the folder cannot be watched, the second draft ends the round.
                due = watch && !watch->valid() && growths >= 2;
                break;
            case KillMoment::BetweenTwoDrafts:
                due = killAfterMs >= 0 && clock.elapsed() >= killAfterMs;
                break;
            }
            if (due)
                break;
            if (watch && watch->valid())
                due = watch->writeBegins(40);
            else
                QThread::msleep(40); // a fast typist
        }
        ASSERT_TRUE(due) << sent << " keys typed, " << growths << " drafts seen, the moment not met";
        ::kill(pid_t(program.processId()), SIGKILL);
        program.waitForFinished(-1);
        ASSERT_EQ(program.exitStatus(), QProcess::CrashExit);

        const std::vector<StoredCopy> left = DraftStore(drafts).unclaimed();
        if (keptBefore < 0 && left.empty())
            continue;
        ASSERT_EQ(left.size(), 1u) << "a draft of " << keptBefore << " letters was seen";
        Questionnaire loaded;
        QFile draft(left[0].path);
        ASSERT_TRUE(draft.open(QIODevice::ReadOnly));
        loaded.openBytes(draft.readAll()); // throws on a half-written draft
        const QString surname = loaded.field("lbedSurname").text();
        QString expected;
        for (qsizetype i = 0; i < sent && i < surname.size(); ++i)
            expected += letters.at(i % 26);
        EXPECT_EQ(surname, expected);
        EXPECT_GE(surname.size(), keptBefore) << str(surname) << " of " << sent << " keys";
    }
}

// A termination signal closes the window as its close box does: the draft is
// written at once, before its timer would, and the program ends normally.
TEST(CrashTest, ATerminationSignalWritesTheDraftAtOnce)
{
    if (!canRunTheProgram())
        GTEST_SKIP() << "needs the program, Xvfb and xdotool";
    OwnXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    QTemporaryDir state;
    const QProcessEnvironment environment = server.environment(state.path());
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QString drafts = state.filePath(u"anketer/drafts"_qs);
        QDir(drafts).removeRecursively();
        QProcess program;
        const QString id = startFocused(program, environment);
        ASSERT_FALSE(id.isEmpty());
        xdotool({u"type"_qs, u"--delay"_qs, u"0"_qs, u"abc"_qs}, environment);
        // The keys have arrived once the program has answered a request made after them.
        xdotool({u"getwindowname"_qs, id}, environment);
        QThread::msleep(100);
        ::kill(pid_t(program.processId()), signal);
        // A program that ignores the signal is killed when the test gives up on it.
        ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end on the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const std::vector<StoredCopy> left = DraftStore(drafts).unclaimed();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(str(left[0].traveller), "abc");
    }
}

} // namespace
} // namespace anketer::testing
