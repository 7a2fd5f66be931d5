#include "model/check_rules.h"

#include "model/catalogue.h"
#include "model/component_name.h"
#include "model/date_text.h"
#include "model/keyboard_layout.h"
#include "model/questionnaire.h"
#include "store/component.h"
#include "store/errors.h"
#include "store/text_codec.h"

#include <QHash>
#include <QHashFunctions>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <unordered_set>

namespace anketer {

// What a rule works with while it runs: the questionnaire, the days every
// date rule compares with, and where its findings go.
struct CheckRun {
    // Held by reference, so the questionnaire must outlive the run. Rules get const access and
    // cannot change it.
    const Questionnaire &questionnaire;
    QDate today;
    // The day in dtpDate. Rules treat it as the latest day the answers can speak of, and also as
    // one of the two values an untouched date box holds.
    QDate filling;
    // The day in dtpBirthday. It may still be the starting value, so rules that measure from it
    // test known() first where that would give a false finding.
    QDate birth;
    // Read once: the pattern of the list dates, and the year a two-digit year is read near.
    DatePattern pattern = currentDatePattern();
    int currentYear = dateFromSerial(nowSerial()).year();
    // The rule being run. The loop in checkQuestionnaire sets it before each call; message()
    // dereferences it and report() stores it, so neither belongs outside a running rule.
    const CheckRule *rule = nullptr;
    // Grows across the whole run, so findings come out in rule order, and within a rule in the
    // order it reports them.
    std::vector<Finding> findings;

    const Field &field(const char *name) const { return questionnaire.field(name); }
    QString text(const char *name) const { return field(name).text(); }
    QDate day(const char *name) const { return field(name).day(); }
    // A text of blanks counts as not filled in. The date rules use this as the sign that a spouse
    // or parent is there, since a date box holds some date either way.
    bool named(const char *name) const { return !text(name).trimmed().isEmpty(); }

