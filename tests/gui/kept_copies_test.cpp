// Drafts and earlier versions kept by the window in a temporary state folder:
// the status bar naming the file, a draft appearing soon after typing and
// going on Save, Exit leaving a draft without a question, the next window
// offering it and the restore window giving back every field and row, the
// version that Save keeps of the file it replaces, and a state folder that
// cannot be written.

#include "gui/announcement.h"
#include "gui/document_commands.h"
#include "gui/file_status.h"
#include "gui/restore_window.h"
#include "model/draft_keeper.h"
#include "model/draft_store.h"
#include "model/state_folder.h"
#include "model/state_folder_scan.h"
#include "model/version_store.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/half_written_save.h"
#include "tests/support/hostile_files.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/qtestspontaneevent.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace anketer::testing {
namespace {

// Gives empty bytes both for a file that cannot be opened and for one that is empty, so two
// missing files would compare equal; a test that relies on contents first checks that they are not
// empty or that the file is there.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class KeptCopiesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window->keepCopiesIn(stateFolder());
    }
    QString stateFolder() const { return state.filePath(u"anketer"_qs); }
    QString drafts() const { return stateFolder() + u"/drafts"_qs; }
    QString versions() const { return stateFolder() + u"/versions"_qs; }
    QStringList draftFiles() const { return QDir(drafts()).entryList({u"*.sha"_qs}, QDir::Files); }
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    void type(const char *name, const QString &text)
    {
        showPage(0);
        auto *edit = get<QLineEdit>(name);
        edit->setFocus();
        typeText(edit, text);
    }
    QString fileStatus() const { return window->findChild<FileStatus *>()->text(); }
    QString message() const { return window->component<QStatusBar>("sbInfo")->currentMessage(); }
    // A window started anew on the same state folder, as the next start,
    // once the scan of the folder that its first paint starts has told what
    // it found.
    void restart()
    {
        window->close();
        window.reset();
        window = std::make_unique<MainWindow>(dialogs);
        window->keepCopiesIn(stateFolder());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        waitForTheScan();
    }
    void waitForTheScan()
    {
        for (;;) {
            const auto *scan = window->findChild<StateFolderScan *>();
            if (scan && scan->finished())
                return;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    // A copy of the program's own in folder, as the stores write them, of a
    // questionnaire of surname, kept when (its name and its file's time).
    QString putCopy(const QString &folder, const QString &surname, const QDateTime &when,
                    const QString &file = QString())
    {
        Questionnaire questionnaire;
        questionnaire.field("lbedSurname").setText(surname);
        // An id of that time, as a copy kept then has (a version is dated by it).
        static int made = 0;
        const QString id = when.toString(u"yyyyMMdd'T'HHmmsszzz"_qs) + u'-' +
                           QString::number(0x10000000 + ++made, 16);
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile companion(QDir(folder).filePath(id + u".file"_qs));
        EXPECT_TRUE(companion.open(QIODevice::WriteOnly));
        companion.write(file.toUtf8());
        QFile copy(QDir(folder).filePath(id + u".sha"_qs));
        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(questionnaire.saveBytes());
        copy.flush();
        EXPECT_TRUE(copy.setFileTime(when, QFileDevice::FileModificationTime));
        return id;
    }
    RestoreWindow *openRestoreWindow()
    {
        window->findChild<QAction *>(u"miRestore"_qs)->trigger();
        auto *restoring = window->findChild<RestoreWindow *>();
        EXPECT_NE(restoring, nullptr);
        return restoring;
    }
    static QStringList rows(const RestoreWindow &restoring)
    {
        QStringList texts;
        const auto *list = restoring.findChild<QTreeWidget *>(u"tvCopies"_qs);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = list->topLevelItem(row);
            texts.append(item->text(1) + u" | "_qs + item->text(2) + u" | "_qs + item->text(3));
        }
        return texts;
    }

    // gtest makes a new fixture for each test, so both folders start empty and are removed with
    // it.
    QTemporaryDir state;
    QTemporaryDir folder;
};

