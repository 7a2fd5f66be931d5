// Drafts: written when the questionnaire differs from its baseline, private
// to the user, removed on save, let go for the next window when the
// questionnaire is replaced, locked while a window keeps them, and never
// stopping anything when the folder cannot be written.

#include "model/draft_keeper.h"
#include "model/state_folder.h"
#include "store/errors.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace anketer;

namespace {

int modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

class DraftKeeperTest : public ::testing::Test {
protected:
    QString draftsFolder() const { return state.filePath(u"anketer/drafts"_qs); }
    DraftKeeper &keeping()
    {
        keeper.setStore(std::make_unique<DraftStore>(draftsFolder()));
        keeper.setOnProblem([this](const QString &why) { problems.append(why); });
        return keeper;
    }
    QStringList draftFiles() const
    {
        return QDir(draftsFolder()).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir state;
    Questionnaire questionnaire;
    DraftKeeper keeper{questionnaire};
    QStringList problems;
};

TEST_F(DraftKeeperTest, ADraftHoldsTheChangedQuestionnaireAndGoesOnSave)
{
    keeping().flush();
    EXPECT_TRUE(draftFiles().isEmpty()) << "a fresh questionnaire needs no draft";
    EXPECT_FALSE(keeper.modified());

    questionnaire.field("lbedSurname").setText(u"Иванов"_qs);
    EXPECT_TRUE(keeper.modified());
    keeper.setFileName(u"/home/a/ivanov.sha"_qs);
    keeper.flush();
    const QString id = keeper.draftId();
    ASSERT_TRUE(isCopyId(id));
    EXPECT_EQ(draftFiles(), (QStringList{id + u".file"_qs, id + u".lock"_qs, id + u".sha"_qs}));
    EXPECT_EQ(modeOf(draftsFolder()), 0700);
    EXPECT_EQ(modeOf(state.filePath(u"anketer"_qs)), 0700);
    EXPECT_EQ(modeOf(QDir(draftsFolder()).filePath(id + u".sha"_qs)), 0600);
    EXPECT_EQ(modeOf(QDir(draftsFolder()).filePath(id + u".file"_qs)), 0600);

    // Another window lists it as held, with its traveller and file.
    const std::vector<StoredCopy> drafts = DraftStore(draftsFolder()).list();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(drafts[0].held);
    EXPECT_EQ(drafts[0].traveller, u"Иванов"_qs);
    EXPECT_EQ(drafts[0].file, u"/home/a/ivanov.sha"_qs);
    EXPECT_TRUE(DraftStore(draftsFolder()).unclaimed().empty());
    EXPECT_EQ(DraftStore(draftsFolder()).claim(id), nullptr);
    QFile written(drafts[0].path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), questionnaire.saveBytes());

    // Saved: the draft goes, its lock stays for the next change.
    keeper.saved(questionnaire.saveBytes());
    EXPECT_FALSE(keeper.modified());
    EXPECT_EQ(draftFiles(), (QStringList{id + u".lock"_qs}));
    // Changed and changed back: no draft either.
    questionnaire.field("lbedName").setText(u"Иван"_qs);
    questionnaire.field("lbedName").setText(QString());
    keeper.flush();
    EXPECT_EQ(draftFiles(), (QStringList{id + u".lock"_qs}));
    EXPECT_FALSE(keeper.modified());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// What the draft holds follows what is on screen between two flushes: the
// file it belongs to after a Save As to another name, and no draft at all
// once the content is back to what was saved.
TEST_F(DraftKeeperTest, TheDraftFollowsItsFileNameAndGoesWhenTheContentIsBack)
{
    keeping();
    const QByteArray saved = questionnaire.saveBytes();
    keeper.setFileName(u"/home/a/a.sha"_qs);
    questionnaire.field("lbedSurname").setText(u"Иванов"_qs);
    keeper.flush();
    keeper.setFileName(u"/home/a/b.sha"_qs);
    questionnaire.field("lbedName").setText(u"Иван"_qs);
    keeper.flush();
    std::vector<StoredCopy> listed = DraftStore(draftsFolder()).list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].file, u"/home/a/b.sha"_qs);
    EXPECT_EQ(listed[0].traveller, u"Иванов Иван"_qs);

    questionnaire.field("lbedSurname").setText(QString());
    questionnaire.field("lbedName").setText(QString());
    ASSERT_EQ(questionnaire.saveBytes(), saved);
    keeper.flush();
    EXPECT_FALSE(keeper.modified());
    EXPECT_EQ(draftFiles(), QStringList{keeper.draftId() + u".lock"_qs}) << "only the lock stays";
}

