/*
 * Compares the questionnaires of one family with each other and lists where two of them disagree
 * on a name, a birth date or a shared address. checkFamily wraps each questionnaire in a
 * Traveller, which splits the names into comparable words once, and FamilyCheck then tries each
 * ordered pair as spouses, as parent and child, and as child and parent. A relation is recognised
 * when one questionnaire names the other traveller; where the naming goes one way only, a matching
 * birth date helps to find the row or field that names the person differently. A finding points at
 * its two sides by position in the members, so sideText and findingText need the same members in
 * the same order.
 */
#include "model/family_check.h"

#include "model/catalogue.h"
#include "model/check_rules.h"
#include "model/component_name.h"
#include "model/date_text.h"
#include "model/questionnaire.h"
#include "store/errors.h"
#include "store/text_codec.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace anketer {

namespace {

// The children list's columns of the child's name and birth date.
constexpr int CaptionColumn = listColumn("lvChildren"_component, "lbedChildName"_component);
constexpr int BirthdayColumn = listColumn("lvChildren"_component, "dtpChildBirthday"_component);

// A name as words to compare: letter case, "ё" and the commas and full
// stops between words do not count.
QStringList words(const QString &text)
{
    // Lower case comes first, so that a capital "Ё" is folded by the next replacement too.
    QString folded = text.toLower();
    folded.replace(u'ё', u'е');
    folded.replace(u',', u' ');
    folded.replace(u'.', u' ');
    // Runs of separators leave no empty words: "Смирнов, А.И." gives "смирнов", "а", "и". A blank
    // text gives an empty list.
    return folded.split(u' ', Qt::SkipEmptyParts);
}

// One traveller of the family as the others may name them.
struct Traveller {
    // Must stay declared ahead of the names and the filling day: members are initialised in this
    // order, and those are read through it. It is a reference, so the questionnaire has to outlive
    // the traveller.
    const Questionnaire &questionnaire;
    QString file;
    QStringList surname, name, patronymic;
    QDate filling;

    // The member's questionnaire pointer is dereferenced unchecked and must not be null. The names
    // are split here once, while text() and day() read the questionnaire at each call.
    explicit Traveller(const FamilyMember &member)
        : questionnaire(*member.questionnaire), file(member.file),
          surname(words(text("lbedSurname"_component))), name(words(text("lbedName"_component))),
          patronymic(words(text("lbedPatronymic"_component))),
          filling(questionnaire.field("dtpDate"_component).day())
    {
    }

    QString text(const char *field) const { return questionnaire.field(field).text(); }
    QDate day(const char *field) const { return questionnaire.field(field).day(); }

    // Whether a mention ("Смирнов Алексей Игоревич", "Алексей Смирнов") names
    // this traveller: surname and name in either order, then nothing or the
    // patronymic.
    bool namedBy(const QString &mention) const
    {
        // Without this, a traveller with neither surname nor name would match an empty mention,
        // and two blank questionnaires would count as naming each other.
        if (surname.isEmpty() || name.isEmpty())
            return false;
        const QStringList said = words(mention);
        const auto startsWith = [&said](const QStringList &a, const QStringList &b) {
            return said.size() >= a.size() + b.size() && said.mid(0, a.size()) == a &&
                   said.mid(a.size(), b.size()) == b;
        };
        // Counted in words, not fields, so a surname or name of several words works. For "Смирнов
        // Алексей Игоревич" own is 2 and the one word left must equal the patronymic; "Смирнов
        // Алексей" ends at 2 and passes without one. Initials do not match a full name, and a
        // traveller without a patronymic is not matched by a mention that gives one.
        const qsizetype own = surname.size() + name.size();
        if (!startsWith(surname, name) && !startsWith(name, surname))
            return false;
        return said.size() == own || said.mid(own) == patronymic;
    }
};

QString shown(QDate day)
{
    return dateText(day, currentDatePattern());
}

// A date box still at the day it started with says nothing of the person.
bool known(const Traveller &traveller, QDate day, QDate today)
{
    // Two untouched boxes would otherwise agree or differ by accident. The price is that someone
    // born on the filling day or today is left out of the comparison.
    return day.isValid() && day != traveller.filling && day != today;
}

// A row may hold fewer cells than the list has columns; a missing cell reads as empty instead of
// being asked for.
QString cellText(const Field &list, qsizetype row, int column)
{
    if (column >= list.cellCount(row))
        return {};
    return fromWindows1251(list.cell(row, column));
}

// A blank or unreadable date gives none, so one bad cell is passed over and does not end the whole
// check.
std::optional<QDate> cellDay(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return dateFromSerial(parseDateText(text.trimmed(), ShortYear::NotAfterNow));
    } catch (const Exception &) {
        return std::nullopt;
    }
}