    // A finding in a list row gives its message without the row: a run of
    // rows with the same finding of one rule becomes one finding of them all
    // (a million copied rows are one line to read), and the message names its
    // rows once the rule is done.
    void report(std::initializer_list<const char *> names, const QString &message,
                qsizetype row = -1, int column = -1, const QString &replacement = {})
    {
        if (row >= 0 && findings.size() > ruleStart) {
            Finding &last = findings.back();
            if (last.lastRow + 1 == row && last.column == column && last.message == message &&
                last.replacement == replacement && sameFields(last, names)) {
                last.lastRow = row;
                return;
            }
        }
        Finding finding;
        finding.rule = rule;
        for (const char *name : names)
            finding.fields.push_back(indexOf(name));
        finding.row = row;
        finding.lastRow = row;
        finding.column = column;
        finding.message = message;
        finding.replacement = replacement;
        findings.push_back(std::move(finding));
    }
    static bool sameFields(const Finding &finding, std::initializer_list<const char *> names)
    {
        if (finding.fields.size() != names.size())
            return false;
        auto field = finding.fields.begin();
        for (const char *name : names)
            if (*field++ != indexOf(name))
                return false;
        return true;
    }
    // Where the findings of the rule that runs begin.
    std::size_t ruleStart = 0;
    // How the rule's messages name their rows.
    QString (*rowsText)(qsizetype first, qsizetype last, const QString &message,
                        const char *ruleMessage) = nullptr;
    QString message() const { return QString::fromUtf8(rule->message); }
};

namespace {

QString shown(QDate day)
{
    return dateText(day, currentDatePattern());
}

// How a finding's message names the rows it was found in: one, or a run of
// them with the same finding.
QString inRows(qsizetype first, qsizetype last, const QString &message, const char *)
{
    if (first == last)
        return QStringLiteral("Строка %1: %2").arg(first + 1).arg(message);
    return QStringLiteral("Строки %1–%2: %3").arg(first + 1).arg(last + 1).arg(message);
}

QString cellText(const Field &list, qsizetype row, int column)
{
    // A row may hold fewer cells than the list has columns; a cell beyond its end reads as empty
    // instead of being asked for.
    if (column >= list.cellCount(row))
        return {};
    // Cells are stored as Windows-1251 bytes and must be decoded before they are compared with or
    // shown as text.
    return fromWindows1251(list.cell(row, column));
}

// The day a list cell holds; none for an empty cell or a text that is no date.
// A short year is read by the column's rule, as the window reads the row.
std::optional<QDate> cellDay(const CheckRun &run, const Field &list, qsizetype row, int column)
{
    const QString text = cellText(list, row, column).trimmed();
    const std::span<const ListColumn> columns = list.entry().columns;
    if (text.isEmpty() || column >= int(columns.size()))
        return std::nullopt;
    try {
        return dateFromSerial(parseDateText(text, run.pattern, run.currentYear,
                                            shortYearOf(columns[size_t(column)])));
    } catch (const Exception &) {
        return std::nullopt;
    }
}

// The four-digit years of a free text ("1990–1992", "с 2008"), in their order.
std::vector<int> yearsIn(const QString &text)
{
    // The look-behind and look-ahead demand exactly four digits in a row: "1990–1992" gives 1990
    // and 1992, while "12345" gives nothing. Four digits also keep toInt well within range.
    static const QRegularExpression year(QStringLiteral("(?<!\\d)\\d{4}(?!\\d)"));
    std::vector<int> years;
    for (auto it = year.globalMatch(text); it.hasNext();)
        years.push_back(it.next().captured().toInt());
    return years;
}

// A date box that still holds the day it started with: the date of filling or today.
std::optional<QString> leftAtStart(const CheckRun &run, QDate day)
{
    // Tested before today, so when the questionnaire is filled in today the message speaks of the
    // date of filling.
    if (day == run.filling)
        return QStringLiteral("дата заполнения");
    if (day == run.today)
        return QStringLiteral("сегодняшняя дата");
    return std::nullopt;
}

// How a message says that someone reaches an age on birthday: done, or still ahead.
QString turns(const CheckRun &run, QDate birthday)
{
    return birthday > run.today ? QStringLiteral("исполнится") : QStringLiteral("исполнилось");
}

// A birth date to compare others with: one left at its start is reported
// by birthday-unset alone, not again by every rule that leans on it.
bool known(const CheckRun &run, QDate day)
{
    // Also false for a real date that happens to equal the date of filling or today, since the two
    // cases cannot be told apart.
    return !leftAtStart(run, day);
}

// The people on the pages with a date box of their own: the name that says
// they are there, the box, and how a message names them.
struct Person {
    const char *name;
    const char *birthday;
    // Null for the spouse, which is harmless because bornBeforeParent12 reads it through Parents,
    // and that table holds the father and mother.
    const char *parentOf; // "отцу", "матери": how "... исполнилось 12 лет" names them
};
constexpr Person Spouse{"lbedPartnerName"_component, "dtpPartnerBirthday"_component, nullptr};
constexpr Person Father{"lbedFatherName"_component, "dtpFatherBirthday"_component, "отцу"};
constexpr Person Mother{"lbedMotherName"_component, "dtpMotherBirthday"_component, "матери"};

// A person with a tick box for death and the date that goes with it. The date box holds a day even
// when the tick is off, so the death rules look at the tick before they use it.
struct Parent {
    Person person;
    const char *dead;
    const char *deathday;
};
constexpr Parent Parents[] = {{Father, "chbxFatherDead"_component, "dtpFatherDeathday"_component},
                              {Mother, "chbxMotherDead"_component, "dtpMotherDeathday"_component}};

// The lists of people, with their date of birth column.
struct PeopleList {
    const char *name;
    int birthday;
};
constexpr PeopleList Children{"lvChildren"_component,
                              listColumn("lvChildren"_component, "dtpChildBirthday"_component)};
constexpr PeopleList Brothers{"lvBrothers"_component,
                              listColumn("lvBrothers"_component, "dtpBrotherBirthday"_component)};
constexpr PeopleList PeopleLists[] = {
    Children,
    Brothers,
    {"lvFriends"_component, listColumn("lvFriends"_component, "dtpFriendBirthday"_component)}};
// The four entry lists.
constexpr const char *Lists[] = {"lvChildren"_component, "lvBrothers"_component,
                                 "lvFriends"_component, "lvCountries"_component};
// The trips' columns: the stay's first and last day, the day the visa was asked for.
constexpr int TripStart = listColumn("lvCountries"_component, "dtpVisaStart"_component);
constexpr int TripEnd = listColumn("lvCountries"_component, "dtpVisaEnd"_component);
constexpr int TripVisa = listColumn("lvCountries"_component, "dtpVisaDate"_component);

void surnameEmpty(CheckRun &run)
{
    if (!run.named("lbedSurname"_component))
        run.report({"lbedSurname"_component}, run.message());
}

void nameEmpty(CheckRun &run)
{
    if (!run.named("lbedName"_component))
        run.report({"lbedName"_component}, run.message());
}

void birthdayUnset(CheckRun &run)
{
    // The user's own birth date is expected whether or not a name is given, so it is tested
    // without named(). The others below are tested when their name is filled in; otherwise the
    // untouched box of an absent spouse would be reported.
    if (const auto value = leftAtStart(run, run.birth))
        run.report({"dtpBirthday"_component, "dtpDate"_component}, run.message().arg(*value));
    for (const Person &person : {Spouse, Father, Mother})
        if (run.named(person.name))
            if (const auto value = leftAtStart(run, run.day(person.birthday)))
                run.report({person.birthday, person.name, "dtpDate"_component},
                           run.message().arg(*value));
}

void bornAfterFilling(CheckRun &run)
{
    if (run.birth > run.filling)
        run.report({"dtpBirthday"_component, "dtpDate"_component},
                   run.message().arg(shown(run.birth), shown(run.filling)));
    for (const Person &person : {Spouse, Father, Mother}) {
        const QDate day = run.day(person.birthday);
        if (run.named(person.name) && day > run.filling)
            run.report({person.birthday, "dtpDate"_component},
                       run.message().arg(shown(day), shown(run.filling)));
    }
    for (const PeopleList &people : PeopleLists) {
        const Field &list = run.field(people.name);
        for (qsizetype row = 0; row < list.rowCount(); ++row) {
            const auto day = cellDay(run, list, row, people.birthday);
            if (day && *day > run.filling)
                run.report({people.name, "dtpDate"_component},
                           run.message().arg(shown(*day), shown(run.filling)), row,
                           people.birthday);
        }
    }
}

void deathBeforeBirth(CheckRun &run)
{
    for (const Parent &parent : Parents) {
        const QDate death = run.day(parent.deathday), birth = run.day(parent.person.birthday);
        // Death on the day of birth passes. A birth date left at its start is skipped, because
        // nearly any true date of death would lie before it and the real trouble is the unset
        // birth date.
        if (run.field(parent.dead).checked() && known(run, birth) && death < birth)
            run.report({parent.deathday, parent.person.birthday},
                       run.message().arg(shown(death), shown(birth)));
    }
}

void deathAfterFilling(CheckRun &run)
{
    for (const Parent &parent : Parents) {
        const QDate death = run.day(parent.deathday);
        // A death on the day of filling passes here and is picked up by deathDateUnset. With
        // filling on 1 May and today 3 May, a box left at 3 May is reported by both rules.
        if (run.field(parent.dead).checked() && death > run.filling)
            run.report({parent.deathday, "dtpDate"_component},
                       run.message().arg(shown(death), shown(run.filling)));
    }
}

void deathDateUnset(CheckRun &run)
{
    for (const Parent &parent : Parents) {
        if (!run.field(parent.dead).checked())
            continue;
        // The caption of the tick box goes into %1 and the leftover day into %2. Both are given in
        // one arg call, so a percent sign in the caption cannot swallow the second value.
        if (const auto value = leftAtStart(run, run.day(parent.deathday)))
            run.report({parent.deathday, parent.dead, "dtpDate"_component},
                       run.message().arg(captionOf(indexOf(parent.dead)), *value));
    }
}

void armyBefore16(CheckRun &run)
{
    if (!run.field("chbxArmy"_component).checked() || !known(run, run.birth))
        return;
    const QDate sixteen = run.birth.addYears(16);
    // A year lies wholly before the birthday only when it ends before it.
    for (const int year : yearsIn(run.text("lbedArmy"_component)))
        if (year < sixteen.year()) {
            run.report({"lbedArmy"_component, "dtpBirthday"_component},
                       run.message().arg(year).arg(turns(run, sixteen), shown(sixteen)));
            return;
        }
}

void armyAfterFilling(CheckRun &run)
{
    if (!run.field("chbxArmy"_component).checked())
        return;
    // The text holds bare years, so years are compared: with filling in March 2020, 2020 passes
    // and 2021 is reported.
    for (const int year : yearsIn(run.text("lbedArmy"_component)))
        if (year > run.filling.year()) {
            run.report({"lbedArmy"_component, "dtpDate"_component},
                       run.message().arg(year).arg(run.filling.year()));
            return;
        }
}

void jobYearBeforeBirth(CheckRun &run)
{
    // An unset birth date lies at the day of filling or today, and would make nearly any true
    // starting year look too early.
    if (!known(run, run.birth))
        return;
    // The year of birth itself passes; the rule catches what is impossible by the calendar, not
    // what is unlikely.
    for (const int year : yearsIn(run.text("lbedJobYear"_component)))
        if (year < run.birth.year()) {
            run.report({"lbedJobYear"_component, "dtpBirthday"_component},
                       run.message().arg(year).arg(run.birth.year()));
            return;
        }
}

void jobYearAfterFilling(CheckRun &run)
{
    for (const int year : yearsIn(run.text("lbedJobYear"_component)))
        if (year > run.filling.year()) {
            run.report({"lbedJobYear"_component, "dtpDate"_component},
                       run.message().arg(year).arg(run.filling.year()));
            return;
        }
}

void bornBeforeParent12(CheckRun &run)
{
    const QDate yourTwelfth = run.birth.addYears(12);
    const Field &children = run.field(Children.name);
    for (qsizetype row = 0; known(run, run.birth) && row < children.rowCount(); ++row) {
        const auto day = cellDay(run, children, row, Children.birthday);
        if (day && *day < yourTwelfth)
            run.report({Children.name, "dtpBirthday"_component},
                       run.message().arg(
                           QStringLiteral("Дата рождения ребёнка %1").arg(shown(*day)),
                           QStringLiteral("вам"), turns(run, yourTwelfth), shown(yourTwelfth)),
                       row, Children.birthday);
    }
    const Field &brothers = run.field(Brothers.name);
    for (const Parent &parent : Parents) {
        const Person &person = parent.person;
        if (!run.named(person.name) || !known(run, run.day(person.birthday)))
            continue;
        const QDate twelfth = run.day(person.birthday).addYears(12);
        const QString parentOf = QString::fromUtf8(person.parentOf);
        if (run.birth < twelfth)
            run.report(
                {person.birthday, "dtpBirthday"_component},
                run.message().arg(QStringLiteral("Ваша дата рождения %1").arg(shown(run.birth)),
                                  parentOf, turns(run, twelfth), shown(twelfth)));
        for (qsizetype row = 0; row < brothers.rowCount(); ++row) {
            const auto day = cellDay(run, brothers, row, Brothers.birthday);
            if (day && *day < twelfth)
                run.report({Brothers.name, person.birthday},
                           run.message().arg(
                               QStringLiteral("Дата рождения брата или сестры %1").arg(shown(*day)),
                               parentOf, turns(run, twelfth), shown(twelfth)),
                           row, Brothers.birthday);
        }
    }
}

// The lists with a date column, each date cell as the list shows it.
void impossibleDates(CheckRun &run)
{
    for (const char *name : Lists) {
        const Field &list = run.field(name);
        const auto listColumns = columns(indexOf(name));
        for (int column = 0; column < int(listColumns.size()); ++column) {
            if (listColumns[size_t(column)].encoding != ColumnEncoding::DateText)
                continue;
            const QString caption = QString::fromUtf8(listColumns[size_t(column)].caption);
            for (qsizetype row = 0; row < list.rowCount(); ++row) {
                const QString text = cellText(list, row, column);
                if (isImpossibleDate(text, run.pattern, run.currentYear))
                    run.report({name}, run.message().arg(text.trimmed(), caption), row, column);
            }
        }
    }
}

// The list of trips, named outside the template below: clang leaves a name
// checked when compiling inside a template's body to run time, where the
// check does not exist.
constexpr const char *TripsList = "lvCountries"_component;

// Runs check over each trip whose start is a date.
template <typename Check> void forEachTrip(CheckRun &run, Check &&check)
{
    // A trip whose start is empty or unreadable is passed over by the three trip rules alike, even
    // where its end or visa date could be compared with something else.
    const Field &trips = run.field(TripsList);
    for (qsizetype row = 0; row < trips.rowCount(); ++row)
        if (const auto start = cellDay(run, trips, row, TripStart))
            check(trips, row, *start);
}

void tripEndBeforeStart(CheckRun &run)
{
    forEachTrip(run, [&run](const Field &trips, qsizetype row, QDate start) {
        const auto end = cellDay(run, trips, row, TripEnd);
        if (end && *end < start)
            run.report({"lvCountries"_component}, run.message().arg(shown(*end), shown(start)), row,
                       TripEnd);
    });
}

void tripVisaAfterStart(CheckRun &run)
{
    forEachTrip(run, [&run](const Field &trips, qsizetype row, QDate start) {
        const auto visa = cellDay(run, trips, row, TripVisa);
        if (visa && *visa > start)
            run.report({"lvCountries"_component}, run.message().arg(shown(*visa), shown(start)),
                       row, TripVisa);
    });
}

void tripAfterFilling(CheckRun &run)
{
    forEachTrip(run, [&run](const Field &, qsizetype row, QDate start) {
        if (start > run.filling)
            run.report({"lvCountries"_component, "dtpDate"_component},
                       run.message().arg(shown(start), shown(run.filling)), row, TripStart);
    });
}

// The family statuses that have a spouse, by their place in the drop-down list.
constexpr int Married = comboChoice("cbxFamilyStatus"_component, "замужем/женат");
constexpr int CivilMarriage = comboChoice("cbxFamilyStatus"_component, "в гражданском браке");
bool hasSpouse(qint32 status)
{
    return status == Married || status == CivilMarriage;
}

void marriedWithoutSpouse(CheckRun &run)
{
    const Field &status = run.field("cbxFamilyStatus"_component);
    // With no status chosen hasSpouse is false, so a missing name is not asked for.
    if (hasSpouse(status.itemIndex()) && !run.named("lbedPartnerName"_component))
        run.report({"lbedPartnerName"_component, "cbxFamilyStatus"_component},
                   run.message().arg(status.selectedItemText()));
}

void spouseWithoutMarriage(CheckRun &run)
{
    const Field &status = run.field("cbxFamilyStatus"_component);
    // The test for 0 or more is needed because hasSpouse(-1) is also false: without it, naming a
    // spouse before choosing a status would be reported as a contradiction.
    if (status.itemIndex() >= 0 && !hasSpouse(status.itemIndex()) &&
        run.named("lbedPartnerName"_component))
        run.report(
            {"cbxFamilyStatus"_component, "lbedPartnerName"_component},
            run.message().arg(status.selectedItemText(), run.text("lbedPartnerName"_component)));
}

// The Latin letters that look like Cyrillic ones, each above its Cyrillic twin.
constexpr QStringView LatinLookalikes = u"aceopxyABCEHKMOPTX";
constexpr QStringView CyrillicLookalikes = u"асеорхуАВСЕНКМОРТХ";

// Latin letters that look like Cyrillic ones, and the Cyrillic ones that look like them.
bool isLatinLookalike(QChar c)
{
    return LatinLookalikes.contains(c);
}
bool isCyrillicLookalike(QChar c)
{
    return CyrillicLookalikes.contains(c);
}
bool isLatin(QChar c)
{
    return c.script() == QChar::Script_Latin && c.isLetter();
}
bool isCyrillic(QChar c)
{
    return c.script() == QChar::Script_Cyrillic && c.isLetter();
}

// A word that mixes the two alphabets, where it begins in its text, the
// message part that names the strangers, and the text with the word in one
// alphabet; that text is empty where the two are equally many ("Mо"), so
// that which one was meant is not certain.
struct MixedWord {
    QString word;
    QString strangers;
    QString mended;
};

// The first word of text that mixes the two alphabets with letters that look
// alike: a few Latin letters that look like Cyrillic ones among Cyrillic
// letters, or the reverse. "Иваnов" is not one: its "n" shows.
std::optional<MixedWord> mixedWord(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isLetter()) {
            ++i;
            continue;
        }
        const qsizetype begin = i;
        qsizetype latin = 0, cyrillic = 0;
        for (; i < text.size() && text[i].isLetter(); ++i) {
            latin += isLatin(text[i]);
            cyrillic += isCyrillic(text[i]);
        }
        if (latin == 0 || cyrillic == 0)
            continue;
        const QString word = text.mid(begin, i - begin);
        const bool latinStrangers = latin <= cyrillic;
        QStringList strangers;
        bool lookalikes = true;
        for (const QChar c : word) {
            if (latinStrangers ? isLatin(c) : isCyrillic(c)) {
                lookalikes =
                    lookalikes && (latinStrangers ? isLatinLookalike(c) : isCyrillicLookalike(c));
                if (!strangers.contains(c))
                    strangers.append(QString(c));
            }
        }
        if (!lookalikes)
            continue;
        QString mended;
        if (latin != cyrillic) {
            const QStringView from = latinStrangers ? LatinLookalikes : CyrillicLookalikes;
            const QStringView to = latinStrangers ? CyrillicLookalikes : LatinLookalikes;
            mended = text;
            for (qsizetype at = begin; at < i; ++at)
                if (const qsizetype twin = from.indexOf(mended[at]); twin >= 0)
                    mended[at] = to[twin];
        }
        for (QString &c : strangers)
            c = u'«' + c + u'»';
        const QString kind = latinStrangers ? (strangers.size() == 1 ? QStringLiteral("латинская")
                                                                     : QStringLiteral("латинские"))
                                            : (strangers.size() == 1 ? QStringLiteral("русская")
                                                                     : QStringLiteral("русские"));
        return MixedWord{word, kind + u' ' + strangers.join(QStringLiteral(", ")), mended};
    }
    return std::nullopt;
}