TEST_F(DraftKeeperTest, AReplacedQuestionnaireLeavesItsDraftForTheNextWindow)
{
    questionnaire.field("lbedSurname").setText(u"Петров"_qs);
    keeping().flush();
    const QString first = keeper.draftId();
    // New: the draft of Петров stays, unclaimed, and the lock is gone.
    questionnaire.newQuestionnaire();
    keeper.replaced(questionnaire.saveBytes());
    EXPECT_TRUE(keeper.draftId().isEmpty());
    EXPECT_FALSE(keeper.modified());
    std::vector<StoredCopy> left = DraftStore(draftsFolder()).unclaimed();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, first);
    EXPECT_EQ(left[0].traveller, u"Петров"_qs);
    EXPECT_TRUE(left[0].file.isEmpty());

    // A second window restores it and goes on in the same draft.
    Questionnaire other;
    QFile draft(left[0].path);
    ASSERT_TRUE(draft.open(QIODevice::ReadOnly));
    other.openBytes(draft.readAll());
    DraftKeeper second(other);
    second.setStore(std::make_unique<DraftStore>(draftsFolder()));
    auto lock = DraftStore(draftsFolder()).claim(first);
    ASSERT_NE(lock, nullptr);
    second.restoredDraft(first, std::move(lock));
    EXPECT_TRUE(second.modified());
    EXPECT_TRUE(DraftStore(draftsFolder()).unclaimed().empty());
    other.field("lbedName").setText(u"Пётр"_qs);
    second.flush();
    EXPECT_EQ(second.draftId(), first);
    EXPECT_EQ(DraftStore(draftsFolder()).list()[0].traveller, u"Петров Пётр"_qs);
}

TEST_F(DraftKeeperTest, ForeignAndDamagedFilesAreListedAsUnreadable)
{
    ASSERT_TRUE(QDir().mkpath(draftsFolder()));
    const QString foreign = QDir(draftsFolder()).filePath(u"notes.txt"_qs);
    const QString damaged = QDir(draftsFolder()).filePath(u"20240101T000000000-1234abcd.sha"_qs);
    for (const QString &path : {foreign, damaged}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a questionnaire");
    }
    const std::vector<StoredCopy> drafts = DraftStore(draftsFolder()).list();
    ASSERT_EQ(drafts.size(), 2u);
    for (const StoredCopy &copy : drafts)
        EXPECT_FALSE(copy.readable()) << copy.path.toStdString();
    EXPECT_TRUE(DraftStore(draftsFolder()).unclaimed().empty());
    // Keeping drafts beside them touches neither.
    questionnaire.field("lbedSurname").setText(u"Иванов"_qs);
    keeping().flush();
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_TRUE(QFile::exists(damaged));
}

// A folder that cannot be made (a file where it should be, as any user meets
// it), and a full disk (a file size limit): typing goes on, told once.
TEST_F(DraftKeeperTest, AFolderThatCannotBeWrittenIsToldOnceAndStopsNothing)
{
    {
        QFile blocker(state.filePath(u"anketer"_qs));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    keeping();
    for (const char *surname : {"А", "Б", "В"}) {
        questionnaire.field("lbedSurname").setText(QString::fromUtf8(surname));
        keeper.flush();
    }
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(u"Not a directory"_qs)) << problems[0].toStdString();
    EXPECT_TRUE(keeper.modified());
    // Once the folder can be made, drafts are kept again and that is told.
    QFile::remove(state.filePath(u"anketer"_qs));
    keeper.flush();
    EXPECT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems.last().isEmpty());
    EXPECT_FALSE(draftFiles().filter(u".sha"_qs).isEmpty());
}