TEST_F(KeptCopiesTest, TheStateFolderIsReadAndPrunedOnlyOnceTheWindowIsPainted)
{
    const QDateTime now = QDateTime::currentDateTime();
    // A working day's state and more: 25 unsaved drafts, a version of a year
    // ago and one of today.
    for (int i = 0; i < 25; ++i)
        putCopy(drafts(), u"Черновик%1"_qs.arg(i), now.addSecs(-3600 + i));
    putCopy(versions(), u"Давний"_qs, now.addDays(-365), u"/home/a/old.sha"_qs);
    putCopy(versions(), u"Нынешний"_qs, now.addSecs(-60), u"/home/a/new.sha"_qs);
    const QStringList before = QDir(drafts()).entryList(QDir::Files, QDir::Name) +
                               QDir(versions()).entryList(QDir::Files, QDir::Name);

    window->close();
    window.reset();
    window = std::make_unique<MainWindow>(dialogs);
    window->keepCopiesIn(stateFolder());
    QCoreApplication::processEvents();
    // Before the window is painted nothing is scanned, pruned or locked.
    EXPECT_EQ(window->findChild<StateFolderScan *>(), nullptr);
    EXPECT_TRUE(message().isEmpty()) << str(message());
    EXPECT_EQ(QDir(drafts()).entryList(QDir::Files, QDir::Name) +
                  QDir(versions()).entryList(QDir::Files, QDir::Name),
              before);

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    waitForTheScan();
    EXPECT_EQ(str(message()), "Есть несохранённая анкета: Черновик24, " +
                                  str(now.addSecs(-3600 + 24).toString(u"dd.MM.yyyy HH:mm"_qs)) +
                                  " (и ещё 19) — Файл → Восстановить");
    // The 20 newest drafts are left, and the version of today.
    EXPECT_EQ(draftFiles().size(), 20);
    const std::vector<StoredCopy> left = window->versions()->list();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(str(left[0].traveller), "Нынешний");
    EXPECT_TRUE(QDir(drafts()).entryList({u"*.lock"_qs}, QDir::Files).isEmpty());
}

TEST_F(KeptCopiesTest, TheStatusBarNamesTheFileAndMarksUnsavedChanges)
{
    EXPECT_EQ(str(fileStatus()), "Файла ещё нет");
    EXPECT_TRUE(message().isEmpty());
    type("lbedSurname", u"Иванов"_qs);
    EXPECT_EQ(str(fileStatus()), "Файла ещё нет (изменения не сохранены)");
    // The answer to the file dialog has to be queued before the keys that open it.
    dialogs.files = {path("ivanov.sha")};
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(str(fileStatus()), "Файл: ivanov.sha");
    // New keeps the file name for the next Save: the status bar says so.
    dialogs.answers = {true};
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(str(fileStatus()), "Файл: ivanov.sha");
    // New alone left the name unmarked; the first typing after it brings the mark back.
    type("lbedSurname", u"Петров"_qs);
    EXPECT_EQ(str(fileStatus()), "Файл: ivanov.sha (изменения не сохранены)");
}