// The typed texts of the questionnaire: its labelled edits, and the list
// columns that take a typed text; with names only, those of them that the
// printed copy writes in capitals (names of persons and places).
enum class Texts { All, Names };
template <typename Visit> void forEachTypedText(const Questionnaire &q, Texts texts, Visit &&visit)
{
    const auto wanted = [texts](LatinLine latin) {
        return texts == Texts::All || latin == LatinLine::Capitals;
    };
    for (int index = 0; index < q.componentCount(); ++index) {
        const Field &field = q.component(index);
        const CatalogueEntry &entry = field.entry();
        if (entry.tag != DocumentTag)
            continue;
        if (entry.kind == Kind::LabeledEdit) {
            if (wanted(entry.latin))
                visit(field, -1, -1, field.text());
        } else if (entry.kind == Kind::ListView) {
            const auto listColumns = columns(index);
            for (qsizetype row = 0; row < field.rowCount(); ++row)
                for (int column = 0; column < int(listColumns.size()); ++column) {
                    const ListColumn &shape = listColumns[size_t(column)];
                    if ((shape.encoding == ColumnEncoding::Text ||
                         shape.encoding == ColumnEncoding::TrimmedText) &&
                        wanted(shape.latin))
                        visit(field, row, column, cellText(field, row, column));
                }
        }
    }
}