// The superuser may write anywhere, so a read-only folder is tried by a
// process that has given up those rights.
TEST_F(DraftKeeperTest, AReadOnlyStateFolderIsToldOnce)
{
    ASSERT_TRUE(QDir().mkpath(draftsFolder()));
    for (const QString &folder : {state.path(), state.filePath(u"anketer"_qs), draftsFolder()})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const auto check = [this] {
        keeping();
        for (const char *surname : {"А", "Б"}) {
            questionnaire.field("lbedSurname").setText(QString::fromUtf8(surname));
            keeper.flush();
        }
        EXPECT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems.value(0).contains(u"Permission denied"_qs))
            << problems.value(0).toStdString();
        EXPECT_TRUE(keeper.modified());
    };
    if (::geteuid() != 0) {
        check();
    } else {
        EXPECT_EXIT(
            {
                // The folders are that user's own: another's are not used at all.
                for (const QString &folder :
                     {state.path(), state.filePath(u"anketer"_qs), draftsFolder()})
                    if (::chown(QFile::encodeName(folder).constData(), 65534, 65534) != 0)
                        std::_Exit(3);
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    std::_Exit(2);
                check();
                std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
    for (const QString &folder : {state.path(), state.filePath(u"anketer"_qs), draftsFolder()})
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_TRUE(draftFiles().isEmpty());
}

TEST_F(DraftKeeperTest, AFullDiskKeepsThePreviousDraftWhole)
{
    questionnaire.field("lbedSurname").setText(u"Иванов"_qs);
    keeping().flush();
    const QString draft = QDir(draftsFolder()).filePath(keeper.draftId() + u".sha"_qs);
    QFile before(draft);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    questionnaire.field("lbedName").setText(QString(3000, u'я'));
    keeper.flush();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    ASSERT_EQ(problems.size(), 1);
    // The writer's message, with the system's reason after it.
    EXPECT_EQ(problems[0].toStdString(), "Stream write error. File too large");
    QFile after(draft);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
}

// With an event loop the draft is written on a thread of its own about a
// second after a change, while the questionnaire goes on changing; a keeper
// that goes while it writes a draft of many rows (the window closing) waits
// for the writing and lets go of the draft's lock, the draft whole or absent.
TEST_F(DraftKeeperTest, DraftsAreWrittenAsideWhileTheQuestionnaireChanges)
{
    int argc = 1;
    char name[] = "model_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const auto waitFor = [](const std::function<bool()> &done) {
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
    };
    const auto draftBytes = [](const QString &folder) {
        for (const StoredCopy &copy : DraftStore(folder).list(false)) {
            QFile file(copy.path);
            if (file.open(QIODevice::ReadOnly))
                return file.readAll();
        }
        return QByteArray();
    };

    Questionnaire typed;
    auto aside = std::make_unique<DraftKeeper>(typed);
    aside->setStore(std::make_unique<DraftStore>(draftsFolder()));
    aside->setOnProblem([this](const QString &why) { problems.append(why); });
    typed.field("lbedSurname").setText(u"Иванов"_qs);
    waitFor([&] { return draftBytes(draftsFolder()) == typed.saveBytes(); });
    // Typing goes on while drafts are due: the last draft holds it all.
    for (const QString &more : {u"Иванова"_qs, u"Иванова-Петрова"_qs}) {
        typed.field("lbedSurname").setText(more);
        QCoreApplication::processEvents();
    }
    waitFor([&] { return draftBytes(draftsFolder()) == typed.saveBytes(); });
    EXPECT_TRUE(aside->modified());
    EXPECT_FALSE(aside->unkept());
    EXPECT_TRUE(isCopyId(aside->draftId()));
    aside.reset();
    EXPECT_TRUE(DraftStore(draftsFolder()).claim(DraftStore(draftsFolder()).list()[0].id))
        << "a keeper that goes lets go of its draft";

    const QString many = state.filePath(u"many"_qs);
    Questionnaire big;
    Field &friends = big.field("lvFriends");
    for (int row = 0; row < 200'000; ++row) {
        friends.appendRow(QByteArray::number(row));
        friends.appendSubItem("friend");
    }
    auto closing = std::make_unique<DraftKeeper>(big);
    closing->setStore(std::make_unique<DraftStore>(many));
    big.field("lbedSurname").setText(u"Сидоров"_qs);
    const QByteArray taken = big.saveBytes();
    // The lock is taken as the writing begins, before the draft is written.
    waitFor([&] { return !QDir(many).entryList({u"*.lock"_qs}, QDir::Files).isEmpty(); });
    // The questionnaire changes under the writing, its text and its rows.
    big.field("lbedName").setText(u"Пётр"_qs);
    friends.setRowCaption(0, "first");
    friends.appendRow("last");
    friends.deleteRow(1);
    closing.reset();
    const std::vector<StoredCopy> left = DraftStore(many).list();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(left[0].held);
    EXPECT_TRUE(left[0].readable());
    EXPECT_TRUE(draftBytes(many) == taken) << "the draft is the questionnaire as it was taken";
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
