// The questionnaires of a family checked against each other: a couple and
// their son who agree give nothing; each disagreement gives one finding that
// names both files and both fields; files that do not name each other are
// not compared.

#include "model/catalogue.h"
#include "model/date_text.h"
#include "model/family_check.h"
#include "model/questionnaire.h"
#include "store/text_codec.h"
#include "tests/support/json_fields.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <array>
#include <functional>

using namespace anketer;
using namespace anketer::testing;
using namespace Qt::StringLiterals;

namespace {

// The files are filled on 15.03.2024 and checked five days later.
const QDate Today(2024, 3, 20);

// The values index m_questionnaires and m_members and follow the order of Files, so the three
// names must stay in step with that array.
enum Member { Wife, Husband, Son };

const char *const Files[] = {"smirnova", "smirnov", "smirnov-artem"};

QString jsonPath(const char *name)
{
    // ANKETER_TEST_DATA has to be a string literal, because it is joined to the rest of the path
    // at compile time.
    return QStringLiteral(ANKETER_TEST_DATA "/family/%1.json").arg(QLatin1StringView(name));
}

using Change = std::function<void(Questionnaire &)>;

// Only builds the change; it runs later, on a freshly filled questionnaire. The lambda copies the
// pointer, not the characters of the field name, so pass a string literal.
Change text(const char *field, const QString &value)
{
    return [=](Questionnaire &q) { q.field(field).setText(value); };
}
Change day(const char *field, QDate value)
{
    return [=](Questionnaire &q) { q.field(field).setDay(value); };
}
// Rows and sub-items count from 0 and the caption is not a sub-item: cell("lvChildren", 0, 0, ...)
// sets the birth date of the child that a finding calls row 1. List cells take Windows-1251 bytes,
// unlike the edits, which take a QString.
Change cell(const char *list, qsizetype row, int subItem, const QString &value)
{
    return [=](Questionnaire &q) {
        q.field(list).setRowSubItem(row, subItem, toWindows1251(value, u"list"));
    };
}
Change caption(const char *list, qsizetype row, const QString &value)
{
    return
        [=](Questionnaire &q) { q.field(list).setRowCaption(row, toWindows1251(value, u"list")); };
}

class FamilyCheckTest : public ::testing::Test {
protected:
    // The table tests call this again before each case, so refilling has to undo whatever the
    // previous case did, a deleted child row included.
    void SetUp() override
    {
        // Findings print dates, and the expected texts hold them as 22.05.1988; the override keeps
        // them independent of the machine's locale.
        setDatePatternOverride(&m_russian);
        for (size_t i = 0; i < m_questionnaires.size(); ++i) {
            fillFromJsonFile(m_questionnaires[i], jsonPath(Files[i]));
            // The .sha name is only the label that findings print, since the data comes from the
            // .json file. The member points into m_questionnaires, so a change made there later is
            // seen by check().
            m_members[i] = {QString::fromLatin1(Files[i]) + u".sha"_s, &m_questionnaires[i]};
        }
    }
    // The override was given a pointer to m_russian, so it is withdrawn before the fixture is
    // destroyed.
    void TearDown() override { setDatePatternOverride(nullptr); }

    // One line per finding, "rule: text", in the order checkFamily returns them. Tests compare the
    // whole list, so a surplus finding fails as well as a missing one.
    QStringList check() const
    {
        QStringList lines;
        for (const FamilyFinding &finding : checkFamily(m_members, Today))
            lines.append(QString::fromLatin1(finding.rule) + u": "_s +
                         findingText(finding, m_members));
        return lines;
    }

