// The four entry lists without a window: Add, Edit, Delete, the Delete key and
// the copy-back of a picked row, driven through the named handlers with a user
// interface that records focus moves and answers questions from a script.

#include "model/date_text.h"
#include "model/entry_lists.h"
#include "model/questionnaire.h"
#include "store/errors.h"
#include "store/text_codec.h"
#include "tests/support/questionnaire_access.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <deque>
#include <ostream>
#include <vector>

using namespace anketer;

namespace {

// The fixed day behind every date the fixture does not set itself. Editors left alone in a fresh
// questionnaire write it as "15.03.2024", and the reading of two-digit years depends on it, so
// changing it changes expected texts in several tests below.
QDate today()
{
    return QDate(2024, 3, 15);
}

// Rows hold Windows-1251 bytes, not UTF-16. Test texts therefore have to stay within that code
// page, or rowTexts() would not give back what putRow() was given.
QByteArray cp1251(const QString &text)
{
    return toWindows1251(text, u"test");
}

// Stands in for the window. The questionnaire keeps a pointer to it, so a test prepares the
// answers beforehand and afterwards reads which questions and focus moves were recorded, in order.
class ScriptedUi final : public UserInterface {
public:
    std::deque<bool> answers;  // consumed one per question
    QStringList questions;     // "text | caption"
    QByteArrayList focusMoves; // names of the fields that got the focus

    bool askYesNo(const QString &text, const QString &caption) override
    {
        questions.append(text + QStringLiteral(" | ") + caption);
        // A question the test did not foresee fails the test, but ADD_FAILURE() does not leave the
        // function. The return is needed because front() on an empty deque is undefined, and false
        // stands for No, so no row is deleted by surprise.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void setFocusTo(Field &field) override { focusMoves.append(field.name()); }
};

// Every text one editor takes, in order.
class TextRecorder final : public FieldObserver {
public:
    // Keeps a reference, so the field must outlive the recorder. The recorder itself must be taken
    // off the questionnaire before it goes out of scope.
    explicit TextRecorder(const Field &field) : m_field(field) {}
    QStringList texts;
    void valueChanged(Field &field) override
    {
        // The observer is registered with the questionnaire and hears of other fields too, so the
        // field is picked out by its address.
        if (&field == &m_field)
            texts.append(field.text());
    }

private:
    const Field &m_field;
};

// An editor's value as text, to compare whole groups of editors at once.
QString valueOf(const Field &field)
{
    switch (field.kind()) {
    case Kind::Edit:
    case Kind::LabeledEdit:
        return field.text();
    case Kind::DateTimePicker:
        // Nine decimals of a day are about 0.09 milliseconds, so a snapshot notices a changed time
        // of day and not only a changed day.
        return QString::number(field.date(), 'f', 9);
    case Kind::SpinEdit:
        return QString::number(field.spinValue());
    case Kind::CheckBox:
        return field.checked() ? QStringLiteral("checked") : QStringLiteral("clear");
    case Kind::ComboBox:
        return QString::number(field.itemIndex());
    // Other kinds give an empty text. Two snapshots of such a field are equal whatever happened to
    // it, so only editors of the kinds above are worth comparing.
    default:
        return {};
    }
}

class EntryListsTest : public ::testing::Test {
protected:
    // The clock and the date pattern are overridden first, and newQuestionnaire() comes after
    // them: q was constructed before SetUp() ran, so only a reset made now can start the date
    // editors on the fixed day.
    void SetUp() override
    {
        // The whole part of a serial is the day and the fraction is the time, so 0.5 puts the
        // clock at noon of today().
        setNowSerialOverride([] { return serialFromDate(today()) + 0.5; });
        usePattern("ru_RU");
        q.setUserInterface(&ui);
        q.newQuestionnaire();
        // Fetched once and used again after restart(), so the tests count on newQuestionnaire()
        // keeping the same EntryLists object.
        lists = &q.entryLists();
    }
    // The overrides are not part of the fixture and would reach into the next test. The pattern
    // override also points at m_locale, which is destroyed with the fixture, so it has to be
    // cleared here.
    void TearDown() override
    {
        q.setUserInterface(nullptr);
        setDatePatternOverride(nullptr);
        setNowSerialOverride({});
    }

    // The override takes an address, hence the locale is kept in a member and not in a temporary.
    // A second call assigns to the same object, so the pointer stays valid when a test switches
    // patterns halfway.
    void usePattern(const char *localeName)
    {
        m_locale = QLocale(QString::fromLatin1(localeName));
        setDatePatternOverride(&m_locale);
    }
    // New between the cases of a table.
    void restart()
    {
        // The user interface is cleared last, so nothing recorded during the reset is left for the
        // next case. It is assigned in place, and the pointer held by the questionnaire stays
        // good. The date pattern is not touched: a case that needs another one calls usePattern()
        // before this.
        q.newQuestionnaire();
        ui = {};
    }

    Field &f(QByteArrayView name) { return q.field(name); }

