// The real program under the real fault: typed into through an X server and
// killed with SIGKILL at random moments. After every kill the drafts folder
// holds a draft that no window holds, that loads whole, and that has at least
// everything typed until a second before the kill. Needs Xvfb and xdotool.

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

namespace anketer::testing {
namespace {

constexpr int Rounds = 50;
// A key takes this long at most from xdotool to the program through the X server.
constexpr qint64 DeliveryMs = 200;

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

    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QDir(drafts).removeRecursively();
        QProcess program;
        const QString id = startFocused(program, environment);
        ASSERT_FALSE(id.isEmpty());

        // Types into the first field until a random moment, noting when each key went.
        const qint64 killAt = 300 + QRandomGenerator::global()->bounded(2700);
        QElapsedTimer clock;
        clock.start();
        std::vector<qint64> sentAt;
        while (clock.elapsed() < killAt) {
            xdotool({u"type"_qs, u"--delay"_qs, u"0"_qs, letters.at(qsizetype(sentAt.size() % 26))},
                environment);
            sentAt.push_back(clock.elapsed());
            QThread::msleep(40); // a fast typist
        }
        ::kill(pid_t(program.processId()), SIGKILL);
        const qint64 killedAt = clock.elapsed();
        program.waitForFinished(-1);
        ASSERT_EQ(program.exitStatus(), QProcess::CrashExit);

        qsizetype owed = 0; // keys sent a second (and their delivery) before the kill
        while (owed < qsizetype(sentAt.size()) &&
               sentAt[std::size_t(owed)] + 1000 + DeliveryMs <= killedAt)
            ++owed;
        const std::vector<StoredCopy> left = DraftStore(drafts).unclaimed();
        if (owed == 0 && left.empty())
            continue;
        ASSERT_EQ(left.size(), 1u) << owed << " keys owed";
        Questionnaire loaded;
        QFile draft(left[0].path);
        ASSERT_TRUE(draft.open(QIODevice::ReadOnly));
        loaded.openBytes(draft.readAll()); // throws on a half-written draft
        const QString surname = loaded.field("lbedSurname").text();
        // The box takes no more than its limit.
        owed = std::min<qsizetype>(owed, loaded.field("lbedSurname").maxLength());
        QString expected;
        for (qsizetype i = 0; i < qsizetype(sentAt.size()) && i < surname.size(); ++i)
            expected += letters.at(i % 26);
        EXPECT_EQ(surname, expected) << str(surname);
        EXPECT_GE(surname.size(), owed) << str(surname) << " of " << sentAt.size() << " keys";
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
        ASSERT_TRUE(program.waitForFinished(-1));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const std::vector<StoredCopy> left = DraftStore(drafts).unclaimed();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(str(left[0].traveller), "abc");
    }
}

} // namespace
} // namespace anketer::testing
