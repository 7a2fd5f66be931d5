// The check of a questionnaire's content: a carefully filled questionnaire
// passes, and each rule fires on a bad value and stays quiet on the good
// value next to it.

#include "model/catalogue.h"
#include "model/check_rules.h"
#include "model/date_text.h"
#include "model/keyboard_layout.h"
#include "model/questionnaire.h"
#include "store/date_serial.h"
#include "tests/support/cp1251.h"
#include "tests/support/json_fields.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace anketer;
using namespace anketer::testing;
using namespace Qt::StringLiterals;

namespace {

// The careful questionnaire is filled on 15.03.2024; it is checked five days later.
const QDate Today(2024, 3, 20);

// Runs the questionnaire check against data filled from JSON files and compares the findings with
// expected rules, messages, fields and rows. Each test gets a fresh fixture with q filled from the
// careful questionnaire; the small functions below build changes to it, and a test applies one,
// runs the check and looks at what came back. Tests that loop over a table fill a new
// questionnaire for each entry instead of reusing q. The date pattern is state outside the
// fixture, so it is set before the filling and taken back after the test.
class CheckRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only a pointer to the locale is handed over, so m_russian has to live until TearDown
        // takes it back. With the Russian pattern the dates in the expected messages, such as
        // 21.05.2004, do not depend on the locale of the machine that runs the tests.
        setDatePatternOverride(&m_russian);
        fillFromJsonFile(q, CarefulPath);
    }
    // The locale dies with the fixture, so the pointer must be cleared first. GoogleTest calls
    // this also when an ASSERT has left the test body early, so a failed test does not pass its
    // pattern on to the next one.
    void TearDown() override { setDatePatternOverride(nullptr); }

    // The day of the check is passed in and not taken from the clock, so a case on a boundary,
    // such as a birthday at today, gives the same result whenever the tests run.
    std::vector<Finding> check() const { return checkQuestionnaire(q, Today); }

    QLocale m_russian{QLocale::Russian, QLocale::Russia};
    Questionnaire q;
};

// Puts each finding on its own line as rule id and message. The tests stream it into their
// assertions, so a failure shows everything the check found and not only that a count or a flag
// was wrong.
QString describe(const std::vector<Finding> &findings)
{
    QStringList lines;
    for (const Finding &f : findings)
        lines.append(QString::fromLatin1(f.rule->id) + u": "_s + f.message);
    return lines.join(u'\n');
}

// Changes to the careful questionnaire.
using Change = std::function<void(Questionnaire &)>;

// Nothing is changed here: the returned function does it when it is called with a questionnaire.
// It copies the value but only the pointer to the name, so the name has to be a string literal or
// something else that lives as long as the change, which for the table of cases is until the
// program ends.
Change text(const char *name, const QString &value)
{
    return [=](Questionnaire &q) { q.field(name).setText(value); };
}
// For date fields, which take a QDate. Dates in list rows are text and go through rows() instead,
// which is how a case can hold 31.02.1987 there.
Change day(const char *name, int year, int month, int dayOfMonth)
{
    return [=](Questionnaire &q) { q.field(name).setDay(QDate(year, month, dayOfMonth)); };
}
Change tick(const char *name, bool checked)
{
    return [=](Questionnaire &q) { q.field(name).setChecked(checked); };
}
// The index counts the items of the family status box from 0. The cases use 0 for not married, 2
// for divorced and 3 for a civil marriage; the careful questionnaire itself is married and names a
// spouse.
Change status(int index)
{
    return [=](Questionnaire &q) { q.field("cbxFamilyStatus").setItemIndex(index); };
}
// Replaces the whole list, so row numbers in the findings count from the first row given here and
// no row of the careful questionnaire mixes in. The first string of a row is its first column and
// the others follow in column order; every row needs at least one string, because front() is taken
// without a test.
Change rows(const char *list, const std::vector<QStringList> &content)
{
    return [=](Questionnaire &q) {
        Field &field = q.field(list);
        field.clearRows();
        for (const QStringList &row : content) {
            // The row has to be appended before its other columns, since appendSubItem is not told
            // which row it belongs to.
            field.appendRow(cp1251(row.front()));
            // Starts at 1 because column 0 went in with the row itself; a row of one string skips
            // the loop.
            for (qsizetype i = 1; i < row.size(); ++i)
                field.appendSubItem(cp1251(row[i]));
        }
    };
}
// Applies the changes in the order given, so if both touch the same field the second one stands.
// Both are kept by value in the result, and a call can be nested in another to join three changes.
Change both(Change first, Change second)
{
    return [=](Questionnaire &q) {
        first(q);
        second(q);
    };
}