void mixedLetters(CheckRun &run)
{
    forEachTypedText(run.questionnaire, Texts::All,
                     [&run](const Field &field, qsizetype row, int column, const QString &text) {
                         const auto mixed = mixedWord(text);
                         if (!mixed)
                             return;
                         const QString message = run.message().arg(mixed->word, mixed->strangers);
                         const QByteArray name = field.name();
                         // The window replaces a field's own text; a list row is mended in its
                         // editors.
                         run.report({name.constData()}, message, row, column,
                                    row < 0 ? mixed->mended : QString());
                     });
}

// The addresses: typed in their own case, yet they name Russian places too.
constexpr const char *Addresses[] = {
    "lbedHomeAddress"_component,   "lbedRealAddress"_component,
    "lbedFirmAddress"_component,   "lbedPartnerRealAddress"_component,
    "lbedFatherAddress"_component, "lbedMotherAddress"_component,
};

// The texts that hold a Russian name or place: the names, and the addresses.
void keyboardLayout(CheckRun &run)
{
    forEachTypedText(run.questionnaire, Texts::Names,
                     [&run](const Field &field, qsizetype row, int column, const QString &text) {
                         if (const auto russian = mistypedRussian(text)) {
                             const QByteArray name = field.name();
                             // The window replaces a field's own text; a list row is mended in its
                             // editors.
                             run.report({name.constData()}, run.message().arg(*russian), row,
                                        column, row < 0 ? *russian : QString());
                         }
                     });
    for (const char *name : Addresses)
        if (const auto russian = mistypedRussian(run.text(name)))
            run.report({name}, run.message().arg(*russian), -1, -1, *russian);
}