    QLocale m_russian{QLocale::Russian, QLocale::Russia};
    std::array<Questionnaire, 3> m_questionnaires;
    std::array<FamilyMember, 3> m_members;
};

TEST_F(FamilyCheckTest, AFamilyThatAgreesHasNothingToSay)
{
    // The other table tests rest on this: a single finding there can be put down to the one change
    // made.
    EXPECT_EQ(check(), QStringList());
    EXPECT_TRUE(namesEachOther(m_questionnaires[Wife], m_questionnaires[Husband]));
    EXPECT_TRUE(namesEachOther(m_questionnaires[Son], m_questionnaires[Wife]));
    EXPECT_TRUE(namesEachOther(m_questionnaires[Husband], m_questionnaires[Son]));
}

struct QuietCase {
    const char *what;
    Member member;
    Change change;
};

TEST_F(FamilyCheckTest, NamesAreComparedAsWords)
{
    // A missing patronymic agrees, while a different one is a finding in the next test. The last
    // two cases are not about names: the Moscow address and the birth date of 15.03.2024 differ
    // from what the relatives' files say and still give nothing.
    const QuietCase cases[] = {
        {"ё written as е, other letter case", Wife, caption("lvChildren", 0, u"СМИРНОВ артем"_s)},
        {"name before surname, no patronymic", Son, text("lbedFatherName", u"Алексей Смирнов"_s)},
        {"a comma between the words", Husband,
         text("lbedPartnerName", u"Смирнова, Ольга Викторовна"_s)},
        {"a spouse who lives elsewhere", Wife,
         text("lbedPartnerRealAddress", u"г. Москва, ул. Тверская, д. 1"_s)},
        {"the son's birth date left at the day of filling (its own check says so)", Son,
         day("dtpBirthday", QDate(2024, 3, 15))},
    };
    for (const QuietCase &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.change(m_questionnaires[c.member]);
        EXPECT_EQ(check(), QStringList());
    }
}

struct DisagreementCase {
    const char *what;
    Member member;
    Change change;
    // The whole expected line. The file that speaks of a relative comes first and the relative's
    // own file second, whichever of them was changed: the address case edits the husband's file,
    // yet smirnova.sha leads.
    QString finding;
};

TEST_F(FamilyCheckTest, EachDisagreementNamesBothFilesAndFields)
{
    // For a name, the second half shows just the part that differs: Иванович against Игоревич
    // cites "Отчество", Антон against Артём cites "Имя". A child missing from the list has no row
    // to cite, so the full name is shown. The father's date swaps day and month: QDate(1986, 2, 9)
    // prints as 09.02.1986 against 02.09.1986.
    const DisagreementCase cases[] = {
        {"the spouse's birth date", Husband, day("dtpPartnerBirthday", QDate(1988, 5, 22)),
         u"family-spouse-birthday: smirnov.sha, page 4 \"Дата рождения\" супруга: 22.05.1988; "
         u"smirnova.sha, page 1 \"Дата рождения\": 21.05.1988"_s},
        {"the spouse's patronymic", Wife, text("lbedPartnerName", u"Смирнов Алексей Иванович"_s),
         u"family-spouse-name: smirnova.sha, page 4 \"Фамилия, Имя супруга(и)\": Смирнов "
         u"Алексей Иванович; smirnov.sha, page 1 \"Отчество\": Игоревич"_s},
        {"the home of spouses living together", Husband,
         text("lbedHomeAddress", u"г. Ярославль, ул. Пушкина, д. 12"_s),
         u"family-spouse-address: smirnova.sha, page 4 \"Домашний адрес (фактический)\" "
         u"супруга: г. Ярославль, ул. Пушкина, д. 10, кв. 25; smirnov.sha, page 2 \"адрес\": "
         u"г. Ярославль, ул. Пушкина, д. 12"_s},
        {"the child's birth date in a parent's list", Wife,
         cell("lvChildren", 0, 0, u"13.08.2014"_s),
         u"family-child-birthday: smirnova.sha, page 4 \"Дата рождения\" ребенка, row 1: "
         u"13.08.2014; smirnov-artem.sha, page 1 \"Дата рождения\": 12.08.2014"_s},
        {"the child's name in a parent's list", Husband,
         caption("lvChildren", 0, u"Смирнов Антон"_s),
         u"family-child-name: smirnov.sha, page 4 \"Фамилия, Имя ребенка\", row 1: Смирнов "
         u"Антон; smirnov-artem.sha, page 1 \"Имя\": Артём"_s},
        {"the child missing from a parent's list", Wife,
         [](Questionnaire &q) { q.field("lvChildren").deleteRow(0); },
         u"family-child-name: smirnova.sha, page 4 \"Фамилия, Имя ребенка\": нет в списке; "
         u"smirnov-artem.sha, page 1 \"Фамилия, Имя\": Смирнов Артём"_s},
        {"the father's birth date", Son, day("dtpFatherBirthday", QDate(1986, 2, 9)),
         u"family-parent-birthday: smirnov-artem.sha, page 6 \"Дата рождения\" отца: "
         u"09.02.1986; smirnov.sha, page 1 \"Дата рождения\": 02.09.1986"_s},
        {"the mother's patronymic", Son, text("lbedMotherName", u"Смирнова Ольга Петровна"_s),
         u"family-parent-name: smirnov-artem.sha, page 6 \"Фамилия, Имя матери\": Смирнова "
         u"Ольга Петровна; smirnova.sha, page 1 \"Отчество\": Викторовна"_s},
    };
    for (const DisagreementCase &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.change(m_questionnaires[c.member]);
        EXPECT_EQ(check(), QStringList{c.finding});
    }
}

TEST_F(FamilyCheckTest, TravellersWhoDoNotNameEachOtherAreNotCompared)
{
    // A stranger who happens to share the son's address and birthday.
    Questionnaire stranger;
    // Starting from the son's file keeps every field not replaced below equal to his, so only the
    // names and the father's birth date set the stranger apart.
    fillFromJsonFile(stranger, jsonPath(Files[Son]));
    stranger.field("lbedSurname").setText(u"Орлов"_s);
    stranger.field("lbedFatherName").setText(u"Орлов Павел"_s);
    stranger.field("lbedMotherName").setText(u"Орлова Марина"_s);
    stranger.field("dtpFatherBirthday").setDay(QDate(1970, 1, 1));
    // Shows that the empty result below comes from the pair not being related, not from their
    // fields agreeing.
    EXPECT_FALSE(namesEachOther(stranger, m_questionnaires[Wife]));
    const FamilyMember members[] = {m_members[Wife], {u"orlov.sha"_s, &stranger}};
    EXPECT_TRUE(checkFamily(members, Today).empty());
}

} // namespace

namespace {

// What the next member's questionnaire takes is said by the catalogue's rows.
TEST(FamilyShare, AFamilySharesItsHomeAndPhonesAndIsOfferedTheSurname)
{
    QStringList kept, offered;
    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.family == FamilyShare::None)
            continue;
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every unsuitable entry
        // by name.
        EXPECT_EQ(entry.tag, DocumentTag) << entry.name;
        EXPECT_EQ(entry.kind, Kind::LabeledEdit) << entry.name;
        (entry.family == FamilyShare::Kept ? kept : offered)
            .append(QString::fromLatin1(entry.name));
    }
    // The order counts too: the names are collected in catalogue order, so moving a row there
    // changes this list. Any share other than None and Kept lands in offered and would fail the
    // check after this one.
    EXPECT_EQ(kept,
              (QStringList{u"lbedHomeIndex"_s, u"lbedHomeAddress"_s, u"lbedRealIndex"_s,
                           u"lbedRealAddress"_s, u"lbedRealPhone"_s, u"lbedRegisterPhone"_s}));
    EXPECT_EQ(offered, QStringList{u"lbedSurname"_s});
}

} // namespace
