// File → "Анкета члена &семьи..." by its keys: the next member's
// questionnaire keeps what a family shares, offers the surname selected,
// makes a married traveller the spouse, leaves the person's own fields
// empty, and has no file, so that Save asks for a name in the first file's
// folder and the first file stays as it was.

#include "gui/document_commands.h"
#include "gui/file_dialog.h"
#include "model/field.h"
#include "tests/gui/window_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

namespace anketer::testing {
namespace {

using namespace Qt::StringLiterals;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << str(path);
    return file.readAll();
}

class FamilyMemberTest : public WindowTest {
protected:
    void type(const char *name, const QString &text)
    {
        QWidget *box = get(name);
        box->setFocus();
        typeText(box, text);
    }
    // Alt+Ф opens the File menu, С chooses the command.
    void chooseFamilyMember()
    {
        press(0x0424, Qt::AltModifier);
        QWidget *menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "the File menu is open";
        QTest::sendKeyEvent(QTest::Click, menu, Qt::Key(0x0421), u"с"_s, Qt::NoModifier);
        // The headless platform leaves no window active once the menu has
        // gone; a window manager gives the activation back to the window.
        QApplication::processEvents();
        window->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The first traveller, typed in: married, with a home and phones.
    void typeFirstTraveller()
    {
        type("lbedSurname", u"Смирнова"_s);
        type("lbedName", u"Ольга"_s);
        type("lbedPatronymic", u"Викторовна"_s);
        field("dtpBirthday").setDay(QDate(1988, 5, 21));
        field("cbxFamilyStatus").setItemIndex(1);
        type("lbedHomeIndex", u"150040"_s);
        type("lbedHomeAddress", u"г. Ярославль, ул. Пушкина, д. 10"_s);
        type("lbedRealPhone", u"+7 4852 721340"_s);
        type("lbedRegisterPhone", u"+7 916 1234567"_s);
        type("lbedJob", u"Бухгалтер"_s);
        type("lbedFatherName", u"Кузнецов Виктор"_s);
    }

    QTemporaryDir scratch;
};

TEST_F(FamilyMemberTest, TheNextMemberKeepsTheHomeAndStartsAnEmptyPerson)
{
    typeFirstTraveller();
    const QString first = scratch.filePath(u"smirnova.sha"_s);
    dialogs.files.push_back(first);
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(first));
    const QByteArray firstBytes = bytesOf(first);
    showPage(3);

    chooseFamilyMember();
    EXPECT_EQ(dialogs.questions, QStringList()) << "a saved questionnaire has nothing to lose";
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(focusName(), u"lbedSurname"_s);
    auto *surname = get<QLineEdit>("lbedSurname");
    EXPECT_EQ(surname->selectedText(), u"Смирнова"_s);
    const struct {
        const char *field;
        QString text;
    } texts[] = {
        {"lbedHomeIndex", u"150040"_s},
        {"lbedHomeAddress", u"г. Ярославль, ул. Пушкина, д. 10"_s},
        {"lbedRealPhone", u"+7 4852 721340"_s},
        {"lbedRegisterPhone", u"+7 916 1234567"_s},
        {"lbedPartnerName", u"Смирнова Ольга"_s},
        {"lbedName", {}},
        {"lbedPatronymic", {}},
        {"lbedJob", {}},
        {"lbedFatherName", {}},
    };
    for (const auto &t : texts)
        EXPECT_EQ(field(t.field).text(), t.text) << t.field;
    EXPECT_EQ(field("dtpPartnerBirthday").day(), QDate(1988, 5, 21));
    EXPECT_EQ(field("dtpBirthday").day(), testToday());
    EXPECT_EQ(field("cbxFamilyStatus").itemIndex(), 0);
    EXPECT_EQ(window->documents().currentFileName(), QString());

    // Typing replaces the offered surname.
    typeText(surname, u"Смирнов"_s);
    EXPECT_EQ(field("lbedSurname").text(), u"Смирнов"_s);
    type("lbedName", u"Алексей"_s);
    // Save asks for a name, offering one in the first file's folder.
    const QString second = scratch.filePath(u"husband.sha"_s);
    dialogs.files.push_back(second);
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].dialog, u"SaveDialog1"_s);
    EXPECT_EQ(dialogs.fileRequests[1].shownName, scratch.filePath(u"smirnov-aleksei.sha"_s));
    EXPECT_EQ(bytesOf(first), firstBytes) << "the first traveller's file is untouched";
    ASSERT_TRUE(QFile::exists(second));
    EXPECT_EQ(window->documents().currentFileName(), second);
}

TEST_F(FamilyMemberTest, TypingThatWouldBeLostIsAskedAbout)
{
    type("lbedSurname", u"Орлова"_s);
    type("lbedName", u"Марина"_s);
    dialogs.answers = {false, true};

    chooseFamilyMember();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].endsWith(u" | Анкета члена семьи"_s))
        << str(dialogs.questions[0]);
    EXPECT_EQ(field("lbedName").text(), u"Марина"_s) << "No changes nothing";

    chooseFamilyMember();
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(field("lbedSurname").text(), u"Орлова"_s);
    EXPECT_EQ(field("lbedName").text(), QString());
    EXPECT_EQ(field("lbedPartnerName").text(), QString()) << "an unmarried traveller is no spouse";
    // No file yet, so no folder to offer: the dialog opens empty and cancelling writes nothing.
    dialogs.files.push_back(std::nullopt);
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].shownName, QString());
    EXPECT_EQ(window->documents().currentFileName(), QString());
}

} // namespace
} // namespace anketer::testing
