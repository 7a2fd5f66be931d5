// The hostile file table through the window's Open: a refused file shows its
// error box and leaves the questionnaire on screen, the page and the current
// file name as they were; an accepted one is shown as the questionnaire
// itself loads it.

#include "gui/list_view.h"
#include "model/draft_keeper.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/hostile_files.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace anketer::testing {
namespace {

// What the window shows of a filled-in questionnaire: a value of every kind
// in the widgets, an entry editor, a list row, the page and the file name.
struct OnScreen {
    QByteArray saved;
    QString surname;
    QString childName;
    int familyStatus = -2;
    bool armyEnabled = false;
    int friendRows = -1;
    QString firstFriend;
    int page = -1;
    QString fileName;

    bool operator==(const OnScreen &) const = default;
};

std::ostream &operator<<(std::ostream &out, const OnScreen &s)
{
    return out << "surname [" << str(s.surname) << "] child [" << str(s.childName) << "] status "
               << s.familyStatus << " army " << s.armyEnabled << " friends " << s.friendRows << " ["
               << str(s.firstFriend) << "] page " << s.page << " file [" << str(s.fileName)
               << "] saved " << s.saved.size() << " bytes";
}

class HostileOpenTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    void fillIn()
    {
        Questionnaire &q = window->questionnaire();
        q.field("lbedSurname").setText(QStringLiteral("Сидоров"));
        q.field("chbxArmy").setChecked(true);
        q.field("lbedArmy").setText(QStringLiteral("1990"));
        q.field("cbxFamilyStatus").setItemIndex(2);
        q.field("lvFriends").appendRow("Друг");
        q.field("lvFriends").appendSubItem("01.01.1960");
        q.field("lbedChildName").setText(QStringLiteral("не из файла"));
        window->saveDialog().setFileName(folder.filePath(QStringLiteral("текущая.sha")));
        showPage(6);
    }

    OnScreen onScreen()
    {
        OnScreen s;
        s.saved = window->questionnaire().saveBytes();
        s.surname = get<QLineEdit>("lbedSurname")->text();
        s.childName = get<QLineEdit>("lbedChildName")->text();
        s.familyStatus = get<QComboBox>("cbxFamilyStatus")->currentIndex();
        s.armyEnabled = get("lbedArmy")->isEnabled();
        const QAbstractItemModel *friends = get<ReportListView>("lvFriends")->model();
        s.friendRows = friends->rowCount();
        if (s.friendRows > 0)
            s.firstFriend = friends->index(0, 0).data().toString();
        s.page = window->activePageIndex();
        s.fileName = window->currentFileName();
        return s;
    }