// The two fields of a questionnaire that describe one parent, and the word that tells in a finding
// whose date it is.
struct Parent {
    const char *name;
    const char *birthday;
    const char *whose;
};
constexpr Parent Parents[] = {
    {"lbedFatherName"_component, "dtpFatherBirthday"_component, "отца"},
    {"lbedMotherName"_component, "dtpMotherBirthday"_component, "матери"},
};

// One run over one set of travellers. The three relation checks add to m_findings and do not
// depend on each other's results.
class FamilyCheck {
public:
    FamilyCheck(std::span<const FamilyMember> members, QDate today) : m_today(today)
    {
        for (const FamilyMember &member : members)
            m_travellers.emplace_back(member);
    }

    std::vector<FamilyFinding> run()
    {
        const int count = int(m_travellers.size());
        // Both orders of a pair are visited, since each check reads a's statements about b: three
        // travellers give six passes. With fewer than two there is nothing to compare.
        for (int a = 0; a < count; ++a)
            for (int b = 0; b < count; ++b)
                if (a != b) {
                    spouse(a, b);
                    child(a, b);
                    parent(a, b);
                }
        // Moves the findings out, so an object is good for a single run.
        return std::move(m_findings);
    }

private:
    const Traveller &at(int member) const { return m_travellers[size_t(member)]; }

    // A side that stands for a whole field; the field's name is turned into its catalogue index
    // here.
    static FamilySide side(int member, const char *field, QString value, QString whose = {})
    {
        return {.member = member,
                .field = indexOf(field),
                .whose = std::move(whose),
                .value = std::move(value),
                .label = {}};
    }
    // A side that stands for a list's cell. Row -1 means that the list has no such row, and
    // sideText then prints no row number.
    static FamilySide cell(int member, const char *list, qsizetype row, int column, QString value,
                           QString whose = {})
    {
        FamilySide side = FamilyCheck::side(member, list, std::move(value), std::move(whose));
        side.row = row;
        side.column = column;
        return side;
    }
    // The traveller's own name where a mention of them differs: the part of
    // it that the mention does not hold, the patronymic when it holds
    // surname and name.
    FamilySide ownName(int member, const QString &mention) const
    {
        // Tested in the order surname, name, patronymic, and the first part not wholly found is
        // shown. With "Смирнов Алексей Петрович" said of Смирнов Алексей Игоревич, surname and
        // name are held, so the patronymic is shown. An empty mention holds nothing and leads to
        // the surname.
        const Traveller &traveller = at(member);
        const QStringList said = words(mention);
        const auto holds = [&said](const QStringList &part) {
            return !part.isEmpty() &&
                   std::all_of(part.begin(), part.end(),
                               [&said](const QString &word) { return said.contains(word); });
        };
        const char *field = !holds(traveller.surname) ? "lbedSurname"_component
                            : !holds(traveller.name)  ? "lbedName"_component
                                                      : "lbedPatronymic"_component;
        return side(member, field, traveller.text(field));
    }
    FamilySide ownBirthday(int member) const
    {
        // The box's own label, "Дата", leans on its group's caption.
        FamilySide birthday =
            side(member, "dtpBirthday"_component, shown(at(member).day("dtpBirthday"_component)));
        birthday.label = QStringLiteral("Дата рождения");
        return birthday;
    }
    void report(const char *rule, const char *message, FamilySide first, FamilySide second)
    {
        m_findings.push_back(
            {rule, QString::fromUtf8(message), std::move(first), std::move(second)});
    }
    // Two birth dates of one person, each compared only when set.
    void compareBirthdays(const char *rule, const char *message, FamilySide first, QDate firstDay,
                          int other)
    {
        // Each day is tested against the filling day of the questionnaire it stands in: firstDay
        // against that of first.member, the other against its own.
        const QDate otherDay = at(other).day("dtpBirthday"_component);
        if (!known(at(first.member), firstDay, m_today) || !known(at(other), otherDay, m_today) ||
            firstDay == otherDay)
            return;
        report(rule, message, std::move(first), ownBirthday(other));
    }
    // The rows of a's children list that name b.
    std::vector<qsizetype> childRows(int a, int b) const
    {
        // More than one row may name the same person; each of them then has its birth date
        // compared.
        const Field &list = at(a).questionnaire.field("lvChildren"_component);
        std::vector<qsizetype> rows;
        for (qsizetype row = 0; row < list.rowCount(); ++row)
            if (at(b).namedBy(cellText(list, row, CaptionColumn)))
                rows.push_back(row);
        return rows;
    }
    bool namesAsParent(int child, int parent) const
    {
        for (const Parent &field : Parents)
            if (at(parent).namedBy(at(child).text(field.name)))
                return true;
        return false;
    }