    // A row as a file would bring it: caption first, then the sub-items.
    void putRow(const char *list, const QStringList &texts)
    {
        // Goes past the Add handler and its checks, which lets tests build rows that Add would not
        // write: too short, too long or with unreadable cells. At least the caption is required.
        // The row is not selected, so nothing is copied to the editors yet.
        f(list).appendRow(cp1251(texts.at(0)));
        for (qsizetype i = 1; i < texts.size(); ++i)
            f(list).appendSubItem(cp1251(texts.at(i)));
    }
    QStringList rowTexts(const char *list, qsizetype row)
    {
        const ListRow &r = f(list).row(row);
        QStringList texts{fromWindows1251(r.caption)};
        for (const QByteArray &subItem : r.subItems)
            texts.append(fromWindows1251(subItem));
        return texts;
    }
    // Comparing the whole list catches changes to neighbouring rows, their order and their number,
    // not just to the row a test acts on.
    std::vector<QStringList> allRows(const char *list)
    {
        std::vector<QStringList> rows;
        for (qsizetype i = 0; i < f(list).rowCount(); ++i)
            rows.push_back(rowTexts(list, i));
        return rows;
    }
    QStringList snapshot(const QByteArrayList &editors)
    {
        QStringList values;
        for (const QByteArray &name : editors)
            values.append(valueOf(q.field(name)));
        return values;
    }
    // Selects a row with no copy-back, for rows that copy-back would refuse.
    void selectQuietly(const char *list, qsizetype row)
    {
        // The hook is saved, removed for the one selection and then put back, so later changes
        // reach the handler again. With the hook in place, selecting a short row would overwrite
        // the editors and then throw before Edit could be tried.
        const QuestionnaireTestAccess::ListChangeHook hook =
            QuestionnaireTestAccess::listChangeHook(q);
        QuestionnaireTestAccess::silenceListChanges(q);
        f(list).setSelectedIndex(row);
        QuestionnaireTestAccess::setListChangeHook(q, hook);
    }

    // Declared before q and so destroyed after it, because q is given its address.
    ScriptedUi ui;
    Questionnaire q;
    EntryLists *lists = nullptr; // the questionnaire's own

private:
    QLocale m_locale = QLocale::c();
};

// Each instance is a plain function, so a table of cases can name the expected exception type
// through a function pointer. The dynamic_cast also accepts classes derived from E.
template <typename E> bool isA(const Exception &e)
{
    return dynamic_cast<const E *>(&e) != nullptr;
}

// ---------------------------------------------------------------------------
// What the four lists share.

struct ListCase {
    // One row of parameters for the tests that run on several lists. The tests address editors by
    // position, for example editors[0] as the name and editors[1] as the birthday, so the column
    // order must hold for the lists they are instantiated with.
    const char *list;
    const char *firstEditor;
    QByteArrayList editors;       // in column order
    // The texts must be just what the editors would write under ru_RU: four-digit years, counts
    // from 0 to 16, "Да" or "Нет", and a country that is empty or in the box. Otherwise copying a
    // row back and writing it again would not reproduce it.
    std::vector<QStringList> rows; // three distinct rows that copy back cleanly
};

// GoogleTest finds this by argument-dependent lookup and names the list in its messages. Without
// it the parameter would be printed as raw bytes.
void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.list;
}

const std::vector<ListCase> &allLists()
{
    // The order matters: the first three lists have a name that is checked, and the first two also
    // share all five columns. NamedList and PersonList take their cases by these positions. The
    // vector is static so that the begin and end pointers, fetched by separate calls, belong to
    // the same array.
    static const std::vector<ListCase> cases{
        {"lvChildren",
         "lbedChildName",
         {"lbedChildName", "dtpChildBirthday", "lbedChildPartner", "seChildChildrenCount",
          "chbxChildWithYou"},
         {{"Иванов Петр", "07.05.2010", "", "0", "Нет"},
          {"Иванова Анна", "01.02.2003", "Сидоров Олег", "2", "Да"},
          {"Иванов Илья", "30.11.2015", "", "0", "Да"}}},
        {"lvBrothers",
         "lbedBrotherName",
         {"lbedBrotherName", "dtpBrotherBirthday", "lbedBrotherPartner", "seBrotherChildrenCount",
          "chbxBrotherWithYou"},
         {{"Петров Сергей", "12.12.1980", "Петрова Ольга", "1", "Нет"},
          {"Петрова Мария", "03.04.1985", "", "0", "Да"},
          {"Петров Олег", "28.02.1990", "Кузнецова Вера", "3", "Нет"}}},
        {"lvFriends",
         "lbedFriendName",
         {"lbedFriendName", "dtpFriendBirthday"},
         {{"Смирнов Андрей", "15.08.1975"},
          {"Орлова Елена", "09.09.1979"},
          {"Волков Денис", "21.01.1982"}}},
        {"lvCountries",
         "dtpVisaStart",
         {"dtpVisaStart", "dtpVisaEnd", "cbxCountry", "dtpVisaDate", "lbedVisaType",
          "lbedCountryWhere"},
         {{"01.06.2019", "10.06.2019", "Германия", "20.05.2019", "C", "Москва"},
          {"05.01.2021", "15.01.2021", "", "10.12.2020", "", ""},
          {"11.07.2022", "25.07.2022", "Финляндия", "01.07.2022", "C, многократная",
           "Санкт-Петербург"}}},
    };
    return cases;
}

class EveryList : public EntryListsTest, public ::testing::WithParamInterface<ListCase> {
protected:
    const ListCase &c() { return GetParam(); }
    void putSampleRows()
    {
        for (const QStringList &row : c().rows)
            putRow(c().list, row);
    }
    // Goes through the same run() entry for each command, with the list looked up by its name, so
    // a test body needs no knowledge of which list it runs on.
    void call(ListCommand command) { lists->run(indexOf(c().list), command); }
};

// putSampleRows() leaves no row selected. Both the command and the key must return before asking,
// and with no scripted answer a question would also be reported by ScriptedUi itself.
TEST_P(EveryList, DeleteWithNothingSelectedAsksNothing)
{
    putSampleRows();
    call(ListCommand::Delete);
    lists->keyDown(indexOf(c().list), Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(allRows(c().list), c().rows);
}

TEST_P(EveryList, EditWithNothingSelectedOnlyMovesTheFocus)
{
    putSampleRows();
    // Taken after the rows were put in, so any difference later comes from the Edit command alone.
    const QStringList editorsBefore = snapshot(c().editors);
    call(ListCommand::Edit);
    EXPECT_EQ(ui.focusMoves, QByteArrayList{c().firstEditor});
    EXPECT_EQ(allRows(c().list), c().rows);
    EXPECT_EQ(snapshot(c().editors), editorsBefore);
}

// The button and the Delete key with any modifiers ask the same question;
// only Yes deletes, and then the picked row.
TEST_P(EveryList, DeleteAsksAndDeletesThePickedRowOnYes)
{
    struct Trigger {
        const char *name;
        bool key;
        Qt::KeyboardModifiers modifiers;
    };
    const Trigger triggers[] = {
        {"button", false, Qt::NoModifier},
        {"Delete", true, Qt::NoModifier},
        {"Ctrl+Delete", true, Qt::ControlModifier},
        {"Shift+Alt+Delete", true, Qt::ShiftModifier | Qt::AltModifier},
    };
    for (const Trigger &trigger : triggers) {
        // Each trigger runs once with No and once with Yes on newly built rows, since a Yes leaves
        // only two of the three.
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(trigger.name) + (yes ? " Yes" : " No"));
            restart();
            putSampleRows();
            // The middle row is picked so that deleting the first or the last one by mistake would
            // show: after Yes exactly rows 0 and 2 must remain.
            f(c().list).setSelectedIndex(1);
            ui.focusMoves.clear();
            // Just one answer is supplied, so a handler that asked twice would run out of answers
            // and fail.
            ui.answers = {yes};
            if (trigger.key)
                lists->keyDown(indexOf(c().list), Qt::Key_Delete, trigger.modifiers);
            else
                call(ListCommand::Delete);
            EXPECT_EQ(ui.questions, QStringList{"Удалить эту запись? | Удаление!"});
            const std::vector<QStringList> expected =
                yes ? std::vector<QStringList>{c().rows[0], c().rows[2]} : c().rows;
            EXPECT_EQ(allRows(c().list), expected);
            EXPECT_TRUE(ui.focusMoves.isEmpty());
        }
    }
}