TEST_F(KeptCopiesTest, ADraftAppearsSoonAfterTypingAndGoesOnSave)
{
    type("lbedSurname", u"Иванов"_qs);
    // Polls for up to five seconds instead of sleeping for a fixed time, so the test goes on as
    // soon as the draft is there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return draftFiles().size() == 1; }, 5000));
    // value(0) gives an empty string if the wait above failed, where at(0) would stop the whole
    // run.
    const QString draft = QDir(drafts()).filePath(draftFiles().value(0));
    EXPECT_EQ(readAll(draft), window->questionnaire().saveBytes());
    // Typing on is written on within about a second too.
    type("lbedName", u"Иван"_qs);
    // Waits for the contents this time, because the number of drafts is already one and would not
    // show a rewrite.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return readAll(draft) == window->questionnaire().saveBytes(); }, 5000));
    dialogs.files = {path("ivanov.sha")};
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(draftFiles().isEmpty());
    // Longer than the second or so a draft takes to appear: a timer left running by the typing
    // would have brought the draft back by now.
    QTest::qWait(1500);
    EXPECT_TRUE(draftFiles().isEmpty()) << "a saved questionnaire needs no draft";
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(KeptCopiesTest, ExitLeavesADraftThatTheNextStartOffersAndRestoresWhole)
{
    type("lbedSurname", u"Иванов"_qs);
    type("lbedName", u"Иван"_qs);
    Questionnaire &q = window->questionnaire();
    q.field("lvChildren").appendRow("Anna");
    q.field("lvChildren").appendSubItem("01.02.2010");
    const QByteArray typed = q.saveBytes();
    // Exit at once, before the draft's timer: nothing asked, the draft written.
    window->findChild<QAction *>(u"miExit"_qs)->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    ASSERT_EQ(draftFiles().size(), 1);

    restart();
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(str(fileStatus()), "Файла ещё нет");
    EXPECT_TRUE(message().startsWith(u"Есть несохранённая анкета: Иванов Иван, "_qs))
        << str(message());
    EXPECT_TRUE(message().endsWith(u" — Файл → Восстановить"_qs)) << str(message());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    // Said aloud too, once the window has started.
    QCoreApplication::processEvents();
    ASSERT_NE(lastAnnouncement(), nullptr);
    EXPECT_EQ(str(lastAnnouncement()->text(QAccessible::Name)), str(message()));

    RestoreWindow *restoring = openRestoreWindow();
    ASSERT_NE(restoring, nullptr);
    EXPECT_EQ(rows(*restoring),
              QStringList{u"Иванов Иван | (файла нет) | Несохранённый черновик"_qs});
    QTest::mouseClick(restoring->findChild<QPushButton *>(u"btOpen"_qs), Qt::LeftButton);
    EXPECT_EQ(window->questionnaire().saveBytes(), typed);
    EXPECT_EQ(str(fileStatus()), "Файла ещё нет (изменения не сохранены)");
    EXPECT_EQ(str(get<QLineEdit>("lbedSurname")->text()), "Иванов");
    // The window goes on in that draft; another window cannot take it.
    EXPECT_TRUE(DraftStore(drafts()).unclaimed().empty());
    // Save asks for a name, and the draft goes.
    dialogs.files = {path("ivanov.sha")};
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readAll(path("ivanov.sha")), typed);
    EXPECT_TRUE(draftFiles().isEmpty());
}

// The window closes while the cursor is still in the date, so the typed text has to reach the
// questionnaire without the field being left first.
TEST_F(KeptCopiesTest, ADateTypedWhenTheWindowClosesIsInTheDraft)
{
    auto *edit = get("dtpDate")->findChild<QLineEdit *>();
    // The click near the left edge puts the cursor into the first part of the date. Day and month
    // are both 02, so either order of the two reads as 2 February 1992.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
    QTest::keyClicks(QApplication::focusWidget(), u"02.02.1992"_qs);
    window->close();
    // A store of the test's own on the same folder, so what is checked comes from the disk after
    // the window has closed.
    const std::vector<StoredCopy> left = DraftStore(drafts()).list();
    ASSERT_EQ(left.size(), 1u);
    Questionnaire loaded;
    loaded.openBytes(readAll(left[0].path));
    EXPECT_EQ(loaded.field("dtpDate").day(), QDate(1992, 2, 2));
}

TEST_F(KeptCopiesTest, NewThenSaveOverAnOpenedFileKeepsTheOldBytesAsAVersion)
{
    type("lbedSurname", u"Иванов"_qs);
    dialogs.files = {path("client.sha")};
    press(Qt::Key_S, Qt::ControlModifier);
    const QByteArray ivanov = readAll(path("client.sha"));
    ASSERT_FALSE(ivanov.isEmpty());

    dialogs.answers = {true};
    press(Qt::Key_N, Qt::ControlModifier);
    type("lbedSurname", u"Петров"_qs);
    press(Qt::Key_S, Qt::ControlModifier); // over Иванов's file, as before
    EXPECT_NE(readAll(path("client.sha")), ivanov);

    RestoreWindow *restoring = openRestoreWindow();
    ASSERT_NE(restoring, nullptr);
    // The time shown is when the version was set aside; its content was saved before.
    const QString setAside = window->versions()->list(false).at(0).time.toString(u"HH:mm"_qs);
    EXPECT_EQ(rows(*restoring),
              QStringList{u"Иванов | "_qs + QDir::toNativeSeparators(path("client.sha")) +
                          u" | Прежняя версия: сохранено раньше, до "_qs + setAside});
    QTest::mouseClick(restoring->findChild<QPushButton *>(u"btOpen"_qs), Qt::LeftButton);
    EXPECT_EQ(window->questionnaire().saveBytes(), ivanov);
    // An earlier version has no file name: Save asks, and writes it back whole.
    EXPECT_EQ(str(fileStatus()), "Файла ещё нет (изменения не сохранены)");
    dialogs.files = {path("ivanov-again.sha")};
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readAll(path("ivanov-again.sha")), ivanov);
    // Saving the same bytes again keeps no second copy of them.
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(window->versions()->list(false).size(), 1u);
}