// Both the edits phoneWithoutDigit walks through and the field list its row in Rules gives, so the
// two cannot drift apart.
constexpr const char *PhoneEdits[] = {"lbedRealPhone"_component, "lbedRegisterPhone"_component,
                                      "lbedFirmPhone"_component, "lbedFirmFax"_component};

void phoneWithoutDigit(CheckRun &run)
{
    for (const char *name : PhoneEdits) {
        const QString phone = run.text(name);
        // An empty number is allowed. One digit anywhere is enough, so extensions, brackets and
        // words beside the number pass.
        if (!phone.trimmed().isEmpty() &&
            std::none_of(phone.begin(), phone.end(), [](QChar c) { return c.isDigit(); }))
            run.report({name}, run.message());
    }
}

// The rows of one list compared by their cells, without copying them.
struct SameRow {
    // Held by reference, so the list must stay alive and unchanged while a set that uses this
    // object exists.
    const Field &list;
    std::size_t operator()(qsizetype row) const
    {
        // The hash covers the cell count and every cell, just what the comparison below looks at.
        // The two must change together: rows that compare equal have to hash alike, or the set
        // would miss repeats.
        std::size_t hash = qHash(list.cellCount(row));
        for (qsizetype cell = 0; cell < list.cellCount(row); ++cell)
            hash = qHashMulti(hash, list.cell(row, cell));
        return hash;
    }
    bool operator()(qsizetype a, qsizetype b) const
    {
        // Rows of different length differ even if the extra cells are empty. Cells are compared as
        // stored, so a difference in letter case or blanks also keeps rows apart.
        if (list.cellCount(a) != list.cellCount(b))
            return false;
        for (qsizetype cell = 0; cell < list.cellCount(a); ++cell)
            if (list.cell(a, cell) != list.cell(b, cell))
                return false;
        return true;
    }
};