// In the column order of lvCountries: start, end, country, date the visa was asked for, visa type,
// consulate. trip() takes indexes 2, 4 and 5 from here, and tests take 0, 1 or 3 for the dates
// they leave alone, so the order must not change.
const QString Trip[] = {QStringLiteral("10.07.2019"),    QStringLiteral("24.07.2019"),
                        QStringLiteral("Италия"),        QStringLiteral("14.05.2019"),
                        QStringLiteral("туристическая"), QStringLiteral("Италии, Москва")};
// Leaves a single trip in the list with three chosen dates. The arguments are start, end and visa,
// but the visa date goes into the fourth column, after the country.
Change trip(const QString &start, const QString &end, const QString &visa)
{
    return rows("lvCountries", {{start, end, Trip[2], visa, Trip[4], Trip[5]}});
}
// Leaves a single child, so a finding about it is on row 0 and its message says row 1. The third
// column, left empty here, is the child's spouse; a case that needs one calls rows() itself.
Change child(const QString &birthday, const QString &name = QStringLiteral("Смирнов Артём"))
{
    return rows("lvChildren",
                {{name, birthday, QString(), QStringLiteral("0"), QStringLiteral("Да")}});
}
// Same five columns as a child. A brother is judged by the parents' birthdays: 18.07.1975 is one
// day short of the mother's 12th birthday, 19.07.1975, but well after the father's, 11.02.1972, so
// the case turns on the mother alone.
Change brother(const QString &birthday)
{
    return rows("lvBrothers", {{QStringLiteral("Кузнецов Дмитрий"), birthday, QString(),
                                QStringLiteral("0"), QStringLiteral("Нет")}});
}

// One row of the table: apply the change to the careful questionnaire, then expect the named rule
// to fire or not. A case that fires must name its field, because the test looks that name up; a
// quiet case leaves it null and it is not read.
struct Case {
    const char *what;
    const char *rule;
    bool fires;
    Change change;
    const char *field = nullptr; // where a finding takes the user, when it fires
};