// Qt::Key_Period has the code 46, the Delete key's virtual-key code elsewhere.
TEST_P(EveryList, OtherKeysLeaveTheListAlone)
{
    putSampleRows();
    f(c().list).setSelectedIndex(0);
    for (const int key : {int(Qt::Key_Period), int(Qt::Key_Backspace), int(Qt::Key_Insert),
                          int(Qt::Key_D), int(Qt::Key_Return)})
        lists->keyDown(indexOf(c().list), key, Qt::ControlModifier);
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(allRows(c().list), c().rows);
}

TEST_P(EveryList, CopyBackOnlyForStateChangesOfRowsWithSubItems)
{
    putSampleRows();
    // This becomes row 3, after the three sample rows. Having no sub-items, it must be passed over
    // by copy-back instead of failing on its first missing column.
    putRow(c().list, {c().rows[0].at(0)}); // a caption without sub-items
    const QStringList before = snapshot(c().editors);

    Field &list = f(c().list);
    // Text and image changes name a complete row here, so it is the kind of change, not the row,
    // that keeps the editors as they were.
    lists->listChanged(list, 1, ItemChange::Text);
    lists->listChanged(list, 1, ItemChange::Image);
    EXPECT_EQ(snapshot(c().editors), before);
    // Selecting raises a real state change, and the editors still must not move because the row is
    // only a caption.
    list.setSelectedIndex(3);
    EXPECT_EQ(snapshot(c().editors), before);

    // The change handler copies back the row it is told of.
    lists->listChanged(list, 1, ItemChange::State);
    // Row 3 is still selected while the handler was told of row 1. Changed editors therefore show
    // that it uses its argument and not the selection.
    EXPECT_NE(snapshot(c().editors), before);
    EXPECT_FALSE(valueOf(f(c().editors[0])).isEmpty());
    EXPECT_TRUE(ui.focusMoves.isEmpty());
}

// Writing a copied-back row again gives the row it came from.
TEST_P(EveryList, CopyBackThenEditRestoresTheRow)
{
    putSampleRows();
    // From the second pass on, selecting also copies back the row that loses the selection, but
    // the new row comes last. The editors thus hold the new row when Edit writes them.
    for (qsizetype row = 0; row < 3; ++row) {
        f(c().list).setSelectedIndex(row);
        call(ListCommand::Edit);
    }
    EXPECT_EQ(allRows(c().list), c().rows);
    EXPECT_EQ(f(c().list).selectedIndex(), 2);
}

INSTANTIATE_TEST_SUITE_P(Lists, EveryList, ::testing::ValuesIn(allLists()),
                         [](const auto &info) { return std::string(info.param.list); });

// ---------------------------------------------------------------------------
// The name check of children, brothers and sisters, and friends.

class NamedList : public EveryList {};