// A save in place of the opened file was cut short after it was opened
// here, leaving half-written bytes: the next Save puts the old bytes back
// before it keeps them as the earlier version, and says so.
TEST_F(KeptCopiesTest, SaveAfterASaveCutShortKeepsTheRealOldContent)
{
    type("lbedSurname", u"Иванов"_qs);
    dialogs.files = {path("client.sha")};
    press(Qt::Key_S, Qt::ControlModifier);
    const QByteArray ivanov = readAll(path("client.sha"));
    QByteArray writing = ivanov;
    writing.replace(0, 12, "half-written");
    ASSERT_NO_FATAL_FAILURE(leaveOldBytesAside(path("client.sha"), ivanov, writing));
    {
        QFile file(path("client.sha"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.write("half-written"));
    }
    type("lbedName", u"Иван"_qs);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    EXPECT_TRUE(message().startsWith(u"Сохранение файла"_qs)) << str(message());
    EXPECT_EQ(readAll(path("client.sha")), window->questionnaire().saveBytes());
    const std::vector<StoredCopy> kept = window->versions()->list();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readAll(kept[0].path), ivanov);
}

// What each copy is, which says why Открыть and Удалить are off, is read
// whole however long the file's name; the name gives way.
TEST_F(KeptCopiesTest, TheRestoreListShowsWhatEachCopyIsInFull)
{
    const QString deep = folder.filePath(u"Клиенты агентства/2027/январь/Шенген/Италия"_qs);
    ASSERT_TRUE(QDir().mkpath(deep));
    type("lbedSurname", u"Константинопольская-Преображенская"_qs);
    dialogs.files = {deep + u"/Константинопольская-Преображенская Анастасия.sha"_qs};
    press(Qt::Key_S, Qt::ControlModifier);
    type("lbedName", u"Анастасия"_qs);
    press(Qt::Key_S, Qt::ControlModifier); // the first bytes become a version
    type("lbedPatronymic", u"Александровна"_qs);
    window->drafts().flush(); // the draft of the window on screen

    RestoreWindow *restoring = openRestoreWindow();
    ASSERT_NE(restoring, nullptr);
    restoring->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(restoring));
    const auto *list = restoring->findChild<QTreeWidget *>(u"tvCopies"_qs);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        SCOPED_TRACE(str(item->text(3)));
        for (const int column : {0, 3})
            EXPECT_GE(list->columnWidth(column), metrics.horizontalAdvance(item->text(column)));
        // The whole of the list is in view: nothing runs past its right edge.
        EXPECT_LE(list->header()->length(), list->viewport()->width());
    }
    EXPECT_TRUE(list->topLevelItem(0)->text(3).endsWith(u"(на экране)"_qs));
    EXPECT_TRUE(restoring->screen()->availableGeometry().contains(restoring->geometry()));
}

TEST_F(KeptCopiesTest, ADraftOrVersionIsDeletedFromTheListAfterAQuestion)
{
    type("lbedSurname", u"Иванов"_qs);
    window->drafts().flush();
    dialogs.answers = {true};
    press(Qt::Key_N, Qt::ControlModifier); // Иванов's draft stays for restoring
    ASSERT_EQ(draftFiles().size(), 1);
    RestoreWindow *restoring = openRestoreWindow();
    ASSERT_NE(restoring, nullptr);
    ASSERT_EQ(restoring->copies().size(), 1u);
    dialogs.answers = {false};
    QTest::mouseClick(restoring->findChild<QPushButton *>(u"btDelete"_qs), Qt::LeftButton);
    EXPECT_EQ(draftFiles().size(), 1);
    // The question names the copy it would delete, for a screen reader.
    EXPECT_TRUE(dialogs.abouts.value(0).contains(u"Иванов"_qs)) << str(dialogs.abouts.value(0));
    dialogs.answers = {true};
    QTest::mouseClick(restoring->findChild<QPushButton *>(u"btDelete"_qs), Qt::LeftButton);
    EXPECT_TRUE(draftFiles().isEmpty());
    EXPECT_TRUE(restoring->copies().empty());
    EXPECT_TRUE(QDir(drafts()).entryList(QDir::Files).isEmpty()) << "no lock or name left";
}