// The careful questionnaire: born 21.05.1988, filled in 15.03.2024, father
// born 11.02.1960 and dead 30.11.2019, mother born 19.07.1963.
const std::vector<Case> &cases()
{
    // Built once, on the first call, and shared by two tests. Most limits are tested from both
    // sides: born 21.05.1988, the user is 16 in 2004, so service from 2003 fires and from 2004
    // does not. A quiet case speaks for its own rule only: the birthday 15.03.2024 is quiet for
    // born-after-filling while the same value fires birthday-unset. A new rule needs at least one
    // case that fires and one that stays quiet, or the test of the rule table fails.
    static const std::vector<Case> table = {
        {"surname of blanks", "surname-empty", true, text("lbedSurname", u"   "_s), "lbedSurname"},
        {"surname of two letters", "surname-empty", false, text("lbedSurname", u"Ли"_s)},
        {"name empty", "name-empty", true, text("lbedName", {}), "lbedName"},
        {"name of two letters", "name-empty", false, text("lbedName", u"Ия"_s)},

        {"birthday at the date of filling", "birthday-unset", true, day("dtpBirthday", 2024, 3, 15),
         "dtpBirthday"},
        {"birthday at today", "birthday-unset", true, day("dtpBirthday", 2024, 3, 20),
         "dtpBirthday"},
        {"birthday the day before filling", "birthday-unset", false,
         day("dtpBirthday", 2024, 3, 14)},
        {"named father's birthday at the date of filling", "birthday-unset", true,
         day("dtpFatherBirthday", 2024, 3, 15), "dtpFatherBirthday"},
        {"unnamed father's birthday at the date of filling", "birthday-unset", false,
         both(text("lbedFatherName", {}), day("dtpFatherBirthday", 2024, 3, 15))},

        {"birthday the day after filling", "born-after-filling", true,
         day("dtpBirthday", 2024, 3, 16), "dtpBirthday"},
        {"birthday on the date of filling", "born-after-filling", false,
         day("dtpBirthday", 2024, 3, 15)},
        {"mother born in 2055", "born-after-filling", true, day("dtpMotherBirthday", 2055, 7, 19),
         "dtpMotherBirthday"},
        {"child born the day after filling", "born-after-filling", true, child(u"16.03.2024"_s),
         "lvChildren"},
        {"child born on the date of filling", "born-after-filling", false, child(u"15.03.2024"_s)},
        {"child's birthday no date", "born-after-filling", false, child(u"весной"_s)},

        {"a friend born on 31 February", "impossible-date", true,
         rows("lvFriends", {{u"Орлова Марина"_s, u"31.02.1987"_s}}), "lvFriends"},
        {"a trip that ends in month 99", "impossible-date", true,
         trip(Trip[0], u"99.99.2019"_s, Trip[3]), "lvCountries"},
        {"a child born on 29 February of a leap year", "impossible-date", false,
         child(u"29.02.2012"_s)},
        {"a friend's birthday that is no date", "impossible-date", false,
         rows("lvFriends", {{u"Орлова Марина"_s, u"весной"_s}})},
        {"an impossible date in a column that holds no date", "impossible-date", false,
         rows("lvFriends", {{u"31.02.1987"_s, u"05.12.1987"_s}})},

        {"father dead the day before his birth", "death-before-birth", true,
         day("dtpFatherDeathday", 1960, 2, 10), "dtpFatherDeathday"},
        {"father dead on the day of his birth", "death-before-birth", false,
         day("dtpFatherDeathday", 1960, 2, 11)},
        {"father's birth never set, his death before the date of filling", "death-before-birth",
         false, day("dtpFatherBirthday", 2024, 3, 15)},
        {"father's birth left at today, his death before it", "death-before-birth", false,
         day("dtpFatherBirthday", 2024, 3, 20)},
        {"a death date before birth, box not ticked", "death-before-birth", false,
         both(tick("chbxFatherDead", false), day("dtpFatherDeathday", 1950, 1, 1))},
        {"father dead the day after filling", "death-after-filling", true,
         day("dtpFatherDeathday", 2024, 3, 16), "dtpFatherDeathday"},
        {"father dead on the date of filling", "death-after-filling", false,
         day("dtpFatherDeathday", 2024, 3, 15)},

        {"mother ticked dead, date at filling", "death-date-unset", true,
         tick("chbxMotherDead", true), "dtpMotherDeathday"},
        {"father's death at today", "death-date-unset", true, day("dtpFatherDeathday", 2024, 3, 20),
         "dtpFatherDeathday"},
        {"mother ticked dead with her date", "death-date-unset", false,
         both(tick("chbxMotherDead", true), day("dtpMotherDeathday", 2020, 4, 1))},

        {"army in the year before the 16th birthday", "army-before-16", true,
         both(tick("chbxArmy", true), text("lbedArmy", u"2003–2005"_s)), "lbedArmy"},
        {"army from the year of the 16th birthday", "army-before-16", false,
         both(tick("chbxArmy", true), text("lbedArmy", u"2004–2006"_s))},
        {"early army year, box not ticked", "army-before-16", false, text("lbedArmy", u"1990"_s)},
        {"army text without a year", "army-before-16", false,
         both(tick("chbxArmy", true), text("lbedArmy", u"два года"_s))},
        {"army year after the year of filling", "army-after-filling", true,
         both(tick("chbxArmy", true), text("lbedArmy", u"2023–2025"_s)), "lbedArmy"},
        {"army up to the year of filling", "army-after-filling", false,
         both(tick("chbxArmy", true), text("lbedArmy", u"2022–2024"_s))},

        {"work since the year before birth", "job-year-before-birth", true,
         text("lbedJobYear", u"1987"_s), "lbedJobYear"},
        {"work since \"с 1987\"", "job-year-before-birth", true, text("lbedJobYear", u"с 1987"_s),
         "lbedJobYear"},
        {"work since the year of birth", "job-year-before-birth", false,
         text("lbedJobYear", u"1988"_s)},
        {"work since a text without a year", "job-year-before-birth", false,
         text("lbedJobYear", u"87"_s)},
        {"work since the year after filling", "job-year-after-filling", true,
         text("lbedJobYear", u"2025"_s), "lbedJobYear"},
        {"work since the year of filling", "job-year-after-filling", false,
         text("lbedJobYear", u"2024"_s)},

        {"child born the day before your 12th birthday", "born-before-parent-12", true,
         child(u"20.05.2000"_s), "lvChildren"},
        {"child born on your 12th birthday", "born-before-parent-12", false,
         child(u"21.05.2000"_s)},
        {"your birthday never set: the children are not judged by it", "born-before-parent-12",
         false, both(day("dtpBirthday", 2024, 3, 15), child(u"12.08.2014"_s))},
        {"you born before your father's 12th birthday", "born-before-parent-12", true,
         day("dtpFatherBirthday", 1976, 5, 22), "dtpFatherBirthday"},
        {"you born on your father's 12th birthday", "born-before-parent-12", false,
         day("dtpFatherBirthday", 1976, 5, 21)},
        {"brother born the day before your mother's 12th birthday", "born-before-parent-12", true,
         brother(u"18.07.1975"_s), "lvBrothers"},
        {"brother born on your mother's 12th birthday", "born-before-parent-12", false,
         brother(u"19.07.1975"_s)},

        {"trip ends the day before it starts", "trip-end-before-start", true,
         trip(u"10.07.2019"_s, u"09.07.2019"_s, u"14.05.2019"_s), "lvCountries"},
        {"trip of one day", "trip-end-before-start", false,
         trip(u"10.07.2019"_s, u"10.07.2019"_s, u"14.05.2019"_s)},
        {"visa asked the day after the start", "trip-visa-after-start", true,
         trip(u"10.07.2019"_s, u"24.07.2019"_s, u"11.07.2019"_s), "lvCountries"},
        {"visa asked on the day of the start", "trip-visa-after-start", false,
         trip(u"10.07.2019"_s, u"24.07.2019"_s, u"10.07.2019"_s)},
        {"trip starts the day after filling", "trip-after-filling", true,
         trip(u"16.03.2024"_s, u"20.03.2024"_s, u"01.02.2024"_s), "lvCountries"},
        {"trip starts on the date of filling", "trip-after-filling", false,
         trip(u"15.03.2024"_s, u"20.03.2024"_s, u"01.02.2024"_s)},

        {"married without a spouse", "married-no-spouse", true, text("lbedPartnerName", {}),
         "lbedPartnerName"},
        {"civil marriage without a spouse", "married-no-spouse", true,
         both(status(3), text("lbedPartnerName", {})), "lbedPartnerName"},
        {"not married without a spouse", "married-no-spouse", false,
         both(status(0), text("lbedPartnerName", {}))},
        {"not married with a spouse", "spouse-not-married", true, status(0), "cbxFamilyStatus"},
        {"divorced with a spouse", "spouse-not-married", true, status(2), "cbxFamilyStatus"},
        {"in a civil marriage with a spouse", "spouse-not-married", false, status(3)},

        {"a Latin o in a Cyrillic surname", "mixed-letters", true, text("lbedSurname", u"Иванoв"_s),
         "lbedSurname"},
        {"a Cyrillic а in a Latin word", "mixed-letters", true, text("lbedFirmName", u"Sаmsung"_s),
         "lbedFirmName"},
        {"a Latin letter that does not look Cyrillic", "mixed-letters", false,
         text("lbedSurname", u"Иваnов"_s)},
        {"a word of one Latin letter among Cyrillic words", "mixed-letters", false,
         text("lbedHomeAddress", u"ул. Ленина, д. 5 A"_s)},
        {"a Latin C in a friend's name", "mixed-letters", true,
         rows("lvFriends", {{u"Cмирнов Пётр"_s, u"01.01.1990"_s}}), "lvFriends"},

        {"surname on the Latin layout", "keyboard-layout", true, text("lbedSurname", u"Bdfyjd"_s),
         "lbedSurname"},
        {"Анна Иванова on the Latin layout", "keyboard-layout", true,
         text("lbedMotherName", u"Fyyf Bdfyjdf"_s), "lbedMotherName"},
        {"Сергей on the Latin layout", "keyboard-layout", true,
         text("lbedPartnerName", u"Cthutq"_s), "lbedPartnerName"},
        {"a child's name on the Latin layout", "keyboard-layout", true,
         child(u"12.08.2014"_s, u"Cvbhyjd Fhn`v"_s), "lvChildren"},
        {"an address on the Latin layout", "keyboard-layout", true,
         text("lbedRealAddress", u"ek. Ktybyf"_s), "lbedRealAddress"},
        {"a child's spouse on the Latin layout", "keyboard-layout", true,
         rows("lvChildren",
              {{u"Смирнов Иван"_s, u"12.08.2014"_s, u"Fyyf Bdfyjdf"_s, u"0"_s, u"Нет"_s}}),
         "lvChildren"},
        {"a consulate on the Latin layout", "keyboard-layout", true,
         rows("lvCountries", {{u"10.07.2019"_s, u"24.07.2019"_s, u"Финляндия"_s, u"14.05.2019"_s,
                               u"туристическая"_s, u"Vjcrdf"_s}}),
         "lvCountries"},
        {"a visa type on the Latin layout", "keyboard-layout", false,
         rows("lvCountries", {{u"10.07.2019"_s, u"24.07.2019"_s, u"Финляндия"_s, u"14.05.2019"_s,
                               u"Ceve"_s, u"Москва"_s}})},
        {"a surname written in Latin letters", "keyboard-layout", false,
         text("lbedSurname", u"Ivanov"_s)},
        {"a foreign name", "keyboard-layout", false, text("lbedPartnerName", u"John Smith"_s)},
        {"a town written in Latin letters", "keyboard-layout", false,
         text("lbedBurnPlace", u"g. Tver"_s)},
        {"Latin layout in a field that holds no name", "keyboard-layout", false,
         text("lbedJob", u"Bdfyjd"_s)},

        {"a phone without a digit", "phone-no-digit", true, text("lbedRealPhone", u"нет"_s),
         "lbedRealPhone"},
        {"a short phone", "phone-no-digit", false, text("lbedRealPhone", u"112"_s)},
        {"no fax", "phone-no-digit", false, text("lbedFirmFax", {})},

        {"a friend twice", "duplicate-rows", true,
         rows("lvFriends",
              {{u"Орлова Марина"_s, u"05.12.1987"_s}, {u"Орлова Марина"_s, u"05.12.1987"_s}}),
         "lvFriends"},
        {"two friends of one name", "duplicate-rows", false,
         rows("lvFriends",
              {{u"Орлова Марина"_s, u"05.12.1987"_s}, {u"Орлова Марина"_s, u"05.12.1978"_s}})},
    };
    return table;
}