TEST_P(NamedList, AddWithABlankNameAddsNothingAndFocusesTheName)
{
    // Control characters count as blank along with spaces: the third name mixes tabs, 0x01, 0x1f
    // and line ends and is still refused. The bytes are set directly, and the trace shows them in
    // hex because they cannot be seen in print.
    const QByteArray blanks[] = {"", "   ", "\t \x01\x1f \r\n", "\x20"};
    for (const QByteArray &name : blanks) {
        SCOPED_TRACE(name.toHex().toStdString());
        f(c().editors[0]).setTextBytes(name);
        ui.focusMoves.clear();
        call(ListCommand::Add);
        EXPECT_EQ(f(c().list).rowCount(), 0);
        EXPECT_EQ(ui.focusMoves, QByteArrayList{c().firstEditor});
        EXPECT_TRUE(ui.questions.isEmpty());
    }
}

TEST_P(NamedList, EditWithAClearedNameChangesNothing)
{
    putSampleRows();
    f(c().list).setSelectedIndex(1);
    ui.focusMoves.clear();
    f(c().editors[1]).setDay(QDate(2001, 1, 1)); // a column that Edit would rewrite
    // Set after the selection, since copy-back has just filled in the name. The row must keep its
    // old birthday too, which shows that the name is checked before any column is written.
    f(c().editors[0]).setText(" \t ");
    call(ListCommand::Edit);
    EXPECT_EQ(ui.focusMoves, QByteArrayList{c().firstEditor});
    EXPECT_EQ(allRows(c().list), c().rows);
    EXPECT_EQ(f(c().list).selectedIndex(), 1);
}

// Only the first three entries have a name as their first column; trips start with a date and have
// no such check.
INSTANTIATE_TEST_SUITE_P(Lists, NamedList, ::testing::ValuesIn(allLists().data(), allLists().data() + 3),
                         [](const auto &info) { return std::string(info.param.list); });

// ---------------------------------------------------------------------------
// Children and brothers share their layout column for column.

class PersonList : public EveryList {};

TEST_P(PersonList, AddWritesTheRowAndKeepsTheEditors)
{
    struct Case {
        const char *name;
        QDate birthday;
        const char *partner;
        int count;
        bool withYou;
        QStringList row;
    };
    // Only the name is trimmed, of tabs as well as spaces; the partner keeps its blanks. 1 January
    // 1900 is the earliest day these tests store, as the day before it is refused on copy-back,
    // and 16 is the highest count the spin edit keeps.
    const Case cases[] = {
        {"  \tИванов Петр  ", QDate(2010, 5, 7), "  Анна  ", 3, true,
         {"Иванов Петр", "07.05.2010", "  Анна  ", "3", "Да"}},
        {"Иванова Анна", QDate(1900, 1, 1), "", 0, false,
         {"Иванова Анна", "01.01.1900", "", "0", "Нет"}},
        {"Ли", QDate(2023, 12, 31), "Ким Ир", 16, false, {"Ли", "31.12.2023", "Ким Ир", "16", "Нет"}},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        restart();
        f(c().editors[0]).setText(QString::fromUtf8(tc.name));
        f(c().editors[1]).setDay(tc.birthday);
        f(c().editors[2]).setText(QString::fromUtf8(tc.partner));
        f(c().editors[3]).setSpinValue(tc.count);
        f(c().editors[4]).setChecked(tc.withYou);
        const QStringList editors = snapshot(c().editors);

        call(ListCommand::Add);
        ASSERT_EQ(f(c().list).rowCount(), 1);
        EXPECT_EQ(rowTexts(c().list, 0), tc.row);
        // The added row is not selected, so an Edit right after Add does not rewrite it. The
        // editors stay filled for a next, similar entry.
        EXPECT_EQ(f(c().list).selectedIndex(), -1);
        EXPECT_EQ(snapshot(c().editors), editors);
        EXPECT_EQ(ui.focusMoves, QByteArrayList{c().firstEditor});
    }
}