    // a names b as spouse: b names a back, gives a's birth date as a does
    // and, where a says they live together, the same home.
    void spouse(int a, int b)
    {
        // Only a's statement opens this check; when b alone names a, the pass with the two swapped
        // reports it.
        const Traveller &one = at(a);
        const Traveller &other = at(b);
        if (!other.namedBy(one.text("lbedPartnerName"_component)))
            return;
        const QString back = other.text("lbedPartnerName"_component);
        if (!one.namedBy(back))
            report("family-spouse-name", "Супруги называют друг друга по-разному",
                   side(b, "lbedPartnerName"_component, back), ownName(a, back));
        compareBirthdays(
            "family-spouse-birthday", "Дата рождения супруга(и) не совпадает с его (её) анкетой",
            side(a, "dtpPartnerBirthday"_component, shown(one.day("dtpPartnerBirthday"_component)),
                 QStringLiteral("супруга")),
            one.day("dtpPartnerBirthday"_component), b);
        // Living together is taken from a's own answers: the partner's address must equal one of
        // a's two addresses. Blanks are evened out before comparing, so "Мира  5 " equals "Мира
        // 5", but letter case and punctuation count.
        const QString together = one.text("lbedPartnerRealAddress"_component).simplified();
        const QString home = one.text("lbedHomeAddress"_component).simplified();
        const QString real = one.text("lbedRealAddress"_component).simplified();
        if (together.isEmpty() || (together != home && together != real))
            return;
        const QString otherHome = other.text("lbedHomeAddress"_component);
        const QString otherReal = other.text("lbedRealAddress"_component);
        // Either of b's addresses is enough for agreement. Otherwise the finding shows b's real
        // address, or the home address when the real one is blank.
        if (together == otherHome.simplified() || together == otherReal.simplified())
            return;
        report("family-spouse-address", "Супруги живут вместе, но адрес в анкетах разный",
               side(a, "lbedPartnerRealAddress"_component,
                    one.text("lbedPartnerRealAddress"_component), QStringLiteral("супруга")),
               otherReal.trimmed().isEmpty() ? side(b, "lbedHomeAddress"_component, otherHome)
                                             : side(b, "lbedRealAddress"_component, otherReal));
    }

    // b is a's child: a's list gives b's birth date as b does; b named as
    // its parent, a's list names b.
    void child(int a, int b)
    {
        const Field &list = at(a).questionnaire.field("lvChildren"_component);
        const std::vector<qsizetype> rows = childRows(a, b);
        for (const qsizetype row : rows) {
            const QString text = cellText(list, row, BirthdayColumn);
            const std::optional<QDate> day = cellDay(text);
            if (day)
                compareBirthdays("family-child-birthday",
                                 "Дата рождения ребенка не совпадает с его анкетой",
                                 cell(a, "lvChildren"_component, row, BirthdayColumn, text,
                                      QStringLiteral("ребенка")),
                                 *day, b);
        }
        // A row naming b settles the name, so only its date was of interest. Without such a row
        // there is something to report only if b claims a as a parent.
        if (!rows.empty() || !namesAsParent(b, a))
            return;
        // The child's row is the one with its birth date; without one the list lacks it.
        const QDate birthday = at(b).day("dtpBirthday"_component);
        for (qsizetype row = 0; row < list.rowCount(); ++row) {
            // A cell without a readable date never equals the birthday. The known test keeps a
            // date box left at its starting day from picking a row.
            if (cellDay(cellText(list, row, BirthdayColumn)) == birthday &&
                known(at(b), birthday, m_today)) {
                const QString caption = cellText(list, row, CaptionColumn);
                report("family-child-name",
                       "Ребенок назван в списке детей не так, как в своей анкете",
                       cell(a, "lvChildren"_component, row, CaptionColumn, caption),
                       ownName(b, caption));
                // Ends at the first row with that date, so that the child is not reported as
                // absent from the list as well.
                return;
            }
        }
        const QString name =
            at(b).text("lbedSurname"_component) + u' ' + at(b).text("lbedName"_component);
        // The value joins surname and name while the side points at the surname field, hence the
        // label of its own.
        FamilySide own = side(b, "lbedSurname"_component, name.trimmed());
        own.label = QStringLiteral("Фамилия, Имя");
        report("family-child-name", "Ребенок назван в списке детей не так, как в своей анкете",
               cell(a, "lvChildren"_component, -1, CaptionColumn, QStringLiteral("нет в списке")),
               std::move(own));
    }

