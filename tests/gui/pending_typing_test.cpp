// What is typed into a date or number box and not yet taken when a command
// runs from the keyboard, the focus still in the box: commands that read the
// questionnaire take it first (or stop at a refused date), commands that set
// the fields forget it.

#include "gui/announcement.h"
#include "gui/date_picker.h"
#include "model/questionnaire.h"
#include "tests/gui/window_fixture.h"

#include <QAccessible>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>

namespace anketer::testing {
namespace {

// Types into date and number boxes without leaving them, presses a command's key and checks what
// reached the field, the saved file or the preview. PendingTypingTest builds its window over
// PreviewDialogs, which hands files, questions and errors on to the base fixture's script and
// answers the preview itself. typeInto must come right before press, because moving the focus in
// between would end the pending state under test. The file name set in saveDialog decides whether
// Ctrl+S writes at once or asks for a file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The print preview only records that it was asked.
class PreviewDialogs final : public Dialogs {
public:
    explicit PreviewDialogs(ScriptedDialogs &script) : m_script(script) {}
    std::optional<QString> chooseFile(const FileDialog &dialog, QWidget *parent) override
    {
        return m_script.chooseFile(dialog, parent);
    }
    bool askYesNo(const QString &text, const QString &caption, QWidget *parent) override
    {
        return m_script.askYesNo(text, caption, parent);
    }
    void showError(const QString &text, const QString &caption, QWidget *parent) override
    {
        m_script.showError(text, caption, parent);
    }
    // The job is not used. False is the answer of a preview closed without printing, so the
    // counter alone tells that the command got this far.
    bool printPreview(PrintJob &, QWidget *) override
    {
        ++previews;
        return false;
    }
    int previews = 0;

private:
    // Only a reference: the script must outlive this object. The fixture passes the base class's
    // dialogs, which are built before its own members and destroyed after them.
    ScriptedDialogs &m_script;
};

class PendingTypingTest : public WindowTest {
protected:
    void SetUp() override
    {
        // Set before the window exists, so what it reads of the time while being built is already
        // the test's. Serials count days, so 0.5 more is noon.
        setNowSerialOverride([] { return serialFromDate(testToday()) + 0.5; });
        window = std::make_unique<MainWindow>(preview);
        window->show();
        window->activateWindow();
        // Without an active window there may be no focus widget, and the keys would have nowhere
        // to go.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        // A tool tip belongs to the application, not to the window, and one still showing could
        // last into the next test.
        QToolTip::hideText();
    }
    // Clicks into the box and types keys there, the focus staying in it.
    void typeInto(const char *name, const QString &keys)
    {
        // With a negative page there is none to switch to, and the box is used where it is.
        if (const int page = pageOf(name); page >= 0)
            showPage(page);
        // A click at the box's left edge puts the caret into its first part.
        auto *edit = get(name)->findChild<QLineEdit *>();
        // A fatal assertion in here leaves only typeInto; the calling test goes on.
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
        QWidget *focus = QApplication::focusWidget();
        // The focus may be on the box itself or on its inner editor; the keys go to whichever has
        // it.
        ASSERT_TRUE(focus == get(name) || get(name)->isAncestorOf(focus)) << name;
        QTest::keyClicks(QApplication::focusWidget(), keys);
    }
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    // The value of a date field in a saved file.
    static QDate savedDay(const QString &file, const char *name)
    {
        // Read into a separate questionnaire, so the day comes from the bytes written and not from
        // the window.
        Questionnaire saved;
        saved.openBytes(readAll(file));
        return saved.field(name).day();
    }