TEST_P(PersonList, CopyBackParsesEveryColumn)
{
    struct Case {
        QStringList row;
        const char *name;
        QDate birthday;
        const char *partner;
        int count;
        bool withYou;
    };
    // Counts are clamped to 0 through 16, so "20" gives 16 and "-4" gives 0. For the last column
    // only the first letter matters, and it must be a capital Д: "Д" and "Дурак" tick the box,
    // "да" and "Yes" clear it. Names and partners come back with their blanks.
    const Case cases[] = {
        {{"Петров Иван", "01.02.2003", " Мария ", "2", "Да"}, "Петров Иван", QDate(2003, 2, 1),
         " Мария ", 2, true},
        {{"Петров", "29.02.2004", "", "0", "Нет"}, "Петров", QDate(2004, 2, 29), "", 0, false},
        {{"Петров", "01.01.1900", "", "20", "Д"}, "Петров", QDate(1900, 1, 1), "", 16, true},
        {{"Петров", "1.2.2003", "", "-4", "да"}, "Петров", QDate(2003, 2, 1), "", 0, false},
        {{" Петров ", "01.02.2003", "", "7", "Дурак"}, " Петров ", QDate(2003, 2, 1), "", 7, true},
        {{"Петров", "01.02.2003", "", "5", "Yes"}, "Петров", QDate(2003, 2, 1), "", 5, false},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.row.join(u'|').toStdString());
        restart();
        // Starts from the opposite state, so the expected value can only come from copy-back.
        f(c().editors[4]).setChecked(!tc.withYou);
        putRow(c().list, tc.row);
        f(c().list).setSelectedIndex(0);
        EXPECT_EQ(f(c().editors[0]).text(), QString::fromUtf8(tc.name));
        EXPECT_EQ(f(c().editors[1]).day(), tc.birthday);
        const double date = f(c().editors[1]).date();
        // A row stores a day without a time. The fraction of the serial must still be the initial
        // time of day and not midnight.
        EXPECT_NEAR(date - std::floor(date), Field::InitialTimeOfDay, 1e-9);
        EXPECT_EQ(f(c().editors[2]).text(), QString::fromUtf8(tc.partner));
        EXPECT_EQ(f(c().editors[3]).spinValue(), tc.count);
        EXPECT_EQ(f(c().editors[4]).checked(), tc.withYou);
        EXPECT_TRUE(ui.focusMoves.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, PersonList, ::testing::ValuesIn(allLists().data(), allLists().data() + 2),
                         [](const auto &info) { return std::string(info.param.list); });

// ---------------------------------------------------------------------------
// The children list in detail.

TEST_F(EntryListsTest, AShortYearInARowIsReadAsItsDateBoxReadsIt)
{
    // Today is in 2024: a birth is not after it, a trip lies within fifty years either side.
    const QStringList trip{"1.2.55", "1.2.25", "", "1.2.74", "", ""};
    // For births, 55 gives 1955 because 2055 would be in the future, and 25 gives 1925, while 24
    // stays 2024 because 1 February is before 15 March. For trips, 55 gives 2055 and 25 gives
    // 2025; 74 could be 1974 or 2074, each fifty calendar years away, and the earlier one is
    // taken.
    const struct {
        const char *list;
        QStringList row;
        const char *editor;
        QDate day;
    } cases[] = {
        {"lvChildren", {"Петров", "1.2.55", "", "0", "Нет"}, "dtpChildBirthday", {1955, 2, 1}},
        {"lvBrothers", {"Петров", "01.02.24", "", "0", "Нет"}, "dtpBrotherBirthday", {2024, 2, 1}},
        {"lvFriends", {"Петров", "1.2.25"}, "dtpFriendBirthday", {1925, 2, 1}},
        {"lvCountries", trip, "dtpVisaStart", {2055, 2, 1}},
        {"lvCountries", trip, "dtpVisaEnd", {2025, 2, 1}},
        {"lvCountries", trip, "dtpVisaDate", {1974, 2, 1}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.editor);
        restart();
        putRow(tc.list, tc.row);
        f(tc.list).setSelectedIndex(0);
        EXPECT_EQ(f(tc.editor).day(), tc.day);
    }
}

// Duplicates are not refused. The birthday was never set and appears as the fixed today, and the
// untouched check box is written as "Нет".
TEST_F(EntryListsTest, AddTwiceGivesTwoEqualRows)
{
    f("lbedChildName").setText("Иванов");
    f("seChildChildrenCount").setSpinValue(1);
    lists->run(indexOf("lvChildren"), ListCommand::Add);
    lists->run(indexOf("lvChildren"), ListCommand::Add);
    ASSERT_EQ(f("lvChildren").rowCount(), 2);
    EXPECT_EQ(f("lvChildren").row(0), f("lvChildren").row(1));
    EXPECT_EQ(rowTexts("lvChildren", 1),
              (QStringList{"Иванов", "15.03.2024", "", "1", "Нет"}));
}

TEST_F(EntryListsTest, FriendAddWritesNameAndDate)
{
    f("lbedFriendName").setText(" Смирнов ");
    f("dtpFriendBirthday").setDay(QDate(1975, 8, 15));
    lists->run(indexOf("lvFriends"), ListCommand::Add);
    ASSERT_EQ(f("lvFriends").rowCount(), 1);
    EXPECT_EQ(rowTexts("lvFriends", 0), (QStringList{"Смирнов", "15.08.1975"}));
    EXPECT_EQ(ui.focusMoves, QByteArrayList{"lbedFriendName"});
}

TEST_F(EntryListsTest, EditRewritesOnlyThePickedRow)
{
    const std::vector<QStringList> rows{{"Первый", "01.01.2001", "", "1", "Нет"},
                                        {"Второй", "02.02.2002", "Жена", "2", "Да"},
                                        {"Третий", "03.03.2003", "", "3", "Нет"}};
    for (const QStringList &row : rows)
        putRow("lvChildren", row);
    f("lvChildren").setSelectedIndex(1);
    // The edits follow the selection, which would otherwise overwrite them. Partner, count and
    // check box are left as copy-back filled them, so those columns of the row must come out
    // unchanged.
    f("dtpChildBirthday").setDay(QDate(2012, 11, 10));
    f("lbedChildName").setText("  Второй  ");
    lists->run(indexOf("lvChildren"), ListCommand::Edit);

    EXPECT_EQ(allRows("lvChildren"),
              (std::vector<QStringList>{rows[0],
                                        {"Второй", "10.11.2012", "Жена", "2", "Да"},
                                        rows[2]}));
    EXPECT_EQ(f("lvChildren").selectedIndex(), 1);
    // Rewriting a row raises no copy-back, so the name keeps its blanks.
    EXPECT_EQ(f("lbedChildName").text(), "  Второй  ");
    EXPECT_EQ(ui.focusMoves, QByteArrayList{"lbedChildName"});
}

TEST_F(EntryListsTest, SelectionChangesCopyBackTheOldRowFirstThenTheNew)
{
    putRow("lvChildren", {"Первый", "01.01.2001", "", "1", "Нет"});
    putRow("lvChildren", {"Второй", "02.02.2002", "Жена", "2", "Да"});
    TextRecorder names(f("lbedChildName"));
    // Registered after the rows were added, so the record starts with the first selection.
    q.addObserver(&names);

    f("lvChildren").setSelectedIndex(0);
    f("lbedChildName").setText("X");
    f("lvChildren").setSelectedIndex(1);
    // The first selection copies back one row, as none was selected before. The second reports row
    // 0 losing the selection and then row 1 gaining it: the typed "X" is replaced by "Первый" and
    // that by "Второй". In the other order the editors would end up showing the row just left.
    EXPECT_EQ(names.texts, (QStringList{"Первый", "X", "Первый", "Второй"}));
    EXPECT_EQ(f("dtpChildBirthday").day(), QDate(2002, 2, 2));
    EXPECT_TRUE(f("chbxChildWithYou").checked());

    // A row losing the selection with none gaining it is copied back as well.
    f("lbedChildName").setText("Y");
    f("lvChildren").setSelectedIndex(-1);
    EXPECT_EQ(names.texts, (QStringList{"Первый", "X", "Первый", "Второй", "Y", "Второй"}));
    // The recorder is a local and goes before q does, so it has to be removed here.
    q.removeObserver(&names);
    EXPECT_TRUE(ui.focusMoves.isEmpty());
}

// A row a file gave too few sub-items: Edit replaces what exists, then fails.
TEST_F(EntryListsTest, EditOfAShortRowReplacesWhatExistsThenFails)
{
    struct Case {
        const char *list;
        QStringList row;
        QStringList after;
        const char *message;
    };
    // The number in the message is the zero-based index of the first missing sub-item. The child
    // row has two, so birthday and partner are replaced and the count fails at 2; the trip has
    // three and fails at 3; the friend has none and fails at 0, after the caption was replaced.
    const Case cases[] = {
        {"lvChildren",
         {"Иванов", "01.02.2003", "Анна"},
         {"Петров", "05.05.2005", "Мария"},
         "List index out of bounds (2)"},
        {"lvFriends", {"Смирнов"}, {"Орлов"}, "List index out of bounds (0)"},
        {"lvCountries",
         {"01.06.2019", "10.06.2019", "Дания", "20.05.2019"},
         {"05.05.2005", "06.06.2006", "Германия", "07.07.2007"},
         "List index out of bounds (3)"},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.list);
        restart();
        f("lbedChildName").setText("Петров");
        f("dtpChildBirthday").setDay(QDate(2005, 5, 5));
        f("lbedChildPartner").setText("Мария");
        f("lbedFriendName").setText("Орлов");
        f("dtpVisaStart").setDay(QDate(2005, 5, 5));
        f("dtpVisaEnd").setDay(QDate(2006, 6, 6));
        // Index 5 is "Германия", the text expected in the third column of the trip.
        f("cbxCountry").setItemIndex(5);
        f("dtpVisaDate").setDay(QDate(2007, 7, 7));
        putRow(tc.list, tc.row);
        selectQuietly(tc.list, 0);
        try {
            lists->run(indexOf(tc.list), ListCommand::Edit);
            ADD_FAILURE() << "Edit did not fail";
        } catch (const EListError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(tc.message));
        }
        // There is no rollback: what Edit wrote before the exception stays in the row, and no
        // sub-items are added to fill it up.
        EXPECT_EQ(rowTexts(tc.list, 0), tc.after);
        EXPECT_EQ(f(tc.list).rowCount(), 1);
    }
}