TEST_F(KeptCopiesTest, DeleteAllClearsEverythingListedButADraftAnotherWindowKeeps)
{
    const QDateTime now = QDateTime::currentDateTime();
    putCopy(drafts(), u"Свободный"_qs, now.addSecs(-30));
    const QString held = putCopy(drafts(), u"Чужой"_qs, now.addSecs(-20));
    putCopy(versions(), u"Прежний"_qs, now.addSecs(-10), path("a.sha"));
    ASSERT_TRUE(QDir().mkpath(versions()));
    QFile foreign(versions() + u"/photo.jpg"_qs);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    // Another window keeps one of the drafts.
    const std::unique_ptr<QLockFile> lock = DraftStore(drafts()).claim(held);
    ASSERT_TRUE(lock);

    RestoreWindow *restoring = openRestoreWindow();
    ASSERT_NE(restoring, nullptr);
    ASSERT_EQ(restoring->copies().size(), 4u);
    auto *deleteAll = restoring->findChild<QPushButton *>(u"btDeleteAll"_qs);
    ASSERT_NE(deleteAll, nullptr);
    EXPECT_EQ(str(deleteAll->text()), "Удалить &все");
    dialogs.answers = {false};
    QTest::mouseClick(deleteAll, Qt::LeftButton);
    EXPECT_EQ(restoring->copies().size(), 4u);
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions.value(0).contains(u"Удалить все копии анкет из списка?"_qs))
        << str(dialogs.questions.value(0));

    dialogs.answers = {true};
    QTest::mouseClick(deleteAll, Qt::LeftButton);
    EXPECT_EQ(rows(*restoring),
              QStringList{u"Чужой | (файла нет) | Несохранённый черновик другого окна"_qs});
    EXPECT_EQ(draftFiles(), QStringList{held + u".sha"_qs});
    EXPECT_TRUE(QDir(versions()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(deleteAll->isEnabled()) << "nothing left that may go";
}

TEST_F(KeptCopiesTest, AForeignFileIsListedAsUnreadableAndLeftAlone)
{
    // The versions folder is made by hand because no version has been kept yet.
    ASSERT_TRUE(QDir().mkpath(versions()));
    const QString foreign = versions() + u"/photo.jpg"_qs;
    {
        // The inner block closes the file, so its bytes are on the disk before the next window
        // looks.
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xff\xd8\xff");
    }
    restart();
    RestoreWindow *restoring = openRestoreWindow();
    ASSERT_NE(restoring, nullptr);
    ASSERT_EQ(restoring->copies().size(), 1u);
    EXPECT_TRUE(rows(*restoring).value(0).contains(u"Не читается"_qs))
        << str(rows(*restoring).value(0));
    EXPECT_FALSE(restoring->findChild<QPushButton *>(u"btOpen"_qs)->isEnabled());
    // Called directly to get past the disabled button: choosing an unreadable copy must do nothing
    // and raise no error.
    restoring->openChosen();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    restoring->close();
    // Saving over and over prunes versions but never this file.
    type("lbedSurname", u"А"_qs);
    dialogs.files = {path("a.sha")};
    // The first Save makes a.sha and the other 24 each replace different bytes, which gives 24
    // versions, pruned to 20. The number in lbedName changes every round because equal bytes would
    // keep no version.
    for (int i = 0; i < 25; ++i) {
        field("lbedName").setText(QString::number(i));
        press(Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_EQ(window->versions()->list(false).size(), 21u); // 20 of a.sha and the foreign file
}

// A questionnaire over the versions' 200 MB gets no version, and the status
// bar says so; the save itself goes on.
TEST_F(KeptCopiesTest, AFileOverTheVersionsLimitIsSavedAndTheStatusBarSaysSo)
{
    const QByteArray large = millionLongFriendRows();
    ASSERT_GT(large.size(), 200 * 1024 * 1024);
    const QString file = path("large.sha");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(large), large.size());
    }
    dialogs.files = {file};
    window->findChild<QAction *>(u"miOpen"_qs)->trigger();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    type("lbedSurname", u"Иванов"_qs);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    EXPECT_EQ(str(message()), "Прежняя версия файла не сохранена: файл больше 200 МБ");
    EXPECT_TRUE(window->versions()->list(false).empty());
    EXPECT_EQ(QFileInfo(file).size(), window->questionnaire().saveBytes().size());
}

TEST_F(KeptCopiesTest, AStateFolderThatCannotBeWrittenIsToldOnceAndSavingGoesOn)
{
    // A file where the folder should be: no user can make the folder there.
    QFile blocker(stateFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    type("lbedSurname", u"Иванов"_qs);
    window->drafts().flush();
    EXPECT_TRUE(message().startsWith(u"Черновик анкеты не сохраняется: "_qs)) << str(message());
    QCoreApplication::processEvents();
    ASSERT_NE(lastAnnouncement(), nullptr);
    EXPECT_EQ(str(lastAnnouncement()->text(QAccessible::Name)), str(message())) << "said aloud";
    const QAccessible::Id told = QAccessible::uniqueId(lastAnnouncement());
    window->component<QStatusBar>("sbInfo")->clearMessage();
    type("lbedName", u"Иван"_qs);
    window->drafts().flush();
    EXPECT_TRUE(message().isEmpty()) << "told once: " << str(message());
    QCoreApplication::processEvents();
    EXPECT_EQ(QAccessible::uniqueId(lastAnnouncement()), told) << "said once";

    dialogs.files = {path("ivanov.sha")};
    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_S, Qt::ControlModifier);
    field("lbedName").setText(u"Пётр"_qs);
    press(Qt::Key_S, Qt::ControlModifier); // a version cannot be kept either
    EXPECT_TRUE(message().startsWith(u"Прежняя версия файла не сохранена: "_qs)) << str(message());
    EXPECT_EQ(readAll(path("ivanov.sha")), window->questionnaire().saveBytes());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
}

// A state folder that other users could reach into is not used: the window
// keeps its copies in a private folder of the user's own under TMPDIR and
// says so once, at the start, with the reason.
TEST_F(KeptCopiesTest, ALooseStateFolderIsNotUsedAndTheWindowSaysWhereCopiesGo)
{
    const QString temporary = folder.filePath(u"tmp"_qs);
    ASSERT_TRUE(QDir().mkdir(temporary));
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    ASSERT_EQ(::chmod(QFile::encodeName(state.path()).constData(), 0777), 0);
    restart();
    const QString fallback = temporary + u"/anketer-"_qs + QString::number(::geteuid());
    EXPECT_EQ(str(message()),
              str(QStringLiteral("Черновики и прежние версии сохраняются в папке \"%1\": Cannot "
                                 "create file \"%2\". Other users may write to the folder \"%3\"")
                      .arg(fallback, stateFolder(), state.path())));
    type("lbedSurname", u"Иванов"_qs);
    window->drafts().flush();
    EXPECT_EQ(QDir(fallback + u"/drafts"_qs).entryList({u"*.sha"_qs}, QDir::Files).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(drafts()));
    window.reset();
    ::chmod(QFile::encodeName(state.path()).constData(), 0700);
    qputenv("TMPDIR", previous);
    if (previous.isNull())
        qunsetenv("TMPDIR");
}

// The start-up line about a waiting draft is taken back once no draft waits,
// and stays while one still does.
TEST_F(KeptCopiesTest, TheLineAboutAWaitingDraftGoesWhenNoDraftWaits)
{
    Questionnaire other;
    other.field("lbedSurname").setText(u"Иванов"_qs);
    const QByteArray waitingBytes = other.saveBytes();
    other.field("lbedSurname").setText(u"Петров"_qs);
    const QString file = path("petrov.sha");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(other.saveBytes());
    written.close();

    std::unique_ptr<MainWindow> elsewhere;
    const struct {
        const char *what;
        std::function<void()> act;
        bool stillWaits;
    } cases[] = {
        {"restored here",
         [&] {
             RestoreWindow *restoring = openRestoreWindow();
             QTest::mouseClick(restoring->findChild<QPushButton *>(u"btOpen"_qs),
                               Qt::LeftButton);
         },
         false},
        {"deleted in the restore window",
         [&] {
             RestoreWindow *restoring = openRestoreWindow();
             dialogs.answers = {true};
             QTest::mouseClick(restoring->findChild<QPushButton *>(u"btDelete"_qs),
                               Qt::LeftButton);
             restoring->reject();
         },
         false},
        {"taken by another window, then Save",
         [&] {
             elsewhere = std::make_unique<MainWindow>(dialogs);
             elsewhere->keepCopiesIn(stateFolder());
             elsewhere->guarded(
                 [&] { elsewhere->restoreCopy(DraftStore(drafts()).unclaimed().at(0)); });
             type("lbedSurname", u"Сидоров"_qs);
             dialogs.files = {path("sidorov.sha")};
             press(Qt::Key_S, Qt::ControlModifier);
         },
         false},
        {"removed elsewhere, then Open",
         [&] {
             DraftStore(drafts()).remove(u"20270105T034500000-0a1b2c3d"_qs);
             dialogs.files = {file};
             press(Qt::Key_O, Qt::ControlModifier);
         },
         false},
        {"Open while it still waits",
         [&] {
             dialogs.files = {file};
             press(Qt::Key_O, Qt::ControlModifier);
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DraftStore(drafts()).write(u"20270105T034500000-0a1b2c3d"_qs, waitingBytes, QString());
        restart();
        ASSERT_TRUE(message().startsWith(u"Есть несохранённая анкета: Иванов, "_qs))
            << str(message());
        c.act();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
        EXPECT_EQ(message().startsWith(u"Есть несохранённая анкета: "_qs), c.stillWaits)
            << str(message());
        // Nothing left for the next case.
        elsewhere.reset();
        window->close();
        window.reset();
        ASSERT_TRUE(QDir(drafts()).removeRecursively());
        window = std::make_unique<MainWindow>(dialogs);
    }
}

TEST_F(KeptCopiesTest, TwoWindowsNeverTakeEachOthersDrafts)
{
    type("lbedSurname", u"Иванов"_qs);
    window->drafts().flush();
    MainWindow second(dialogs);
    second.keepCopiesIn(stateFolder());
    // The only draft belongs to the first window, which is still open, so the second has nothing
    // to offer.
    EXPECT_TRUE(second.component<QStatusBar>("sbInfo")->currentMessage().isEmpty());
    StoredCopy held = DraftStore(drafts()).list().at(0);
    // list() includes drafts held by a window, unlike unclaimed(); that is how the test gets hold
    // of one to try.
    EXPECT_TRUE(held.held);
    // The refusal raised while restoring ends up in dialogs.errors, where the next line counts it.
    second.guarded([&] { second.restoreCopy(held); });
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(second.questionnaire().field("lbedSurname").text(), QString());
}

// When no draft can hold what is typed, Exit and the close box ask before it
// is thrown away, and No keeps the window; a close from a signal or the end
// of the session asks nothing (the draft was tried).
TEST_F(KeptCopiesTest, ExitAndTheCloseBoxAskOnlyWhenNoDraftCanHoldTheTyping)
{
    const QString question =
        u"Изменения в анкете не сохранены, и черновик сохранить нельзя. Выйти без них? | "_qs +
        applicationTitle();
    const auto exitCommand = [this] {
        window->findChild<QAction *>(u"miExit"_qs)->trigger();
        return !window->isVisible();
    };
    const auto closeBox = [this] {
        // As the window system delivers it: sendEvent would make it not spontaneous.
        QCloseEvent event;
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(window.get(), &event);
        return event.isAccepted();
    };
    const struct {
        const char *what;
        std::function<bool()> close;
    } ways[] = {{"Exit", exitCommand}, {"the close box", closeBox}};
    for (const auto &way : ways) {
        restart();
        type("lbedSurname", u"Иванов"_qs);
        // Drafts can be kept: nothing is asked.
        dialogs.questions.clear();
        EXPECT_TRUE(window->documents().mayClose()) << way.what;
        EXPECT_TRUE(dialogs.questions.isEmpty()) << way.what;

        // A file where the folder should be: no user can make the folder there.
        QDir(stateFolder()).removeRecursively();
        QFile blocker(stateFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        type("lbedName", u"Иван"_qs);
        dialogs.answers = {false};
        EXPECT_FALSE(way.close()) << way.what;
        EXPECT_EQ(dialogs.questions, QStringList{question}) << way.what;
        EXPECT_TRUE(window->isVisible()) << way.what;
        EXPECT_EQ(window->questionnaire().field("lbedName").text(), u"Иван"_qs) << way.what;
        dialogs.answers = {true};
        EXPECT_TRUE(way.close()) << way.what;
        EXPECT_EQ(dialogs.questions.size(), 2) << way.what;
        window->show();
        // A signal closes the window without a question.
        window->close();
        EXPECT_FALSE(window->isVisible()) << way.what;
        EXPECT_EQ(dialogs.questions.size(), 2) << way.what;
        QFile::remove(stateFolder());
        dialogs.questions.clear();
    }
}

// A draft whose window is gone, in a folder that takes no new file (full):
// it is nobody's, so it is listed as a draft to open, not as another
// window's; it opens, and it can be deleted.
TEST_F(KeptCopiesTest, ADraftNoLockCanBeMadeForIsNoOtherWindowsAndOpensAndGoes)
{
    type("lbedSurname", u"Иванов"_qs);
    window->drafts().flush();
    const QByteArray typed = window->questionnaire().saveBytes();
    restart(); // the first window's draft is let go with its lock
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit full{};
            ::getrlimit(RLIMIT_FSIZE, &full);
            full.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &full);
            RestoreWindow *restoring = openRestoreWindow();
            EXPECT_EQ(rows(*restoring),
                      QStringList{u"Иванов | (файла нет) | Несохранённый черновик"_qs});
            auto *open = restoring->findChild<QPushButton *>(u"btOpen"_qs);
            EXPECT_TRUE(open->isEnabled());
            QTest::mouseClick(open, Qt::LeftButton);
            EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
            EXPECT_EQ(window->questionnaire().saveBytes(), typed);
            // It stays where it was, and it can be deleted.
            restoring = openRestoreWindow();
            EXPECT_EQ(rows(*restoring),
                      QStringList{u"Иванов | (файла нет) | Несохранённый черновик"_qs});
            dialogs.answers = {true};
            QTest::mouseClick(restoring->findChild<QPushButton *>(u"btDelete"_qs), Qt::LeftButton);
            EXPECT_TRUE(draftFiles().isEmpty());
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A draft that another window holds: its row's buttons are off; and one
// that another window took after the list was shown stays on Удалить → Да.
TEST_F(KeptCopiesTest, ADraftAnotherWindowHoldsIsNeitherOpenedNorDeleted)
{
    type("lbedSurname", u"Иванов"_qs);
    window->drafts().flush();
    {
        MainWindow second(dialogs);
        second.keepCopiesIn(stateFolder());
        second.findChild<QAction *>(u"miRestore"_qs)->trigger();
        auto *restoring = second.findChild<RestoreWindow *>();
        ASSERT_NE(restoring, nullptr);
        EXPECT_EQ(rows(*restoring),
                  QStringList{u"Иванов | (файла нет) | Несохранённый черновик другого окна"_qs});
        EXPECT_FALSE(restoring->findChild<QPushButton *>(u"btOpen"_qs)->isEnabled());
        EXPECT_FALSE(restoring->findChild<QPushButton *>(u"btDelete"_qs)->isEnabled());
    }

    dialogs.answers = {true};
    press(Qt::Key_N, Qt::ControlModifier); // Иванов's draft is let go
    RestoreWindow *restoring = openRestoreWindow();
    ASSERT_NE(restoring, nullptr);
    ASSERT_EQ(restoring->copies().size(), 1u);
    EXPECT_FALSE(restoring->copies()[0].held);
    const std::unique_ptr<QLockFile> taken = DraftStore(drafts()).claim(restoring->copies()[0].id);
    ASSERT_NE(taken, nullptr);
    dialogs.answers = {true};
    QTest::mouseClick(restoring->findChild<QPushButton *>(u"btDelete"_qs), Qt::LeftButton);
    EXPECT_EQ(draftFiles().size(), 1);
}

} // namespace
} // namespace anketer::testing