    QString write(const QByteArray &bytes)
    {
        const QString path = folder.filePath(QStringLiteral("чужая.sha"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    // Open through the menu, the dialog answered with path.
    void open(const QString &path)
    {
        dialogs.errors.clear();
        dialogs.files = {path};
        get<QAction>("miOpen")->trigger();
    }

    QTemporaryDir folder;
};

class HostileFileThroughOpen : public HostileOpenTest,
                               public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileFileThroughOpen, GivesItsOutcomeOnScreen)
{
    const HostileFile &file = GetParam();
    fillIn();
    const OnScreen before = onScreen();
    const QString path = write(file.bytes);

    open(path);

    if (!file.error.isEmpty()) {
        EXPECT_EQ(dialogs.errors, QStringList{file.error + u" | "_qs + applicationTitle()});
        EXPECT_EQ(onScreen(), before);
        return;
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    // What the window shows is what the questionnaire alone makes of the file.
    Questionnaire expected;
    expected.openBytes(file.bytes);
    const OnScreen after = onScreen();
    EXPECT_EQ(after.saved, expected.saveBytes());
    EXPECT_EQ(after.surname, expected.field("lbedSurname").text());
    EXPECT_EQ(after.familyStatus, expected.field("cbxFamilyStatus").itemIndex());
    EXPECT_EQ(after.childName, QString()) << "Open resets the entry editors";
    EXPECT_EQ(after.friendRows, expected.field("lvFriends").rowCount());
    EXPECT_EQ(after.page, 0);
    EXPECT_EQ(after.fileName, path);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFileThroughOpen, ::testing::ValuesIn(hostileFiles()),
                         hostileFileTestName<::testing::TestParamInfo<HostileFile>>);

// A million sound rows and a damaged end: the file is refused as a whole and
// the list on screen keeps its row; without the damage all the rows show.
TEST_F(HostileOpenTest, MillionGoodRecordsThenADamagedOneAreRefusedWhole)
{
    const QByteArray bytes = millionFriendRows();
    fillIn();
    const OnScreen before = onScreen();
    open(write(bytes + damagedFriendRow()));
    EXPECT_EQ(dialogs.errors, QStringList{formatError(5) + u" | "_qs + applicationTitle()});
    EXPECT_EQ(onScreen(), before);

    const QString sound = write(bytes);
    open(sound);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    const OnScreen after = onScreen();
    EXPECT_EQ(after.friendRows, 1'000'000);
    EXPECT_EQ(after.firstFriend, u"row"_qs);
    EXPECT_EQ(after.fileName, sound);
}

// Open under a memory limit that holds the file but not the questionnaire it
// makes: an error box, and everything on screen stays as it was, so that the
// next Save cannot write a half-loaded questionnaire over the current file.
TEST_F(HostileOpenTest, RunningOutOfMemoryHalfWayChangesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a memory limit does not work under the address sanitizer";
#else
    const QByteArray bytes = millionLongFriendRows();
    fillIn();
    const QString path = write(bytes);
    EXPECT_EXIT(
        {
            const OnScreen before = onScreen();
            long pages = 0;
            if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%ld", &pages) != 1)
                    pages = 0;
                std::fclose(statm);
            }
            rlimit saved{};
            ::getrlimit(RLIMIT_AS, &saved);
            rlimit tight = saved;
            tight.rlim_cur =
                rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(bytes.size()) * 3 / 2;
            ::setrlimit(RLIMIT_AS, &tight);
            open(path);
            ::setrlimit(RLIMIT_AS, &saved);
            EXPECT_EQ(dialogs.errors.size(), 1) << str(dialogs.errors.join(u'\n'));
            // The file was read; building the questionnaire from it failed.
            EXPECT_FALSE(dialogs.errors.value(0).contains(u"too large"_qs));
            EXPECT_EQ(onScreen(), before);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

// Open of a large file over one's own under memory limits from one that
// barely holds the file to one that holds everything: whichever step runs
// out of memory, the questionnaire, its file name and its baseline are
// replaced together or not at all, so the next Save can never write the
// large file's content under the name of one's own.
TEST_F(HostileOpenTest, UnderAnyMemoryLimitOpenReplacesContentNameAndBaselineTogether)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a memory limit does not work under the address sanitizer";
#else
    fillIn();
    const QString own = folder.filePath(QStringLiteral("своя.sha"));
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(window->questionnaire().saveBytes());
    }
    open(own);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    const OnScreen before = onScreen();
    const QByteArray bytes = millionLongFriendRows();
    const QString large = write(bytes);
    EXPECT_EXIT(
        {
            bool refused = false;
            bool opened = false;
            for (int halves = 2; halves <= 12; ++halves) {
                long pages = 0;
                if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
                    if (std::fscanf(statm, "%ld", &pages) != 1)
                        pages = 0;
                    std::fclose(statm);
                }
                rlimit saved{};
                ::getrlimit(RLIMIT_AS, &saved);
                rlimit tight = saved;
                tight.rlim_cur = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) +
                                 rlim_t(bytes.size()) * rlim_t(halves) / 2;
                ::setrlimit(RLIMIT_AS, &tight);
                open(large);
                ::setrlimit(RLIMIT_AS, &saved);
                if (!dialogs.errors.isEmpty()) {
                    refused = true;
                    EXPECT_EQ(onScreen(), before) << halves << " halves";
                    EXPECT_FALSE(window->drafts().modified()) << halves << " halves";
                    continue;
                }
                opened = true;
                EXPECT_EQ(window->currentFileName(), large) << halves << " halves";
                EXPECT_FALSE(window->drafts().modified()) << halves << " halves";
                open(own);
                ASSERT_EQ(onScreen(), before) << halves << " halves";
            }
            // The limits reach from refusing the file to opening it.
            EXPECT_TRUE(refused);
            EXPECT_TRUE(opened);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
} // namespace anketer::testing
