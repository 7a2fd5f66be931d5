// Start-up and the document commands through scripted dialogs: New with its
// question, Open all or nothing, Save and Save As with the current file name,
// failed saves that keep the old file, Exit, and the error box.

#include "gui/list_view.h"
#include "store/component_store.h"
#include "store/errors.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/half_written_save.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace anketer::testing {
namespace {

// A file that can't be opened reads as empty, the same as an empty file. Comparing the result with
// the questionnaire's saved bytes therefore fails when a save left no file behind.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT macros return from the enclosing function, which must be void for that, and they end
// only this helper: the calling test goes on unless it checks for the failure itself.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An existing file is emptied and refilled under the same name, not replaced by a new one. The
    // bytes reach the disk when the QFile closes at the end of the scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Holds an exclusive lock on a file, as another running copy of the program would.
class OtherCopyHolding {
public:
    // flock ties the lock to this one opening of the file, so a second open in the same process
    // conflicts with it just as one in another process would. Reading rights are enough for an
    // exclusive flock, and LOCK_NB makes a file that is already locked fail the test instead of
    // hanging it.
    explicit OtherCopyHolding(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the only descriptor drops the lock, so the lock lasts exactly as long as the
    // object's scope.
    ~OtherCopyHolding() { ::close(m_fd); }
    // A copy would close the same descriptor a second time, and the first of the two to go would
    // end the lock early.
    OtherCopyHolding(const OtherCopyHolding &) = delete;
    OtherCopyHolding &operator=(const OtherCopyHolding &) = delete;

private:
    int m_fd;
};

// Tests queue the replies first, file names in dialogs.files and yes or no in dialogs.answers,
// then run a command and read what it asked or reported from fileRequests, questions and errors.
class CommandsTest : public WindowTest {
protected:
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    void type(const char *name, const QString &text)
    {
        auto *edit = get<QLineEdit>(name);
        edit->setFocus();
        typeText(edit, text);
    }
    // A questionnaire file with a surname, made through the window's own Save.
    QString savedWithSurname(const char *fileName, const QString &surname)
    {
        // Leaves traces that the tests count on: one entry in dialogs.fileRequests, and the saved
        // file as the window's current file. Pass a name that ends in ".sha", because Save As adds
        // a missing extension and the returned path would then not be the file written.
        type("lbedSurname", surname);
        dialogs.files = {path(fileName)};
        window->saveQuestionnaireAs(nullptr);
        // The surname is emptied after the save, so a surname seen later must have come from
        // reading the file.
        field("lbedSurname").setText(QString());
        return path(fileName);
    }