    PreviewDialogs preview{dialogs};
    QTemporaryDir folder;
};

TEST_F(PendingTypingTest, CommandsThatReadTheQuestionnaireTakeATypedDateFirst)
{
    const QDate typed(1992, 2, 2);
    // Each command's key pressed with the focus still in the box.
    const struct {
        const char *command;
        int key;
        Qt::KeyboardModifiers modifiers;
    } commands[] = {
        {"Save", Qt::Key_S, Qt::ControlModifier},
        {"Save As", Qt::Key_S, Qt::ControlModifier}, // the first Save is Save As
        {"Print", Qt::Key_P, Qt::ControlModifier},
        {"Check", Qt::Key_F7, Qt::NoModifier},
    };
    for (const auto &c : commands) {
        for (const char *box : {"dtpDate", "dtpBirthday", "dtpFatherBirthday"}) {
            const QString file = path(box) + QString::fromLatin1(c.command) + u".sha"_qs;
            // Save and Save As press the same key: with a name Ctrl+S writes there, with an empty
            // one it asks and gets the scripted file.
            window->saveDialog().setFileName(std::string_view(c.command) == "Save" ? file
                                                                                   : QString());
            if (std::string_view(c.command) == "Save As")
                dialogs.files = {file};
            // The round of the command before left 02.02.1992 in this field; without the reset the
            // check before the key would fail.
            field(box).setDay(testToday());
            typeInto(box, u"02.02.1992"_qs);
            EXPECT_EQ(field(box).day(), testToday()) << box << " taken before the command";
            press(c.key, c.modifiers);
            EXPECT_EQ(field(box).day(), typed) << c.command << ' ' << box;
            // The field could also have been set after the writing; the day in the file shows that
            // it was taken before.
            if (std::string_view(c.command) == "Save" || std::string_view(c.command) == "Save As") {
                EXPECT_EQ(savedDay(file, box), typed) << c.command << ' ' << box;
            }
            EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
        }
    }
    // Print runs once for each of the three boxes; the other commands do not open the preview.
    EXPECT_EQ(preview.previews, 3);
}

TEST_F(PendingTypingTest, ARefusedDateStopsTheCommandWithItsReason)
{
    const QString file = path("refused.sha");
    window->saveDialog().setFileName(file);
    QString why;
    QObject::connect(get<DatePicker>("dtpDate"), &DatePicker::refused,
                     [&why](const QString &reason) { why = reason; });
    auto *bar = get<QStatusBar>("sbInfo");
    // The command says what it did not do, with the reason, in the status
    // bar and aloud: one notification, shown once the key is handled.
    const auto told = [] {
        QCoreApplication::processEvents();
        QAccessibleInterface *notice = lastAnnouncement();
        return notice ? notice->text(QAccessible::Name) : QString();
    };
    const struct {
        const char *typed;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *stopped;
        const char *reason;
    } cases[] = {
        {"31.02.1992", Qt::Key_S, Qt::ControlModifier, "Анкета не сохранена", "Такой даты нет"},
        {"01.01.1899", Qt::Key_P, Qt::ControlModifier, "Анкета не напечатана", "раньше"},
        {"30.02.2000", Qt::Key_F7, Qt::NoModifier, "Анкета не проверена", "Такой даты нет"},
    };
    for (const auto &c : cases) {
        why.clear();
        typeInto("dtpDate", QString::fromUtf8(c.typed));
        press(c.key, c.modifiers);
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << str(why);
        const QString said = QString::fromUtf8(c.stopped) + u". "_qs + why;
        EXPECT_EQ(str(bar->currentMessage()), str(said));
        EXPECT_EQ(str(told()), str(said));
        EXPECT_EQ(field("dtpDate").day(), testToday());
        EXPECT_EQ(focusName(), u"dtpDate"_qs) << c.typed;
    }
    EXPECT_FALSE(QFile::exists(file)) << "saved despite a refused date";
    EXPECT_EQ(preview.previews, 0);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));

    // Saved after all: that is told, and the message of the save that did
    // not happen goes.
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(str(told()), "Анкета сохранена. Файл: refused.sha");
    EXPECT_EQ(str(bar->currentMessage()), "");
}

TEST_F(PendingTypingTest, ANumberPastItsRangeIsCorrectedByTheCommand)
{
    window->saveDialog().setFileName(path("spin.sha"));
    typeInto("seChildChildrenCount", u"99"_qs);
    // Only 16 is ruled out here, since typing may already have changed the value; the save then
    // has to bring 99 down to 16.
    EXPECT_NE(field("seChildChildrenCount").spinValue(), 16) << "taken before the command";
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(field("seChildChildrenCount").spinValue(), 16);
}

TEST_F(PendingTypingTest, NewAndOpenForgetWhatIsTypedSoTheBoxesShowTheQuestionnaire)
{
    const QString file = path("other.sha");
    window->saveDialog().setFileName(file);
    // Saved before anything is typed, so the file holds today's date and a count of 0, the values
    // expected after Open as well as after New.
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(file));

    for (const char *command : {"New", "Open"}) {
        typeInto("dtpBirthday", u"02.02.1992"_qs);
        auto *spin = get<QSpinBox>("seChildChildrenCount");
        if (std::string_view(command) == "New") {
            dialogs.answers = {true};
            press(Qt::Key_N, Qt::ControlModifier);
        } else {
            dialogs.files = {file};
            press(Qt::Key_O, Qt::ControlModifier);
        }
        auto *picker = get<QDateEdit>("dtpBirthday");
        // The text is compared besides the field, as the box could go on showing 02.02.1992 over a
        // correct field.
        EXPECT_EQ(picker->text(), testToday().toString(picker->displayFormat())) << command;
        EXPECT_EQ(field("dtpBirthday").day(), testToday()) << command;
        // Leaving the box afterwards writes nothing stale back.
        showPage(pageOf("dtpBirthday"));
        // Leaving an editor is when its text is normally taken, so typing that was merely hidden
        // would reach the field with this Tab.
        picker->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(field("dtpBirthday").day(), testToday()) << command;

        // Past the range: not taken while it is typed.
        typeInto("seChildChildrenCount", u"44"_qs);
        if (std::string_view(command) == "New") {
            dialogs.answers = {true};
            press(Qt::Key_N, Qt::ControlModifier);
        } else {
            dialogs.files = {file};
            press(Qt::Key_O, Qt::ControlModifier);
        }
        // A 16 here would mean that the 44 had been corrected and taken instead of forgotten.
        EXPECT_EQ(str(spin->text()), "0") << command;
        EXPECT_EQ(field("seChildChildrenCount").spinValue(), 0) << command;
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
}

} // namespace
} // namespace anketer::testing