// Copy-back stops at the failing column; the columns before it are applied.
TEST_F(EntryListsTest, CopyBackErrorsStopAtTheirColumn)
{
    struct Case {
        QStringList row;
        bool (*isExpected)(const Exception &);
        const char *message; // nullptr: the picker's own wording
        QStringList editors; // name, day, partner, count, travels along
    };
    // The message alone does not tell the failures apart, so the type is checked too. "31.12.1899"
    // is a readable date that the date box refuses, hence EDateTimeError and not EConvertError. An
    // empty last cell has no first letter to look at and gives ERangeError, whereas a missing one
    // gives EListError.
    const Case cases[] = {
        {{"Иванов", "31/12/2020", "Анна", "2", "Да"}, isA<EConvertError>,
         "'31/12/2020' is not a valid date",
         {"Иванов", "1999-09-09", "Прежний", "7", "checked"}},
        {{"Иванов", "", "Анна", "2", "Да"}, isA<EConvertError>, "'' is not a valid date",
         {"Иванов", "1999-09-09", "Прежний", "7", "checked"}},
        {{"Иванов", "31.12.1899", "Анна", "2", "Да"}, isA<EDateTimeError>, nullptr,
         {"Иванов", "1999-09-09", "Прежний", "7", "checked"}},
        {{"Иванов", "01.02.2003", "Анна", "abc", "Да"}, isA<EConvertError>,
         "'abc' is not a valid integer value",
         {"Иванов", "2003-02-01", "Анна", "7", "checked"}},
        // Control characters of a cell from a file are shown as escapes.
        {{"Иванов", "01\x1b[2J.02", "Анна", "2", "Да"}, isA<EConvertError>,
         "'01\\x1b[2J.02' is not a valid date",
         {"Иванов", "1999-09-09", "Прежний", "7", "checked"}},
        {{"Иванов", "01.02.2003", "Анна", "4\r", "Да"}, isA<EConvertError>,
         "'4\\x0d' is not a valid integer value",
         {"Иванов", "2003-02-01", "Анна", "7", "checked"}},
        {{"Иванов", "01.02.2003", "Анна", "5", ""}, isA<ERangeError>, "Range check error",
         {"Иванов", "2003-02-01", "Анна", "5", "checked"}},
        {{"Иванов", "01.02.2003", "Анна", "5", ""}, isA<ERangeError>, "Range check error",
         {"Иванов", "2003-02-01", "Анна", "5", "checked"}},
        {{"Иванов", "01.02.2003"}, isA<EListError>, "List index out of bounds (1)",
         {"Иванов", "2003-02-01", "Прежний", "7", "checked"}},
        {{"Иванов", "01.02.2003", "Анна", "4"}, isA<EListError>, "List index out of bounds (3)",
         {"Иванов", "2003-02-01", "Анна", "4", "checked"}},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.row.join(u'|').toStdString());
        restart();
        // Old values in each editor mark the columns not reached: where the date fails, the name
        // is already "Иванов" but the day is still 1999-09-09, the partner "Прежний" and the count
        // 7.
        f("lbedChildName").setText("Старое");
        f("dtpChildBirthday").setDay(QDate(1999, 9, 9));
        f("lbedChildPartner").setText("Прежний");
        f("seChildChildrenCount").setSpinValue(7);
        f("chbxChildWithYou").setChecked(true);
        putRow("lvChildren", tc.row);
        try {
            // Copy-back runs inside the selection change, so its exception comes out of
            // setSelectedIndex().
            f("lvChildren").setSelectedIndex(0);
            ADD_FAILURE() << "copy-back did not fail";
        } catch (const Exception &e) {
            EXPECT_TRUE(tc.isExpected(e)) << e.what();
            if (tc.message) {
                EXPECT_EQ(e.message(), QString::fromUtf8(tc.message));
            }
        }
        const QStringList editors{f("lbedChildName").text(),
                                  f("dtpChildBirthday").day().toString(Qt::ISODate),
                                  f("lbedChildPartner").text(),
                                  QString::number(f("seChildChildrenCount").spinValue()),
                                  valueOf(f("chbxChildWithYou"))};
        EXPECT_EQ(editors, tc.editors);
    }
}