    // googletest builds a new fixture for each test, so every test starts with an empty folder,
    // which is deleted with its contents when the fixture goes.
    QTemporaryDir folder;
};

TEST_F(CommandsTest, StartsWithAResetQuestionnaireOnPageOneWithoutAQuestion)
{
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(focusName(), "lbedSurname");
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(window->currentFileName().isEmpty());
    for (const char *picker : {"dtpDate", "dtpBirthday", "dtpVisaEnd", "dtpMotherDeathday"})
        EXPECT_EQ(get<QDateEdit>(picker)->date(), testToday()) << picker;
    // A reset does not treat all combo boxes alike: the family status gets a default entry, while
    // the country is left with nothing selected, index -1.
    EXPECT_EQ(str(get<QComboBox>("cbxFamilyStatus")->currentText()), "не замужем/не женат");
    EXPECT_EQ(get<QComboBox>("cbxCountry")->currentIndex(), -1);
    for (const char *dependent : {"lbedArmy", "dtpFatherDeathday", "dtpMotherDeathday"})
        EXPECT_FALSE(get(dependent)->isEnabled()) << dependent;
    for (const char *list : {"lvChildren", "lvBrothers", "lvFriends", "lvCountries"})
        EXPECT_EQ(get<ReportListView>(list)->model()->rowCount(), 0) << list;
}

TEST_F(CommandsTest, NewAnsweredNoChangesNothing)
{
    type("lbedSurname", u"Петров"_qs);
    // Gives the window a current file name without a save; no file of that name exists in the
    // folder.
    window->saveDialog().setFileName(path("kept.sha"));
    // A reset goes back to page 0, so starting from page 2 makes an unwanted one visible.
    showPage(2);
    dialogs.answers = {false};
    QTest::mouseClick(get("bbNew"), Qt::LeftButton);
    ASSERT_EQ(dialogs.questions.size(), 1);
    // The scripted dialogs record a question as its text, " | " and the box's title.
    EXPECT_EQ(str(dialogs.questions[0]),
              "Очистить анкету для занесения новых данных? | Новая анкета");
    EXPECT_EQ(str(get<QLineEdit>("lbedSurname")->text()), "Петров");
    EXPECT_EQ(window->activePageIndex(), 2);
    EXPECT_EQ(window->currentFileName(), path("kept.sha"));
}

TEST_F(CommandsTest, NewAnsweredYesResetsButKeepsTheFileNameForTheNextSave)
{
    const QString file = savedWithSurname("first.sha", u"Петров"_qs);
    type("lbedSurname", u"Сидоров"_qs);
    // lbedArmy is disabled in a fresh questionnaire, so the box is ticked first to give the reset
    // something to undo.
    field("chbxArmy").setChecked(true);
    showPage(5);
    get("lbedFatherName")->setFocus();
    dialogs.answers = {true};
    get<QAction>("miNew")->trigger();
    EXPECT_TRUE(get<QLineEdit>("lbedSurname")->text().isEmpty());
    EXPECT_FALSE(get("lbedArmy")->isEnabled());
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(focusName(), "lbedSurname");
    EXPECT_EQ(window->currentFileName(), file);

    window->saveQuestionnaire(nullptr);
    EXPECT_EQ(dialogs.fileRequests.size(), 1u); // only the first Save As asked
    // The file held the old surname until now, so equal bytes show that the Save after New really
    // overwrote it with the emptied questionnaire.
    EXPECT_EQ(readAll(file), window->questionnaire().saveBytes());
}

TEST_F(CommandsTest, SaveWithoutANameIsSaveAsAndCancellingWritesNothing)
{
    // An empty optional in the queue stands for a file dialog that the user cancels.
    dialogs.files = {std::nullopt};
    QTest::mouseClick(get("bbSave"), Qt::LeftButton);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(str(dialogs.fileRequests[0].dialog), "SaveDialog1");
    EXPECT_TRUE(window->currentFileName().isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    // A name typed without an extension gets ".sha".
    type("lbedName", u"Анна"_qs);
    dialogs.files = {path("anna")};
    window->saveQuestionnaire(nullptr);
    EXPECT_EQ(window->currentFileName(), path("anna.sha"));
    EXPECT_EQ(readAll(path("anna.sha")), window->questionnaire().saveBytes());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(CommandsTest, SaveAfterOpenWritesBackWithoutADialogAndSaveAsShowsTheName)
{
    const QString file = savedWithSurname("opened.sha", u"Петров"_qs);
    // Forgets the name that the helper's Save As set; otherwise the check after Open would pass
    // even if Open did not set it.
    window->saveDialog().setFileName(QString());
    dialogs.files = {file};
    QTest::mouseClick(get("bbOpen"), Qt::LeftButton);
    EXPECT_EQ(str(get<QLineEdit>("lbedSurname")->text()), "Петров");
    EXPECT_EQ(window->currentFileName(), file);

    type("lbedName", u"Иван"_qs);
    get<QAction>("miSave")->trigger();
    // The two requests are the helper's Save As and the Open; the Save in between added none.
    EXPECT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(readAll(file), window->questionnaire().saveBytes());

    dialogs.files = {std::nullopt};
    window->saveQuestionnaireAs(get<QAction>("miSaveAs"));
    ASSERT_EQ(dialogs.fileRequests.size(), 3u);
    EXPECT_EQ(dialogs.fileRequests[2].shownName, file);
    EXPECT_EQ(window->currentFileName(), file);
}

TEST_F(CommandsTest, OpenCancelledLeavesTheQuestionnaireUntouched)
{
    type("lbedSurname", u"Петров"_qs);
    dialogs.files = {std::nullopt};
    window->openQuestionnaire(get<QAction>("miOpen"));
    EXPECT_EQ(str(get<QLineEdit>("lbedSurname")->text()), "Петров");
    // Open replaces the questionnaire without asking about unsaved text, so no question is
    // recorded even though a surname was typed.
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(CommandsTest, AFileThatFailsLeavesEverythingAsItWasAndShowsTheError)
{
    const QString good = savedWithSurname("good.sha", u"Петров"_qs);
    QByteArray damagedHeader = readAll(good);
    // Only the first byte changes, and in a copy: QByteArray shares its data until it is written
    // to, so the good file's bytes are not affected.
    damagedHeader[0] = 'X';
    QByteArray cutShort = readAll(good);
    // Cutting at the end leaves the header whole, so this file gets past the format check and
    // fails as a short read instead.
    cutShort.chop(5);
    writeAll(path("header.sha"), damagedHeader);
    writeAll(path("short.sha"), cutShort);

    const struct {
        QString file;
        QString error;
    } cases[] = {
        // The box adds no full stop after ")", which comes before ".".
        {path("header.sha"), u"Ошибка в формате входного файла (доп. код #001)"_qs},
        {path("short.sha"), u"Stream read error."_qs},
        {path("missing.sha"),
         u"Cannot open file \""_qs + path("missing.sha") + u"\". No such file or directory."_qs},
    };
    window->saveDialog().setFileName(path("current.sha"));
    for (const auto &c : cases) {
        type("lbedName", u"Иван"_qs);
        showPage(3);
        // The whole questionnaire is compared as the bytes it would save, so a field that a failed
        // Open had already filled would show up, not only the name typed above.
        const QByteArray before = window->questionnaire().saveBytes();
        dialogs.errors.clear();
        dialogs.files = {c.file};
        // guarded turns the exception from Open into an error box; called directly, the exception
        // would leave the test body.
        window->guarded([this] { window->openQuestionnaire(get<QAction>("miOpen")); });
        ASSERT_EQ(dialogs.errors.size(), 1) << str(c.file);
        EXPECT_EQ(dialogs.errors[0], c.error + u" | "_qs + applicationTitle());
        EXPECT_EQ(window->questionnaire().saveBytes(), before) << str(c.file);
        EXPECT_EQ(window->activePageIndex(), 3);
        EXPECT_EQ(window->currentFileName(), path("current.sha"));
        // Empties the field so that the next round types into a blank one.
        field("lbedName").setText(QString());
    }
}

TEST_F(CommandsTest, AFailedSaveKeepsTheOldFileByteForByte)
{
    const QString file = savedWithSurname("kept.sha", u"Петров"_qs);
    const QByteArray old = readAll(file);
    type("lbedSurname", u"Сидоров"_qs);
    {
        // The inner block ends the lock before the checks below, so the later Save finds the file
        // free.
        const OtherCopyHolding lock(file);
        window->guarded([this] { window->saveQuestionnaire(get<QAction>("miSave")); });
    }
    ASSERT_EQ(dialogs.errors.size(), 1);
    // Only the start and the end of the message are checked; the system's reason for the refusal
    // stands between them.
    EXPECT_TRUE(dialogs.errors[0].startsWith(u"Cannot create file \""_qs + file + u"\". "_qs));
    EXPECT_TRUE(dialogs.errors[0].endsWith(u". | "_qs + applicationTitle()));
    EXPECT_EQ(readAll(file), old);
    EXPECT_EQ(window->currentFileName(), file);

    // Once the other copy lets go, the next Save tries the same name without a dialog.
    window->saveQuestionnaire(nullptr);
    // The single request is still the helper's Save As: neither the failed Save nor the one after
    // it opened a dialog.
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(readAll(file), window->questionnaire().saveBytes());
}

TEST_F(CommandsTest, ASaveAsThatFailsLeavesTheCurrentFileAsItWas)
{
    // The folder "gone" is not created, so the file can't be either, whatever rights the test runs
    // with.
    const QString gone = folder.filePath(QStringLiteral("gone/file.sha"));
    // The case without a file has to come first: New keeps the current file name, so after the
    // saved file's case the name would no longer be empty.
    const struct {
        const char *what;
        const char *current; // nullptr: no file yet
        const char *status;  // the status bar's file part after the failure
    } cases[] = {
        {"no file yet", nullptr, "Файла ещё нет (изменения не сохранены)"},
        {"a saved file", "current.sha", "Файл: current.sha (изменения не сохранены)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window->guarded([this] { window->newQuestionnaire(nullptr); });
        const QString current =
            c.current ? savedWithSurname(c.current, u"Петров"_qs) : QString();
        ASSERT_EQ(window->currentFileName(), current);
        type("lbedSurname", u"Сидоров"_qs);
        dialogs.errors.clear();
        // In the second case the helper has already added a request, so the list is cleared and
        // the counts below start at zero.
        dialogs.fileRequests.clear();

        dialogs.files = {gone};
        window->guarded([this] { window->saveQuestionnaireAs(nullptr); });
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_EQ(dialogs.errors[0], u"Cannot create file \""_qs + gone +
                                         u"\". No such file or directory. | "_qs +
                                         applicationTitle());
        EXPECT_FALSE(QFile::exists(gone));
        EXPECT_EQ(window->currentFileName(), current);
        const auto *status = window->findChild<QLabel *>(QStringLiteral("lbFileStatus"));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(str(status->text()), c.status);

        // The next Save goes where the last one went: the current file, or,
        // with none, a Save As that asks for a name again.
        dialogs.files = {std::nullopt};
        window->guarded([this] { window->saveQuestionnaire(nullptr); });
        // The failed Save As is request 1 in both cases. With a current file the Save asks nothing
        // and the count stays 1; without one it opens Save As again, which makes 2.
        EXPECT_EQ(dialogs.fileRequests.size(), c.current ? 1u : 2u);
        // Still the one error from the failed Save As: a cancelled dialog is not reported as an
        // error.
        EXPECT_EQ(dialogs.errors.size(), 1);
        if (c.current) {
            EXPECT_EQ(readAll(current), window->questionnaire().saveBytes());
            // Save did not ask for a name here, so the queued cancellation is still waiting and is
            // dropped.
            dialogs.files.clear();
        }
    }
}

// A save that wrote the file in place and was cut short left its old bytes
// aside: Open puts them back before reading, and says so once.
TEST_F(CommandsTest, OpenPutsBackAFileASaveLeftHalfWrittenAndSaysSoOnce)
{
    const QString file = savedWithSurname("cut.sha", u"Петров"_qs);
    const QByteArray old = readAll(file);
    QByteArray mixed = old;
    // Six bytes give way to six others, so the file keeps its length and differs only in content.
    // The check below makes sure that the bytes were found and changed.
    mixed.replace(mixed.indexOf("\xcf\xe5\xf2\xf0\xee\xe2"), 6, "\xc8\xe2\xe0\xed\xee\xe2");
    ASSERT_NE(mixed, old);
    // A fatal failure inside the helper returns only from the helper; this macro stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(leaveOldBytesAside(file, old, mixed));
    writeAll(file, mixed); // the same file, half of it rewritten

    // One name for each of the two Opens below.
    dialogs.files = {file, file};
    QTest::mouseClick(get("bbOpen"), Qt::LeftButton);
    EXPECT_EQ(str(get<QLineEdit>("lbedSurname")->text()), "Петров");
    EXPECT_EQ(readAll(file), old);
    // The notice comes through the error box. Comparing the whole list also shows that it came
    // once and that nothing else was reported.
    EXPECT_EQ(dialogs.errors,
              QStringList{u"Сохранение файла \""_qs + file +
                          u"\" было прервано; его прежнее содержимое восстановлено. | "_qs +
                          applicationTitle()});
    dialogs.errors.clear();
    QTest::mouseClick(get("bbOpen"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    EXPECT_EQ(str(get<QLineEdit>("lbedSurname")->text()), "Петров");
}

TEST_F(CommandsTest, ALockedFileCannotBeOpened)
{
    const QString file = savedWithSurname("locked.sha", u"Петров"_qs);
    // Held to the end of the test, so the file is still locked when Open runs.
    const OtherCopyHolding lock(file);
    dialogs.files = {file};
    window->guarded([this] { window->openQuestionnaire(nullptr); });
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith(u"Cannot open file \""_qs + file + u"\". "_qs));
    // The helper emptied this field, so text here would mean that the locked file had been read.
    EXPECT_TRUE(get<QLineEdit>("lbedSurname")->text().isEmpty());
}

TEST_F(CommandsTest, ExitAndTheCloseBoxEndWithoutAQuestion)
{
    type("lbedSurname", u"Петров"_qs);
    QTest::mouseClick(get("bbExit"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Exit only hides the window in the test, so it is shown again for each further way of closing
    // it.
    window->show();
    get<QAction>("miExit")->trigger();
    EXPECT_FALSE(window->isVisible());
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(CommandsTest, TheErrorBoxAddsItsFullStopAndTheProgramGoesOn)
{
    // The full stop is added when the last character sorts after '.' (0x2E). A letter or '?'
    // (0x3F) gets one, '!' (0x21) and '.' itself do not, and an empty message stays empty.
    const struct {
        QString message;
        QString shown;
    } cases[] = {
        {u"Stream write error"_qs, u"Stream write error."_qs},
        {u"Done."_qs, u"Done."_qs},
        {u"Why?"_qs, u"Why?."_qs},  // '?' comes after '.'
        {u"Done!"_qs, u"Done!"_qs}, // '!' comes before it
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        dialogs.errors.clear();
        window->guarded([&] { throw EWriteError(c.message); });
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_EQ(dialogs.errors[0], c.shown + u" | "_qs + applicationTitle());
    }
    dialogs.errors.clear();
    // An exception from outside the program's own error types is caught too, and its text gets the
    // same full stop.
    window->guarded([] { throw std::runtime_error("plain failure"); });
    EXPECT_EQ(dialogs.errors, QStringList{u"plain failure. | "_qs + applicationTitle()});
    // Memory running out is named as such, not by the exception's type.
    dialogs.errors.clear();
    window->guarded([] { throw std::bad_alloc(); });
    EXPECT_EQ(dialogs.errors, QStringList{u"Out of memory. | "_qs + applicationTitle()});
    // After all these errors the window is still open, so none of them ended the program.
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace anketer::testing