// The other tests lean on this one. Those that expect exactly one finding after one change, or a
// full list of findings, hold only while the unchanged questionnaire gives none.
TEST_F(CheckRulesTest, ACarefullyFilledQuestionnaireHasNoFinding)
{
    const std::vector<Finding> findings = check();
    EXPECT_TRUE(findings.empty()) << describe(findings).toStdString();
}

// Reads a second file into its own questionnaire and leaves q alone; the fixture is used for its
// date pattern.
TEST_F(CheckRulesTest, TheSampleQuestionnaireHasNoFinding)
{
    Questionnaire sample;
    fillFromJsonFile(sample, SamplePath);
    const std::vector<Finding> findings = checkQuestionnaire(sample, Today);
    EXPECT_TRUE(findings.empty()) << describe(findings).toStdString();
}

TEST_F(CheckRulesTest, EachRuleFiresOnItsCaseAndStaysQuietNextToIt)
{
    for (const Case &c : cases()) {
        // Adds the name of the case to each failure until the end of this pass of the loop;
        // without it a failure would not tell which row of the table it came from.
        SCOPED_TRACE(c.what);
        // A new questionnaire for every case, since a change is not undone: kept in one object, an
        // emptied surname would still be empty in the cases after it.
        Questionnaire changed;
        fillFromJsonFile(changed, CarefulPath);
        c.change(changed);
        const std::vector<Finding> findings = checkQuestionnaire(changed, Today);
        // Takes the first finding of the rule under test and passes over those of other rules, as
        // one change may well break several.
        const auto found = std::find_if(findings.begin(), findings.end(), [&](const Finding &f) {
            // Compares the characters of the ids. The pointers may differ for equal text, as one
            // literal is in the rule table and the other in the table of cases.
            return qstrcmp(f.rule->id, c.rule) == 0;
        });
        EXPECT_EQ(found != findings.end(), c.fires) << describe(findings).toStdString();
        // If the rule should have fired and did not, the line above has already reported it, and
        // there is no finding to look into: found is then the end iterator and must not be
        // followed.
        if (c.fires && found != findings.end()) {
            // Guards the front() below. As an ASSERT it ends the whole test, so the cases after a
            // finding without a field are not run.
            ASSERT_FALSE(found->fields.empty());
            // The first field of a finding is where the user is taken. Findings hold fields as
            // indexes into the catalogue, so the name in the case is turned into its index first.
            EXPECT_EQ(found->fields.front(), indexOf(c.field));
        }
    }
}