// A run of rows that repeat one earlier row is one finding: "Строки 2–1000000
// повторяют строку 1".
QString repeatedRows(qsizetype first, qsizetype last, const QString &earlier,
                     const char *ruleMessage)
{
    if (first == last)
        return QString::fromUtf8(ruleMessage).arg(first + 1).arg(earlier);
    return QStringLiteral("Строки %1–%2 повторяют строку %3")
        .arg(first + 1)
        .arg(last + 1)
        .arg(earlier);
}

void duplicateRows(CheckRun &run)
{
    run.rowsText = repeatedRows;
    for (const char *name : Lists) {
        const Field &list = run.field(name);
        const SameRow same{list};
        // Each row's first occurrence.
        std::unordered_set<qsizetype, SameRow, SameRow> first(std::size_t(list.rowCount()), same,
                                                              same);
        for (qsizetype row = 0; row < list.rowCount(); ++row) {
            const auto [earlier, added] = first.insert(row);
            if (!added)
                run.report({name}, QString::number(*earlier + 1), row);
        }
    }
}

// clang-format off
constexpr CheckRule Rules[] = {
    // The surname is empty.
    {"surname-empty", "Не указана фамилия", surnameEmpty},
    // The name is empty.
    {"name-empty", "Не указано имя", nameEmpty},
    // A birth date (yours, or of a named spouse or parent) equal to the date of filling or to today: never set.
    {"birthday-unset", "Дата рождения не указана: в поле осталась %1", birthdayUnset},
    // A list's date that names no day (31.02.2015), as a file from elsewhere may hold.
    {"impossible-date", "Даты «%1» не бывает (столбец «%2»)", impossibleDates},
    // A birth date after the date of filling.
    {"born-after-filling", "Дата рождения %1 позже даты заполнения %2", bornAfterFilling},
    // A parent's date of death before the birth.
    {"death-before-birth", "Дата смерти %1 раньше даты рождения %2", deathBeforeBirth},
    // A parent's date of death after the date of filling.
    {"death-after-filling", "Дата смерти %1 позже даты заполнения %2", deathAfterFilling},
    // A death box ticked with its date left at the date of filling or today.
    {"death-date-unset", "Отмечено «%1», но дата смерти не указана: в поле осталась %2", deathDateUnset},
    // A year of army service before the 16th birthday.
    {"army-before-16", "Год службы в армии %1 — раньше, чем вам %2 16 лет (%3)", armyBefore16},
    // A year of army service after the year of filling.
    {"army-after-filling", "Год службы в армии %1 позже года заполнения %2", armyAfterFilling},
    // The year work or study began before the year of birth.
    {"job-year-before-birth", "Год %1 раньше года рождения %2", jobYearBeforeBirth},
    // The year work or study began after the year of filling.
    {"job-year-after-filling", "Год %1 позже года заполнения %2", jobYearAfterFilling},
    // A child born before its parent's 12th birthday: your children, you, your brothers and sisters.
    {"born-before-parent-12", "%1 — раньше, чем %2 %3 12 лет (%4)", bornBeforeParent12},
    // A trip that ends before it starts.
    {"trip-end-before-start", "поездка окончена %1, раньше, чем начата (%2)", tripEndBeforeStart},
    // A trip's visa asked for after the trip began.
    {"trip-visa-after-start", "виза запрошена %1, позже начала поездки %2", tripVisaAfterStart},
    // A trip that starts after the date of filling, where only earlier trips belong.
    {"trip-after-filling", "поездка начата %1, позже даты заполнения %2; здесь указывают прошлые поездки", tripAfterFilling},
    // A family status with a spouse and the spouse's name empty.
    {"married-no-spouse", "Семейное положение «%1», но не указаны фамилия и имя супруга(и)", marriedWithoutSpouse},
    // A family status without a spouse and a spouse named.
    {"spouse-not-married", "Семейное положение «%1», но указан(а) супруг(а): «%2»", spouseWithoutMarriage},
    // A word that mixes Cyrillic letters with Latin ones that look alike.
    {"mixed-letters", "В слове «%1» смешаны русские и латинские буквы: %2", mixedLetters},
    // A Russian name or place typed on the Latin keyboard layout.
    {"keyboard-layout", "Возможно, набрано в английской раскладке: «%1»", keyboardLayout},
    // A phone or fax number without a digit.
    {"phone-no-digit", "В номере нет ни одной цифры", phoneWithoutDigit},
    // Two identical rows in one list.
    {"duplicate-rows", "Строка %1 повторяет строку %2", duplicateRows},
};
// clang-format on