// Decimal digits with an optional sign, nothing else; the spin edit clamps.
TEST_F(EntryListsTest, CountTextsReadAsIntegers)
{
    struct Case {
        const char *text;
        // The marker cannot clash with a real result, since negative counts are clamped to 0.
        int count; // -1: not an integer value
    };
    // The limits are those of a signed 32-bit integer: 2147483647 is read and then clamped to 16,
    // while 2147483648 is no integer value at all. Blanks, hexadecimal forms and a lone sign are
    // refused as well.
    const Case cases[] = {
        {"0", 0},   {"16", 16},     {"20", 16},          {"+3", 3},      {"-3", 0},
        {"007", 7}, {"-0", 0},      {"2147483647", 16},  {"-2147483648", 0},
        {"abc", -1}, {"", -1},      {" 5", -1},          {"5 ", -1},     {"$A", -1},
        {"0x1A", -1}, {"1.5", -1},  {"2147483648", -1},  {"-2147483649", -1},
        {"+", -1},  {"-", -1},      {"+-1", -1},         {"99999999999999999999", -1},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.text);
        restart();
        // No accepted text leads to 9, so finding it afterwards means the spin edit was not
        // touched.
        f("seChildChildrenCount").setSpinValue(9);
        putRow("lvChildren", {"Иванов", "01.02.2003", "", QString::fromLatin1(tc.text), "Да"});
        if (tc.count >= 0) {
            f("lvChildren").setSelectedIndex(0);
            EXPECT_EQ(f("seChildChildrenCount").spinValue(), tc.count);
        } else {
            try {
                f("lvChildren").setSelectedIndex(0);
                ADD_FAILURE() << "accepted";
            } catch (const EConvertError &e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("'%1' is not a valid integer value").arg(tc.text));
            }
            EXPECT_EQ(f("seChildChildrenCount").spinValue(), 9);
            // The row says "Да", but the box stays clear as it was after restart(): the column
            // behind the failing count is not reached.
            EXPECT_FALSE(f("chbxChildWithYou").checked());
        }
    }
}

// Extra sub-items from a file stay unseen through copy-back and Edit and are saved again.
TEST_F(EntryListsTest, ExtraSubItemsSurviveEditAndSave)
{
    putRow("lvChildren", {"Иванов", "01.02.2003", "Анна", "2", "Да", "лишний", ""});
    f("lvChildren").setSelectedIndex(0);
    f("seChildChildrenCount").setSpinValue(5);
    lists->run(indexOf("lvChildren"), ListCommand::Edit);
    const QStringList edited{"Иванов", "01.02.2003", "Анна", "5", "Да", "лишний", ""};
    EXPECT_EQ(rowTexts("lvChildren", 0), edited);

    Questionnaire reopened;
    // Saves and reopens in memory and then compares the stored rows, so the surplus cells must
    // survive the file format too, including the empty one at the end.
    reopened.openBytes(q.saveBytes());
    ASSERT_EQ(reopened.field("lvChildren").rowCount(), 1);
    EXPECT_EQ(reopened.field("lvChildren").row(0), f("lvChildren").row(0));
}

// ---------------------------------------------------------------------------
// Earlier trips.