// Holds the rule table and the table of cases together, in both directions. It needs neither a
// questionnaire nor a date pattern, so it does without the fixture.
TEST(CheckRuleTable, EveryRuleHasACaseThatFiresAndOneThatDoesNot)
{
    std::set<std::string> fires, quiet, ids;
    for (const Case &c : cases())
        (c.fires ? fires : quiet).insert(c.rule);
    for (const CheckRule &rule : checkRules()) {
        // insert() reports false in second when the id is already there, which catches two rules
        // with one id.
        EXPECT_TRUE(ids.insert(rule.id).second) << rule.id;
        EXPECT_TRUE(fires.count(rule.id)) << rule.id;
        EXPECT_TRUE(quiet.count(rule.id)) << rule.id;
    }
    // The reverse check, possible only after ids has been filled: an id in a firing case that no
    // rule has, such as a misspelt one, is reported here by name.
    for (const std::string &id : fires)
        EXPECT_TRUE(ids.count(id)) << id;
}

// Typing Иванов with the Latin layout on gives Bdfyjd. The size is asserted before findings[0] is
// touched, and a size of one also shows that no other rule objects to the surname. The replacement
// is the bare new text, while the message wraps it in quotes.
TEST_F(CheckRulesTest, TheLayoutFindingOffersTheConvertedText)
{
    q.field("lbedSurname").setText(u"Bdfyjd"_s);
    const std::vector<Finding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << describe(findings).toStdString();
    EXPECT_EQ(findings[0].message, u"Возможно, набрано в английской раскладке: «Иванов»"_s);
    EXPECT_EQ(findings[0].replacement, u"Иванов"_s);
    EXPECT_EQ(pageNumberOf(findings[0]), 1);
    EXPECT_EQ(fieldLabelOf(findings[0]), u"Фамилия"_s);
}