// The findings as the user meets their fields: page after page, on a page in
// its Tab order, a list's rows from the top; the findings off the pages last.
// Findings of one field and row keep the order of the rules.
void inPageOrder(std::vector<Finding> &findings)
{
    const auto entries = catalogue();
    struct Place {
        int page = std::numeric_limits<int>::max();
        int tabStop = 0;
    };
    std::vector<Place> places(entries.size());
    int page = 0;
    for (int index = 0; index < int(entries.size()); ++index) {
        if (entries[size_t(index)].kind != Kind::TabSheet)
            continue;
        places[size_t(index)] = {++page, std::numeric_limits<int>::max()};
        int stop = 0;
        for (const int field : tabFieldsOf(index))
            places[size_t(field)] = {page, stop++};
    }
    // A field that Tab does not reach on its page still goes with its page.
    for (int index = 0; index < int(entries.size()); ++index)
        if (places[size_t(index)].page == std::numeric_limits<int>::max() && pageOf(index) >= 0)
            places[size_t(index)] = {places[size_t(pageOf(index))].page,
                                     std::numeric_limits<int>::max()};
    const auto placeOf = [&places](const Finding &finding) {
        const Place place =
            finding.fields.empty() ? Place{} : places[size_t(finding.fields.front())];
        return std::tuple(place.page, place.tabStop, finding.row);
    };
    std::stable_sort(
        findings.begin(), findings.end(),
        [&placeOf](const Finding &a, const Finding &b) { return placeOf(a) < placeOf(b); });
}

} // namespace