TEST_F(EntryListsTest, FreshTripsAddGivesTodayThreeTimesAndEmptyTexts)
{
    // Trips have no required field, so Add works on untouched editors. With no country selected,
    // its column is written as an empty text.
    lists->run(indexOf("lvCountries"), ListCommand::Add);
    ASSERT_EQ(f("lvCountries").rowCount(), 1);
    EXPECT_EQ(rowTexts("lvCountries", 0),
              (QStringList{"15.03.2024", "15.03.2024", "", "15.03.2024", "", ""}));
    EXPECT_EQ(f("lvCountries").selectedIndex(), -1);
    EXPECT_EQ(ui.focusMoves, QByteArrayList{"dtpVisaStart"});
}

TEST_F(EntryListsTest, TripsAddWritesEveryEditorAsTyped)
{
    f("dtpVisaStart").setDay(QDate(2019, 6, 1));
    f("dtpVisaEnd").setDay(QDate(2019, 6, 10));
    f("cbxCountry").setItemIndex(5);
    f("dtpVisaDate").setDay(QDate(2019, 5, 20));
    // Unlike the names in the other lists, the texts of a trip are not trimmed, not even when they
    // are all blanks.
    f("lbedVisaType").setText(" C ");
    f("lbedCountryWhere").setText("  ");
    lists->run(indexOf("lvCountries"), ListCommand::Add);
    EXPECT_EQ(rowTexts("lvCountries", 0),
              (QStringList{"01.06.2019", "10.06.2019", "Германия", "20.05.2019", " C ", "  "}));
}

TEST_F(EntryListsTest, TripsCopyBackSelectsTheNamedCountry)
{
    struct Case {
        const char *country;
        int index;
    };
    // A country outside the list (only a hand-made file has one) selects none.
    const Case cases[] = {
        {"Германия", 5}, {"Исландия", 14}, {"Финляндия", 0}, {"", -1}, {"Атлантида", -1},
        {"германия", -1}, {"Германия ", -1},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.country);
        restart();
        // No case expects index 2, so a box that copy-back had left alone would be noticed, also
        // where the result is -1.
        f("cbxCountry").setItemIndex(2);
        putRow("lvCountries", {"01.06.2019", "10.06.2019", QString::fromUtf8(tc.country),
                               "20.05.2019", "C", "Москва"});
        f("lvCountries").setSelectedIndex(0);
        EXPECT_EQ(f("cbxCountry").itemIndex(), tc.index);
        EXPECT_EQ(f("dtpVisaStart").day(), QDate(2019, 6, 1));
        EXPECT_EQ(f("dtpVisaEnd").day(), QDate(2019, 6, 10));
        EXPECT_EQ(f("dtpVisaDate").day(), QDate(2019, 5, 20));
        EXPECT_EQ(f("lbedVisaType").text(), "C");
        EXPECT_EQ(f("lbedCountryWhere").text(), "Москва");
    }
}

// ---------------------------------------------------------------------------
// Date texts follow the short date pattern in force when written and when read.

TEST_F(EntryListsTest, RowsPickedUnderAnotherDatePattern)
{
    struct Case {
        const char *writtenUnder;
        const char *readUnder;
        QDate readAs; // invalid: the text is no date under the reading pattern
    };
    // Day and month are both below 13, so swapping them still gives a date: 5 March written month
    // first is read day first as 3 May, without an error.
    const QDate written(2020, 3, 5);
    const Case cases[] = {
        {"ru_RU", "ru_RU", written},      {"ru_RU", "de_DE", written},
        {"ru_RU", "C", written},          {"ru_RU", "en_US", QDate()},
        {"en_US", "en_US", written},      {"en_US", "ru_RU", QDate()},
        {"de_DE", "ru_RU", written},      {"C", "de_DE", written},
        {"en_US", "en_GB", QDate(2020, 5, 3)}, // the same numbers, read day first
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(std::string(tc.writtenUnder) + " -> " + tc.readUnder);
        // Comes before restart(), which does not change the pattern, so the row is written under
        // the first locale and only later read under the second.
        usePattern(tc.writtenUnder);
        restart();
        f("lbedFriendName").setText("Смирнов");
        f("dtpFriendBirthday").setDay(written);
        lists->run(indexOf("lvFriends"), ListCommand::Add);
        const QString text = rowTexts("lvFriends", 0).at(1);
        // The expected text is worked out from the locale's own pattern, so the check does not
        // depend on how Qt's locale data spells the short date.
        EXPECT_EQ(text, dateText(written, datePatternOf(QLocale(QString::fromLatin1(tc.writtenUnder)))));

        usePattern(tc.readUnder);
        // The name is emptied and the day set to one no case expects, so both show whether
        // copy-back has written them.
        f("lbedFriendName").setText("");
        f("dtpFriendBirthday").setDay(QDate(1999, 9, 9));
        if (tc.readAs.isValid()) {
            f("lvFriends").setSelectedIndex(0);
            EXPECT_EQ(f("dtpFriendBirthday").day(), tc.readAs);
        } else {
            try {
                f("lvFriends").setSelectedIndex(0);
                ADD_FAILURE() << "read " << text.toStdString();
            } catch (const EConvertError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid date").arg(text));
            }
            EXPECT_EQ(f("dtpFriendBirthday").day(), QDate(1999, 9, 9));
        }
        // Holds for unreadable dates as well, because the name is copied back before the date is
        // parsed.
        EXPECT_EQ(f("lbedFriendName").text(), "Смирнов");
    }
}

} // namespace