// A word of mixed letters is mended where the letters of one alphabet are
// more: the others become their twins; with as many of each, which word was
// meant is not certain, and nothing is offered.
TEST_F(CheckRulesTest, AMixedWordOffersItsMendWhereTheAlphabetIsCertain)
{
    // This array hides the function cases() inside the test. Counting letters gives the expected
    // mends: Mосква has one Latin letter against five Russian, so M is replaced; уаndex has two
    // Russian against four Latin, so у and а become y and a; Mо has one of each and gets an empty
    // replacement. The replacement is the text of the whole field, with г. or mail@ kept. Mарина
    // would be as clear as Mосква, but a finding in a list row offers none.
    const struct {
        const char *what;
        Change change;
        QString message;
        QString replacement;
    } cases[] = {
        {"a Latin M in a Russian town", text("lbedBurnPlace", u"г. Mосква"_s),
         u"В слове «Mосква» смешаны русские и латинские буквы: латинская «M»"_s, u"г. Москва"_s},
        {"Russian letters in a Latin word", text("lbedFirmEMail", u"mail@уаndex.ru"_s),
         u"В слове «уаndex» смешаны русские и латинские буквы: русские «у», «а»"_s,
         u"mail@yandex.ru"_s},
        {"as many letters of each", text("lbedRealAddress", u"ул. Mо, 5"_s),
         u"В слове «Mо» смешаны русские и латинские буквы: латинская «M»"_s, QString()},
        {"a list row, mended in its editors",
         rows("lvFriends", {{u"Орлова Mарина"_s, u"05.12.1987"_s}}),
         u"Строка 1: В слове «Mарина» смешаны русские и латинские буквы: латинская «M»"_s,
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Questionnaire changed;
        fillFromJsonFile(changed, CarefulPath);
        c.change(changed);
        const std::vector<Finding> findings = checkQuestionnaire(changed, Today);
        const auto mixed = std::find_if(findings.begin(), findings.end(), [](const Finding &f) {
            return qstrcmp(f.rule->id, "mixed-letters") == 0;
        });
        // Has to be an ASSERT, as the next lines read through the iterator.
        ASSERT_NE(mixed, findings.end()) << describe(findings).toStdString();
        EXPECT_EQ(mixed->message, c.message);
        EXPECT_EQ(mixed->replacement, c.replacement);
    }
}

// An age a message names is reached or still ahead of today.
TEST_F(CheckRulesTest, AnAgeAheadIsSaidInTheFutureTense)
{
    // Today is 20.03.2024. Born 21.05.1988, the user was 16 on 21.05.2004, which is past. Born
    // 01.01.2010, the 16th birthday is 01.01.2026, and born 01.01.2013 the 12th is 01.01.2025:
    // both lie ahead, so the verb changes from исполнилось to исполнится. The whole message is
    // compared, so the date in brackets is checked too.
    const struct {
        const char *what;
        Change change;
        const char *rule;
        QString message;
    } cases[] = {
        {"army before a 16th birthday that is past",
         both(tick("chbxArmy", true), text("lbedArmy", u"2003"_s)), "army-before-16",
         u"Год службы в армии 2003 — раньше, чем вам исполнилось 16 лет (21.05.2004)"_s},
        {"army before a 16th birthday still ahead",
         both(day("dtpBirthday", 2010, 1, 1),
              both(tick("chbxArmy", true), text("lbedArmy", u"2020"_s))),
         "army-before-16",
         u"Год службы в армии 2020 — раньше, чем вам исполнится 16 лет (01.01.2026)"_s},
        {"a child born before your 12th birthday, still ahead",
         both(day("dtpBirthday", 2013, 1, 1), child(u"01.01.2020"_s)), "born-before-parent-12",
         u"Строка 1: Дата рождения ребёнка 01.01.2020 — раньше, чем вам исполнится 12 лет "
         u"(01.01.2025)"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Questionnaire changed;
        fillFromJsonFile(changed, CarefulPath);
        c.change(changed);
        const std::vector<Finding> findings = checkQuestionnaire(changed, Today);
        // The changed birthdays may upset other rules as well, so only the finding of the rule
        // named in the case is compared.
        const auto found = std::find_if(findings.begin(), findings.end(), [&c](const Finding &f) {
            return qstrcmp(f.rule->id, c.rule) == 0;
        });
        ASSERT_NE(found, findings.end()) << describe(findings).toStdString();
        EXPECT_EQ(found->message, c.message);
    }
}

// Rows in a run with the same finding are one finding of them all, however
// many: a list copied a thousand times reads as two lines.
TEST_F(CheckRulesTest, ARunOfRowsWithOneFindingIsOneFinding)
{
    // This birthday is later than the date of filling, so each such row has a finding of its own,
    // besides any for repeating an earlier row. The next two rows are faultless and share a
    // birthday but not a name, so they do not count as copies of each other.
    const QStringList a{u"Орлова Марина"_s, u"05.12.2027"_s};
    const QStringList b{u"Орлов Пётр"_s, u"01.02.1985"_s};
    const QStringList c2{u"Орлов Иван"_s, u"01.02.1985"_s};
    // The o in Орлoв is a Latin letter, here in the child's name. The next row has the same word
    // in its third column, the spouse. The two findings read alike and lie on neighbouring rows,
    // but in different columns, so they must stay two.
    const QStringList child{u"Орлoв Иван"_s};
    const QStringList partner{u"Орлова Анна"_s, QString(), u"Орлoв Иван"_s};
    const QString mixed = u"В слове «Орлoв» смешаны русские и латинские буквы: латинская «o»"_s;
    // Messages count rows from 1 and runs from 0: rows 1–1001 are the run {0, 1000}. A run breaks
    // at a row without the finding, as in {a, b, a, a}, where row 1 stands apart from rows 3–4. It
    // also breaks where the finding differs: in {b, c2, b, c2} row 3 repeats row 1 but row 4
    // repeats row 2, so neighbours stay separate. A case that names no list is about the friends.
    const struct {
        const char *what;
        std::vector<QStringList> rows;
        QStringList messages;
        std::vector<std::pair<qsizetype, qsizetype>> runs; // first and last row of each
        const char *list = "lvFriends";
    } cases[] = {
        {"one row",
         {a},
         {u"Строка 1: Дата рождения 05.12.2027 позже даты заполнения 15.03.2024"_s},
         {{0, 0}}},
        {"a row and a thousand copies",
         std::vector<QStringList>(1001, a),
         {u"Строки 1–1001: Дата рождения 05.12.2027 позже даты заполнения 15.03.2024"_s,
          u"Строки 2–1001 повторяют строку 1"_s},
         {{0, 1000}, {1, 1000}}},
        {"copies with another row between",
         {a, b, a, a},
         {u"Строка 1: Дата рождения 05.12.2027 позже даты заполнения 15.03.2024"_s,
          u"Строки 3–4: Дата рождения 05.12.2027 позже даты заполнения 15.03.2024"_s,
          u"Строки 3–4 повторяют строку 1"_s},
         {{0, 0}, {2, 3}, {2, 3}}},
        {"two rows repeated in turn",
         {b, c2, b, c2},
         {u"Строка 3 повторяет строку 1"_s, u"Строка 4 повторяет строку 2"_s},
         {{2, 2}, {3, 3}}},
        {"one finding in another column of the next row",
         {child, partner},
         {u"Строка 1: "_s + mixed, u"Строка 2: "_s + mixed},
         {{0, 0}, {1, 1}},
         "lvChildren"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Questionnaire changed;
        fillFromJsonFile(changed, CarefulPath);
        // rows() only builds the change; the second pair of brackets applies it at once.
        rows(c.list, c.rows)(changed);
        const std::vector<Finding> findings = checkQuestionnaire(changed, Today);
        QStringList messages;
        std::vector<std::pair<qsizetype, qsizetype>> runs;
        for (const Finding &f : findings) {
            messages.append(f.message);
            runs.emplace_back(f.row, f.lastRow);
        }
        // Compares the full lists, so a finding too many, one missing or a different order fails
        // as well as a wrong text.
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(runs, c.runs);
    }
}

// The findings come page after page, on a page in its Tab order, whatever
// the order of the rules that made them.
TEST_F(CheckRulesTest, FindingsComeInTheOrderOfThePagesAndTheirFields)
{
    // The changes are applied to q in an order unlike the expected one, so the result cannot come
    // out sorted by luck. The visa date stays in 2019, before the start, and the trip ends after
    // it starts, so the start after the date of filling is the one thing wrong with this trip.
    trip(u"10.07.2025"_s, u"24.07.2025"_s, Trip[3])(q); // page 8, its rule before the others
    rows("lvFriends", {{u"Орлова Марина"_s, u"05.12.1987"_s},
                       {u"Орлова Марина"_s, u"05.12.1987"_s}})(q); // page 7
    text("lbedFirmFax", u"нет"_s)(q);                              // page 3
    text("lbedRealPhone", u"нет"_s)(q);                            // page 2
    child(u"20.05.2000"_s)(q);                                     // page 4
    text("lbedSurname", u"Bdfyjd"_s)(q);                           // page 1, the last rules
    text("lbedName", {})(q);                                       // page 1, the second rule
    QStringList order;
    // Each line gives the page, the rule id and the name of the first field. On page 1 the surname
    // comes before the name, although the rule for the name stands earlier in the rule table.
    for (const Finding &f : check())
        order.append(QString::number(pageNumberOf(f)) + u' ' + QString::fromLatin1(f.rule->id) +
                     u' ' + QString::fromLatin1(catalogue()[size_t(f.fields.front())].name));
    // Joined into one text, the two orders are shown line by line by GoogleTest when they differ.
    EXPECT_EQ(order.join(u'\n').toStdString(),
              (QStringList{u"1 keyboard-layout lbedSurname"_s, u"1 name-empty lbedName"_s,
                           u"2 phone-no-digit lbedRealPhone"_s, u"3 phone-no-digit lbedFirmFax"_s,
                           u"4 born-before-parent-12 lvChildren"_s, u"7 duplicate-rows lvFriends"_s,
                           u"8 trip-after-filling lvCountries"_s})
                  .join(u'\n')
                  .toStdString());
}

// The user is 12 on 21.05.2000 and the child was born the day before. The row is 0 in the finding
// and 1 in the message, and the label is that of the column with the bad date, not of the list.
TEST_F(CheckRulesTest, AListFindingNamesItsRowPageAndColumn)
{
    child(u"20.05.2000"_s)(q);
    const std::vector<Finding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << describe(findings).toStdString();
    EXPECT_EQ(findings[0].row, 0);
    EXPECT_EQ(pageNumberOf(findings[0]), 4);
    EXPECT_EQ(fieldLabelOf(findings[0]), u"Дата рождения"_s);
    EXPECT_EQ(findings[0].message,
              u"Строка 1: Дата рождения ребёнка 20.05.2000 — раньше, чем вам исполнилось 12 лет "
              u"(21.05.2000)"_s);
}

// A row's birth date with a short year, as a hand-made file or an older
// program writes it: the check reads it as the window does when the row is
// selected, the latest such year not after today.
TEST_F(CheckRulesTest, AShortYearInAListRowIsReadAsTheWindowReadsIt)
{
    // The check is told the day as an argument, but the window's reading takes it from the current
    // time. Both must have the same today, or the century chosen for a short year could differ
    // between them.
    setNowSerialOverride([] { return serialFromDate(Today); });
    const struct {
        // Year 30 could be 2030 or 1930; 2030 is after 20.03.2024, so 1930 is right. Each list has
        // an editor of its own that shows the birthday of the selected row.
        const char *list;
        QStringList row;
        const char *editor;
    } cases[] = {
        {"lvFriends", {u"Петров Пётр"_s, u"1.1.30"_s}, "dtpFriendBirthday"},
        {"lvBrothers",
         {u"Петров Павел"_s, u"1.1.30"_s, u""_s, u"0"_s, u"Нет"_s},
         "dtpBrotherBirthday"},
        {"lvChildren",
         {u"Петров Иван"_s, u"01.01.30"_s, u""_s, u"0"_s, u"Нет"_s},
         "dtpChildBirthday"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        Questionnaire checked;
        fillFromJsonFile(checked, CarefulPath);
        rows(c.list, {c.row})(checked);
        // Read as 2030, the birthday would be after the date of filling, and the message about it
        // would spell out the year.
        for (const Finding &f : checkQuestionnaire(checked, Today))
            EXPECT_FALSE(f.message.contains(u"2030"_s)) << f.message.toStdString();
        // Selecting the row is what brings its values into the editors, so it must come before the
        // editor's day is read.
        checked.field(c.list).setSelectedIndex(0);
        EXPECT_EQ(checked.field(c.editor).day(), QDate(1930, 1, 1));
    }
    // TearDown does not take this override back. The loop uses EXPECT, which goes on after a
    // failure; an ASSERT there would return before this line and leave the fixed day to later
    // tests.
    setNowSerialOverride({});
}

// Two faults are put in first, so that the check has something to report and the comparison is not
// made over an idle run. The bytes are saved after the changes and before the check, so any
// difference comes from the check.
TEST_F(CheckRulesTest, TheCheckChangesNothing)
{
    text("lbedSurname", u"Bdfyjd"_s)(q);
    tick("chbxMotherDead", true)(q);
    const QByteArray before = q.saveBytes();
    EXPECT_FALSE(check().empty());
    EXPECT_EQ(q.saveBytes(), before);
}

// Some Russian letters sit on punctuation keys: the comma gives б, the grave accent ё, the
// apostrophe э and the opening brace a capital Х. The last text has no Latin letter and comes back
// as it was, its comma and full stop included.
TEST(KeyboardLayout, KeysGiveTheirRussianLetters)
{
    EXPECT_EQ(fromLatinLayout(u"Ukt, Ctv`yjd"), u"Глеб Семёнов"_s);
    EXPECT_EQ(fromLatinLayout(u"{jkjl 'nj ,fhfy"), u"Холод это баран"_s);
    EXPECT_EQ(fromLatinLayout(u"12, ул."), u"12, ул."_s);
}

} // namespace