std::span<const CheckRule> checkRules()
{
    // A view of a constant table that lives as long as the program, so the span and pointers into
    // it stay valid.
    return Rules;
}

std::vector<Finding> checkQuestionnaire(const Questionnaire &questionnaire, QDate today)
{
    return checkQuestionnaire(questionnaire, today, Rules);
}

std::vector<Finding> checkQuestionnaire(const Questionnaire &questionnaire, QDate today,
                                        std::span<const CheckRule> rules)
{
    CheckRun run{.questionnaire = questionnaire,
                 .today = today,
                 .filling = questionnaire.field("dtpDate"_component).day(),
                 .birth = questionnaire.field("dtpBirthday"_component).day(),
                 .pattern = currentDatePattern(),
                 .currentYear = dateFromSerial(nowSerial()).year(),
                 .rule = nullptr,
                 .findings = {}};
    for (const CheckRule &rule : rules) {
        run.rule = &rule;
        run.ruleStart = run.findings.size();
        run.rowsText = inRows;
        rule.run(run);
        for (auto it = run.findings.begin() + qsizetype(run.ruleStart); it != run.findings.end();
             ++it)
            if (it->row >= 0)
                it->message = run.rowsText(it->row, it->lastRow, it->message, rule.message);
    }
    inPageOrder(run.findings);
    return std::move(run.findings);
}

std::vector<Finding> checkQuestionnaire(const Questionnaire &questionnaire)
{
    // Takes today from the clock. The overloads with a day parameter let a caller fix it and get
    // repeatable results.
    return checkQuestionnaire(questionnaire, dateFromSerial(nowSerial()));
}

int pageNumberOf(const Finding &finding)
{
    if (finding.fields.empty())
        return 0;
    const int page = pageOf(finding.fields.front());
    if (page < 0)
        return 0;
    int number = 0;
    const auto entries = catalogue();
    for (int i = 0; i <= page; ++i)
        number += entries[size_t(i)].kind == Kind::TabSheet;
    return number;
}

QString fieldLabelOf(const Finding &finding)
{
    if (finding.fields.empty())
        return {};
    const int index = finding.fields.front();
    const auto listColumns = columns(index);
    // A finding about one cell is labelled by its column's caption. For -1, or a column beyond the
    // list's own, the field's label is used below.
    if (finding.column >= 0 && finding.column < int(listColumns.size()))
        return QString::fromUtf8(listColumns[size_t(finding.column)].caption);
    const QString label = labelOf(index).trimmed();
    // A field whose label is missing or just blanks is named after the page it lies on, so the
    // user still gets a hint where to look.
    return label.isEmpty() ? captionOf(pageOf(index)) : label;
}

} // namespace anketer
