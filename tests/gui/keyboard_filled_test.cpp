// A questionnaire filled in from the keyboard alone, page by page, under two
// kinds of date settings: whole strings typed into the real widgets, dates
// with their separators, Space on check boxes, Enter and Space on the Add
// buttons, two rows in every list; then saved, and the file read back field
// by field.

#include "model/questionnaire.h"
#include "store/text_codec.h"
#include "tests/gui/window_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace anketer::testing {
namespace {

// Filled by position, so the order of the pointers must match the order of the strings in Russian
// and American below; two swapped dates would still compile. Both sets describe the same days: the
// birthday is typed as 05.11.1978 in one and 11/5/1978 in the other, and both must be saved as 5
// November 1978.
struct DateSettings {
    const char *locale;
    // Dates as they are typed, and the same dates as list rows keep them.
    const char16_t *birthday, *partner, *childOne, *childTwo, *brotherOne, *brotherTwo, *father,
        *fatherDeath, *mother, *friendOne, *friendTwo, *visaStart, *visaEnd, *visaDate,
        *visaStartTwo, *visaEndTwo, *visaDateTwo, *filled;
    // One list of texts per row, the caption first and then the sub-items, which is the order
    // rowTexts() gives.
    QStringList childRows[2], brotherRows[2], friendRows[2], countryRows[2];
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of DateSettings.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const DateSettings &settings, std::ostream *out)
{
    *out << settings.locale;
}

class KeyboardFilledTest : public WindowTest, public ::testing::WithParamInterface<DateSettings> {
protected:
    // The date pattern is set before the base set-up, so it is already in force while the window
    // is being prepared.
    void SetUp() override
    {
        const QLocale settings(QString::fromLatin1(GetParam().locale));
        setDatePatternOverride(&settings);
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    // The reverse of SetUp: the window goes first, then the override is lifted so that later tests
    // in the same run do not inherit this locale.
    void TearDown() override
    {
        WindowTest::TearDown();
        setDatePatternOverride(nullptr);
    }

    // Types into the focused control.
    void type(const QString &text)
    {
        // Asks for the focus on every call, so text goes where the keyboard would send it, even if
        // that is the wrong field.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        typeText(focus, text);
    }
    // Selects what the focused text box holds, then types over it.
    void retype(const QString &text)
    {
        press(Qt::Key_A, Qt::ControlModifier);
        // Typing replaces a selection, but an empty text types nothing, so the selected text has
        // to be deleted with a key of its own.
        if (text.isEmpty())
            press(Qt::Key_Backspace);
        type(text);
    }
    // Tab as the keyboard gives it: the press where the focus is, the release
    // where the press has put it.
    void tab(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
    }
    // Types text and goes on to the next field.
    void fill(const char *expectedFocus, const QString &text)
    {
        // Checking the focus before typing makes a broken Tab order show at the field where it
        // breaks. A failed ASSERT leaves only this helper: the field is not filled, and the test
        // goes on with its next line.
        ASSERT_EQ(str(focusName()), expectedFocus);
        type(text);
        tab();
    }
    // Space turns the box over and does not set it, so the result depends on the state it was in
    // before.
    void tick(const char *expectedFocus)
    {
        ASSERT_EQ(str(focusName()), expectedFocus);
        press(Qt::Key_Space);
        tab();
    }
    void skip(const char *expectedFocus)
    {
        ASSERT_EQ(str(focusName()), expectedFocus);
        tab();
    }
    // Sends no Tab afterwards, since pressing Add moves the focus itself, back to the first field
    // of the group.
    void pressButton(const char *expectedFocus, int key)
    {
        ASSERT_EQ(str(focusName()), expectedFocus);
        press(key);
    }

    // Decodes one saved row from Windows-1251, for example to {"Кустодиев Борис", "07.03.1978"}.
    // The row counts from 0 and must exist; the test asserts the number of rows before calling
    // this.
    QStringList rowTexts(const Questionnaire &saved, const char *list, int row) const
    {
        const ListRow cells = saved.field(list).rows().at(row);
        QStringList texts{fromWindows1251(cells.caption)};
        for (const QByteArray &subItem : cells.subItems)
            texts.append(fromWindows1251(subItem));
        return texts;
    }

    QTemporaryDir folder;
};

// Typing runs through all eight pages in Tab order, so each step depends on the focus left by the
// one before. Moving a field or adding one to the form means changing the sequence here as well.
TEST_P(KeyboardFilledTest, EveryPageFilledFromTheKeyboardIsSavedAsTyped)
{
    const DateSettings &d = GetParam();
    const auto q = [](const char16_t *text) { return QString::fromUtf16(text); };

    // Page 1.
    ASSERT_EQ(focusName(), "lbedSurname");
    fill("lbedSurname", u"Петров-Водкин"_qs);
    fill("lbedName", u"Кузьма"_qs);
    fill("lbedPatronymic", u"Сергеевич"_qs);
    fill("lbedFormerNames", u"Водкин, Петров"_qs);
    fill("dtpBirthday", q(d.birthday));
    fill("lbedBurnPlace", u"г. Хвалынск, Саратовская губ."_qs);
    tick("chbxArmy");
    fill("lbedArmy", u"в/ч 1234, рядовой"_qs);
    ASSERT_EQ(focusName(), "cbxFamilyStatus");
    // The first letters are enough to choose an entry of the drop-down list; the choice is checked
    // at the end as item 4.
    type(u"вд"_qs); // "вдова(ец)"
    tab();          // the page's last field: on to page 2

    // Page 2.
    ASSERT_EQ(window->activePageIndex(), 1);
    fill("lbedHomeIndex", u"190000"_qs);
    // Back with Shift+Tab after the advance: the page stays, and the index
    // typed anew replaces the text the field selects.
    ASSERT_EQ(focusName(), "lbedHomeAddress");
    tab(Qt::ShiftModifier);
    ASSERT_EQ(window->activePageIndex(), 1);
    // Must replace the 190000 typed before: the saved file is expected to hold 191000, not the two
    // run together.
    fill("lbedHomeIndex", u"191000"_qs);
    fill("lbedHomeAddress", u"Санкт-Петербург, ул. Садовая, д. 5, кв. 12"_qs);
    fill("lbedRealIndex", u"191186"_qs);
    fill("lbedRealAddress", u"Санкт-Петербург, Невский пр., 1"_qs);
    fill("lbedRealPhone", u"+7 812 123-45-67"_qs);
    fill("lbedRegisterPhone", u"8 (812) 7654321"_qs);
    fill("lbedResponsiblePerson", u"Иванова Мария Петровна"_qs);
    fill("lbedRegistered", u"там же"_qs);

    // Page 3.
    ASSERT_EQ(window->activePageIndex(), 2);
    fill("lbedJob", u"художник"_qs);
    fill("lbedYearPay", u"1 200 000 руб."_qs);
    fill("lbedJobYear", u"1918"_qs);
    fill("lbedFirmName", u"Академия художеств"_qs);
    fill("lbedFirmAddress", u"Университетская наб., 17"_qs);
    fill("lbedFirmPhone", u"323-64-96"_qs);
    fill("lbedFirmFax", u"323-64-97"_qs);
    fill("lbedFirmEMail", u"info@example.ru"_qs);
    fill("lbedIfNoJob", u"—"_qs);

    // Page 4: the spouse and two children.
    ASSERT_EQ(window->activePageIndex(), 3);
    fill("lbedPartnerName", u"Петрова-Водкина Мария Фёдоровна"_qs);
    fill("dtpPartnerBirthday", q(d.partner));
    fill("lbedPartnerFormerName", u"Жозефина"_qs);
    fill("lbedPartnerRealAddress", u"там же"_qs);
    tick("chbxPartnerWithYou");
    fill("lbedChildName", u"Петрова-Водкина Елена"_qs);
    fill("dtpChildBirthday", q(d.childOne));
    fill("lbedChildPartner", u"нет"_qs);
    // The number boxes and the dates are filled without selecting first, in the second row too;
    // what is typed takes the place of the old value.
    fill("seChildChildrenCount", u"0"_qs);
    tick("chbxChildWithYou");
    pressButton("bbChildAdd", Qt::Key_Return);
    ASSERT_EQ(focusName(), "lbedChildName");
    // Add leaves the texts of the first child in the fields, so they are typed over; a plain
    // fill() is not enough for a text box here.
    retype(u"Петров-Водкин Иван"_qs);
    tab();
    fill("dtpChildBirthday", q(d.childTwo));
    ASSERT_EQ(focusName(), "lbedChildPartner");
    retype(u"Сидорова Анна"_qs);
    tab();
    // The typed 17 comes back from the file as 16, the upper bound of the box.
    fill("seChildChildrenCount", u"17"_qs); // past the range: the nearer bound
    tick("chbxChildWithYou");               // still ticked from the first row: now clear
    pressButton("bbChildAdd", Qt::Key_Space);
    // Ctrl+Right goes on to the next page. Add has put the focus back at the start of the group,
    // and Tab from there would only walk through the same fields again.
    press(Qt::Key_Right, Qt::ControlModifier);

    // Page 5: two brothers or sisters.
    ASSERT_EQ(window->activePageIndex(), 4);
    ASSERT_EQ(focusName(), "lbedBrotherName");
    fill("lbedBrotherName", u"Петров-Водкин Александр"_qs);
    fill("dtpBrotherBirthday", q(d.brotherOne));
    fill("lbedBrotherPartner", u"Петрова Ольга"_qs);
    fill("seBrotherChildrenCount", u"3"_qs);
    // Left clear, so the first row is saved with "Нет".
    skip("chbxBrotherWithYou");
    pressButton("bbBrotherAdd", Qt::Key_Space);
    ASSERT_EQ(focusName(), "lbedBrotherName");
    retype(u"Петрова-Водкина Анна"_qs);
    tab();
    fill("dtpBrotherBirthday", q(d.brotherTwo));
    ASSERT_EQ(focusName(), "lbedBrotherPartner");
    // Empties the partner's name left over from the first row; the second row is expected to hold
    // an empty text there.
    retype(QString());
    tab();
    fill("seBrotherChildrenCount", u"12"_qs);
    // The box was skipped in the first row and is still clear, so this Space ticks it and the row
    // gets "Да". The children's list runs the other way round, from "Да" to "Нет".
    tick("chbxBrotherWithYou");
    pressButton("bbBrotherAdd", Qt::Key_Return);
    press(Qt::Key_Right, Qt::ControlModifier);

    // Page 6: the parents, the father deceased.
    ASSERT_EQ(window->activePageIndex(), 5);
    fill("lbedFatherName", u"Петров-Водкин Сергей Фёдорович"_qs);
    fill("dtpFatherBirthday", q(d.father));
    // With the box ticked, the date of death is the next stop of Tab. For the mother, whose box is
    // skipped below, Tab goes straight on to the address.
    tick("chbxFatherDead");
    fill("dtpFatherDeathday", q(d.fatherDeath));
    fill("lbedFatherAddress", u"г. Хвалынск"_qs);
    skip("chbxFatherWithYou");
    fill("lbedMotherName", u"Петрова-Водкина Анна Пантелеевна"_qs);
    fill("dtpMotherBirthday", q(d.mother));
    skip("chbxMotherDead");
    fill("lbedMotherAddress", u"г. Хвалынск, ул. Волжская"_qs);
    tick("chbxMotherWithYou"); // the page's last field: on to page 7

    // Page 7: two friends.
    ASSERT_EQ(window->activePageIndex(), 6);
    fill("lbedFriendName", u"Кустодиев Борис"_qs);
    fill("dtpFriendBirthday", q(d.friendOne));
    pressButton("bbFriendAdd", Qt::Key_Return);
    ASSERT_EQ(focusName(), "lbedFriendName");
    retype(u"Бенуа Александр"_qs);
    tab();
    fill("dtpFriendBirthday", q(d.friendTwo));
    pressButton("bbFriendAdd", Qt::Key_Space);
    press(Qt::Key_Right, Qt::ControlModifier);

    // Page 8: two trips.
    ASSERT_EQ(window->activePageIndex(), 7);
    ASSERT_EQ(focusName(), "dtpVisaStart");
    fill("dtpVisaStart", q(d.visaStart));
    fill("dtpVisaEnd", q(d.visaEnd));
    // Two letters choose Финляндия, which is the text the saved row must hold.
    fill("cbxCountry", u"Фи"_qs);
    fill("dtpVisaDate", q(d.visaDate));
    // Plain text that merely looks like part of a date: both locales must keep it as typed.
    fill("lbedVisaType", u"06.2019"_qs);
    fill("lbedCountryWhere", u"Финляндия, Санкт-Петербург"_qs);
    pressButton("bbCountryAdd", Qt::Key_Return);
    ASSERT_EQ(focusName(), "dtpVisaStart");
    fill("dtpVisaStart", q(d.visaStartTwo));
    fill("dtpVisaEnd", q(d.visaEndTwo));
    // Letters typed into a drop-down list search on from the letters before
    // them for a moment; a person types the next country much later.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    // Must end at Исландия; the search has to start afresh for that, and not go on from the Фи
    // typed for the first trip.
    fill("cbxCountry", u"Исл"_qs);
    fill("dtpVisaDate", q(d.visaDateTwo));
    ASSERT_EQ(focusName(), "lbedVisaType");
    retype(u"C, туристическая"_qs);
    tab();
    ASSERT_EQ(focusName(), "lbedCountryWhere");
    retype(u"Испания, Москва"_qs);
    tab();
    pressButton("bbCountryAdd", Qt::Key_Space);

    // The date of filling, by its accelerator.
    press(0x0414, Qt::AltModifier); // Alt+Д
    // fill() checks the focus first, so this line also proves that the accelerator reached the
    // date from page 8.
    fill("dtpDate", q(d.filled));

    // A Cyrillic file name, so saving under a name outside ASCII is covered as well.
    const QString path = folder.filePath(u"анкета.sha"_qs);
    dialogs.files = {path};
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A new questionnaire read from the disk: the checks below see what was written, not what the
    // window still holds in memory.
    Questionnaire saved;
    saved.openBytes(file.readAll());

    // The expected texts are the same for both locales, since text fields must not be touched by
    // the date settings.
    const struct {
        const char *name;
        QString text;
    } texts[] = {
        {"lbedSurname", u"Петров-Водкин"_qs},
        {"lbedName", u"Кузьма"_qs},
        {"lbedPatronymic", u"Сергеевич"_qs},
        {"lbedFormerNames", u"Водкин, Петров"_qs},
        {"lbedBurnPlace", u"г. Хвалынск, Саратовская губ."_qs},
        {"lbedArmy", u"в/ч 1234, рядовой"_qs},
        {"lbedHomeIndex", u"191000"_qs},
        {"lbedHomeAddress", u"Санкт-Петербург, ул. Садовая, д. 5, кв. 12"_qs},
        {"lbedRealIndex", u"191186"_qs},
        {"lbedRealAddress", u"Санкт-Петербург, Невский пр., 1"_qs},
        {"lbedRealPhone", u"+7 812 123-45-67"_qs},
        {"lbedRegisterPhone", u"8 (812) 7654321"_qs},
        {"lbedResponsiblePerson", u"Иванова Мария Петровна"_qs},
        {"lbedRegistered", u"там же"_qs},
        {"lbedJob", u"художник"_qs},
        {"lbedYearPay", u"1 200 000 руб."_qs},
        {"lbedJobYear", u"1918"_qs},
        {"lbedFirmName", u"Академия художеств"_qs},
        {"lbedFirmAddress", u"Университетская наб., 17"_qs},
        {"lbedFirmPhone", u"323-64-96"_qs},
        {"lbedFirmFax", u"323-64-97"_qs},
        {"lbedFirmEMail", u"info@example.ru"_qs},
        {"lbedIfNoJob", u"—"_qs},
        {"lbedPartnerName", u"Петрова-Водкина Мария Фёдоровна"_qs},
        {"lbedPartnerFormerName", u"Жозефина"_qs},
        {"lbedPartnerRealAddress", u"там же"_qs},
        {"lbedFatherName", u"Петров-Водкин Сергей Фёдорович"_qs},
        {"lbedFatherAddress", u"г. Хвалынск"_qs},
        {"lbedMotherName", u"Петрова-Водкина Анна Пантелеевна"_qs},
        {"lbedMotherAddress", u"г. Хвалынск, ул. Волжская"_qs},
    };
    // EXPECT with the field's name lets one run report every wrong field instead of stopping at
    // the first.
    for (const auto &t : texts)
        EXPECT_EQ(saved.field(t.name).text(), t.text) << t.name;

    // Days, not strings, so one table serves both locales. The mother's birthday is typed as
    // 09.08.56 or 08/09/56, and both must come out as 9 August 1956.
    const struct {
        const char *name;
        QDate day;
    } dates[] = {
        {"dtpDate", {2024, 3, 14}},
        {"dtpBirthday", {1978, 11, 5}},
        {"dtpPartnerBirthday", {1983, 4, 1}},
        {"dtpFatherBirthday", {1951, 2, 3}},
        {"dtpFatherDeathday", {2016, 12, 31}},
        {"dtpMotherBirthday", {1956, 8, 9}}, // typed with a two-digit year
    };
    for (const auto &t : dates)
        EXPECT_EQ(saved.field(t.name).day(), t.day) << t.name;

    for (const char *ticked :
         {"chbxArmy", "chbxPartnerWithYou", "chbxFatherDead", "chbxMotherWithYou"})
        EXPECT_TRUE(saved.field(ticked).checked()) << ticked;
    // Both boxes were passed by with Tab, which must not tick them.
    for (const char *clear : {"chbxFatherWithYou", "chbxMotherDead"})
        EXPECT_FALSE(saved.field(clear).checked()) << clear;
    // The entry chosen by typing "вд" on page 1.
    EXPECT_EQ(saved.field("cbxFamilyStatus").itemIndex(), 4);

    // The rows point into the arrays of the current parameter: unlike the date fields, list rows
    // hold dates as text, so what is expected differs by locale.
    const struct {
        const char *name;
        const QStringList *rows;
    } lists[] = {{"lvChildren", d.childRows},
                 {"lvBrothers", d.brotherRows},
                 {"lvFriends", d.friendRows},
                 {"lvCountries", d.countryRows}};
    for (const auto &l : lists) {
        // A hard stop, because rowTexts() would reach past the end if a row were missing.
        ASSERT_EQ(saved.field(l.name).rowCount(), 2) << l.name;
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(rowTexts(saved, l.name, row), l.rows[row]) << l.name << " row " << row;
    }
}

// Days and months are typed with and without leading zeros, and years with two or four digits.
// Rows keep one form with leading zeros: 1.1.19 becomes 01.01.2019 and 28.02.80 becomes
// 28.02.1980. The second child's 16 is the 17 typed in the test, cut to the range.
const DateSettings Russian = {
    "ru_RU",
    u"05.11.1978",
    u"1.4.1983",
    u"12.06.2012",
    u"1.1.19",
    u"3.7.1980",
    u"28.02.80",
    u"3.2.1951",
    u"31.12.2016",
    u"09.08.56",
    u"7.3.1978",
    u"3.5.1970",
    u"15.6.2018",
    u"1.7.18",
    u"02.05.2018",
    u"01.12.2026",
    u"06.12.2026",
    u"15.10.2026",
    u"14.03.2024",
    {{u"Петрова-Водкина Елена"_qs, u"12.06.2012"_qs, u"нет"_qs, u"0"_qs, u"Да"_qs},
     {u"Петров-Водкин Иван"_qs, u"01.01.2019"_qs, u"Сидорова Анна"_qs, u"16"_qs, u"Нет"_qs}},
    {{u"Петров-Водкин Александр"_qs, u"03.07.1980"_qs, u"Петрова Ольга"_qs, u"3"_qs, u"Нет"_qs},
     {u"Петрова-Водкина Анна"_qs, u"28.02.1980"_qs, QString(), u"12"_qs, u"Да"_qs}},
    {{u"Кустодиев Борис"_qs, u"07.03.1978"_qs}, {u"Бенуа Александр"_qs, u"03.05.1970"_qs}},
    {{u"15.06.2018"_qs, u"01.07.2018"_qs, u"Финляндия"_qs, u"02.05.2018"_qs, u"06.2019"_qs,
      u"Финляндия, Санкт-Петербург"_qs},
     {u"01.12.2026"_qs, u"06.12.2026"_qs, u"Исландия"_qs, u"15.10.2026"_qs, u"C, туристическая"_qs,
      u"Испания, Москва"_qs}},
};

// The same days with the month first and slashes. Rows keep no leading zeros here: 06/12/2012
// becomes 6/12/2012 and 1/1/19 becomes 1/1/2019. Days up to 12, such as 3/7/1978 for 7 March,
// would show a swap of day and month.
const DateSettings American = {
    "en_US",
    u"11/5/1978",
    u"4/1/1983",
    u"06/12/2012",
    u"1/1/19",
    u"7/3/1980",
    u"2/28/80",
    u"2/3/1951",
    u"12/31/2016",
    u"08/09/56",
    u"3/7/1978",
    u"5/3/1970",
    u"6/15/2018",
    u"7/1/18",
    u"05/02/2018",
    u"12/1/2026",
    u"12/6/2026",
    u"10/15/2026",
    u"3/14/2024",
    {{u"Петрова-Водкина Елена"_qs, u"6/12/2012"_qs, u"нет"_qs, u"0"_qs, u"Да"_qs},
     {u"Петров-Водкин Иван"_qs, u"1/1/2019"_qs, u"Сидорова Анна"_qs, u"16"_qs, u"Нет"_qs}},
    {{u"Петров-Водкин Александр"_qs, u"7/3/1980"_qs, u"Петрова Ольга"_qs, u"3"_qs, u"Нет"_qs},
     {u"Петрова-Водкина Анна"_qs, u"2/28/1980"_qs, QString(), u"12"_qs, u"Да"_qs}},
    {{u"Кустодиев Борис"_qs, u"3/7/1978"_qs}, {u"Бенуа Александр"_qs, u"5/3/1970"_qs}},
    {{u"6/15/2018"_qs, u"7/1/2018"_qs, u"Финляндия"_qs, u"5/2/2018"_qs, u"06.2019"_qs,
      u"Финляндия, Санкт-Петербург"_qs},
     {u"12/1/2026"_qs, u"12/6/2026"_qs, u"Исландия"_qs, u"10/15/2026"_qs, u"C, туристическая"_qs,
      u"Испания, Москва"_qs}},
};

// The locale becomes the end of the test's name. gtest takes only letters, digits and underscores
// there and wants each name once, so "ru_RU" works where "ru-RU" would be refused, and a second
// set for the same locale would need another name.
INSTANTIATE_TEST_SUITE_P(DateSettings, KeyboardFilledTest, ::testing::Values(Russian, American),
                         [](const auto &info) { return std::string(info.param.locale); });

} // namespace
} // namespace anketer::testing