    // b is a's parent: a gives b's birth date as b does; named in b's list of
    // children, a names b as a parent.
    void parent(int a, int b)
    {
        bool named = false;
        for (const Parent &field : Parents) {
            if (!at(b).namedBy(at(a).text(field.name)))
                continue;
            // Set even when the dates agree or are not set: being named is enough to rule out the
            // name finding below.
            named = true;
            const QDate day = at(a).day(field.birthday);
            compareBirthdays(
                "family-parent-birthday", "Дата рождения родителя не совпадает с его анкетой",
                side(a, field.birthday, shown(day), QString::fromUtf8(field.whose)), day, b);
        }
        if (named || childRows(b, a).empty())
            return;
        // The parent's field is the one with the parent's birth date.
        const QDate birthday = at(b).day("dtpBirthday"_component);
        if (!known(at(b), birthday, m_today))
            return;
        // Unlike a child absent from the list, a parent whose birth date is in neither field gives
        // no finding.
        for (const Parent &field : Parents) {
            if (at(a).day(field.birthday) != birthday)
                continue;
            const QString mention = at(a).text(field.name);
            report("family-parent-name", "Родитель назван не так, как в своей анкете",
                   side(a, field.name, mention), ownName(b, mention));
            return;
        }
    }

    QDate m_today;
    // In the order of the members given, so an index here is also FamilySide::member.
    std::vector<Traveller> m_travellers;
    std::vector<FamilyFinding> m_findings;
};

// Carries a side's place over to a Finding, for the page and label lookups that take one.
Finding asFinding(const FamilySide &side)
{
    Finding finding;
    finding.fields = {side.field};
    finding.row = side.row;
    finding.column = side.column;
    return finding;
}

} // namespace

std::vector<FamilyFinding> checkFamily(std::span<const FamilyMember> members, QDate today)
{
    return FamilyCheck(members, today).run();
}

std::vector<FamilyFinding> checkFamily(std::span<const FamilyMember> members)
{
    // Today is read once, so the whole check uses the same day even if it runs past midnight.
    return checkFamily(members, dateFromSerial(nowSerial()));
}

// One direction is enough: true as soon as either questionnaire names the other traveller as
// spouse, parent or child. Birth dates play no part.
bool namesEachOther(const Questionnaire &one, const Questionnaire &other)
{
    const FamilyMember members[] = {{{}, &one}, {{}, &other}};
    const Traveller first(members[0]), second(members[1]);
    const auto names = [](const Traveller &namer, const Traveller &named) {
        if (named.namedBy(namer.text("lbedPartnerName"_component)))
            return true;
        for (const Parent &field : Parents)
            if (named.namedBy(namer.text(field.name)))
                return true;
        const Field &list = namer.questionnaire.field("lvChildren"_component);
        for (qsizetype row = 0; row < list.rowCount(); ++row)
            if (named.namedBy(cellText(list, row, CaptionColumn)))
                return true;
        return false;
    };
    return names(first, second) || names(second, first);
}

int pageNumberOf(const FamilySide &side)
{
    // The argument's type selects the overload for a Finding, so this does not call itself;
    // fieldLabelOf below works the same way.
    return pageNumberOf(asFinding(side));
}

QString fieldLabelOf(const FamilySide &side)
{
    return side.label.isEmpty() ? fieldLabelOf(asFinding(side)) : side.label;
}

// Builds, for example, a.xml, page 3 "Дата" отца, row 2: 01.02.1980, leaving out the page when it
// is not above 0, and the person and row when the side has none. side.member indexes members
// unchecked.
QString sideText(const FamilySide &side, std::span<const FamilyMember> members)
{
    QString text = members[size_t(side.member)].file + QStringLiteral(", ");
    const int page = pageNumberOf(side);
    if (page > 0)
        text += QStringLiteral("page %1 ").arg(page);
    text += u'"' + fieldLabelOf(side) + u'"';
    if (!side.whose.isEmpty())
        text += u' ' + side.whose;
    // Rows count from 0 inside and from 1 in the text.
    if (side.row >= 0)
        text += QStringLiteral(", row %1").arg(side.row + 1);
    return text + QStringLiteral(": ") + side.value;
}

QString findingText(const FamilyFinding &finding, std::span<const FamilyMember> members)
{
    return sideText(finding.first, members) + QStringLiteral("; ") +
           sideText(finding.second, members);
}

} // namespace anketer
