// The value rules each kind of field keeps, as the platform's controls keep
// them: the picker's own time of day and its range, the spin edit's clamping,
// events only on a real change, the combo box's index, list rows and selection.

#include "model/date_text.h"
#include "model/questionnaire.h"
#include "store/errors.h"
#include "tests/support/questionnaire_access.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>
#include <vector>

using namespace anketer;

namespace {

constexpr double Today = 45366; // 2024-03-15

// Every notification, one text each, in the order they came.
class EventLog final : public FieldObserver {
public:
    QStringList events;
    void valueChanged(Field &f) override { add("value", f); }
    void enabledChanged(Field &f) override { add("enabled", f); }
    void captionChanged(Field &f) override { add("caption", f); }
    void rowsAboutToBeInserted(Field &f, qsizetype first, qsizetype last) override
    {
        add(QStringLiteral("insert? %1-%2").arg(first).arg(last), f);
    }
    void rowsInserted(Field &f, qsizetype first, qsizetype last) override
    {
        add(QStringLiteral("insert %1-%2").arg(first).arg(last), f);
    }
    void rowChanged(Field &f, qsizetype row) override { add(QStringLiteral("row %1").arg(row), f); }
    void rowAboutToBeRemoved(Field &f, qsizetype row) override
    {
        add(QStringLiteral("remove? %1").arg(row), f);
    }
    void rowRemoved(Field &f, qsizetype row) override
    {
        add(QStringLiteral("remove %1").arg(row), f);
    }
    void rowsAboutToBeReset(Field &f) override { add("reset?", f); }
    void rowsReset(Field &f) override { add("reset", f); }
    void selectionChanged(Field &f) override
    {
        // The index is read from the field while the notification runs, not passed in. An expected
        // "selected -1" therefore also proves that the field already held its new selection when
        // observers were told.
        add(QStringLiteral("selected %1").arg(f.selectedIndex()), f);
    }

private:
    void add(const QString &what, Field &f)
    {
        events.append(QString::fromLatin1(f.name()) + u' ' + what);
    }
};

// Gives every test a freshly started questionnaire, a fixed clock and Russian date formatting,
// with the log attached. The clock and date pattern are set through free functions and not on q,
// so TearDown has to undo them or they would reach later tests.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock stands at a quarter of a day, 06:00, on purpose. It differs from the pickers'
        // own fraction of about 0.834, so a picker that copied the clock's time would fail the
        // date checks.
        setNowSerialOverride([] { return Today + 0.25; });
        setDatePatternOverride(&m_russian);
        q.newQuestionnaire();
        // The log is attached only after newQuestionnaire, so whatever that call reports stays out
        // of it and each test starts with an empty event list.
        q.addObserver(&log);
    }
    void TearDown() override
    {
        // Detached while both objects still exist. Members are destroyed in reverse order, so log
        // goes before q, and q must not be left holding an observer that is gone.
        q.removeObserver(&log);
        setDatePatternOverride(nullptr);
        setNowSerialOverride({});
    }
    Field &f(QByteArrayView name) { return q.field(name); }

    QLocale m_russian{QLocale::Russian, QLocale::Russia};
    Questionnaire q;
    EventLog log;
};

// Returns the message of the EDateTimeError that setDate raises, or an empty string when the value
// is accepted. A wrongly accepted value thus fails the comparison with the expected message.
QString dateError(Field &picker, double value)
{
    try {
        picker.setDate(value);
    } catch (const EDateTimeError &e) {
        return e.message();
    }
    return {};
}

// ---------------------------------------------------------------------------
// Date pickers.

TEST_F(FieldTest, PickerTakesTheDayAndKeepsItsOwnTimeOfDay)
{
    Field &picker = f("dtpBirthday");
    EXPECT_DOUBLE_EQ(picker.date(), Today + Field::InitialTimeOfDay); // New: today
    // The fraction comes to about 20:01:33.53. Pinning the constant itself matters because the
    // other checks are written in terms of it and would follow a changed value without failing.
    EXPECT_NEAR(Field::InitialTimeOfDay, 0.83441585648, 1e-11);

    struct Case {
        double value;
        double day;
    };
    // The fraction of the input is dropped, never rounded: 30000.99999 still means day 30000. The
    // values 2.0 and 2958465.5 fall on the first and last accepted days.
    const Case cases[] = {
        {2.0, 2}, {2.999, 2}, {30000.1, 30000}, {30000.99999, 30000}, {2958465.5, 2958465},
    };
    for (const Case &c : cases) {
        picker.setDate(c.value);
        EXPECT_EQ(std::trunc(picker.date()), c.day) << c.value;
        // The tolerance has to cover the largest day. Near 2958465 neighbouring doubles lie 2^-31
        // apart, about 4.7e-10, so the stored fraction can be off by about 2.3e-10 even when the
        // picker is right.
        EXPECT_NEAR(picker.date() - c.day, Field::InitialTimeOfDay, 1e-9) << c.value;
    }
    picker.setDay(QDate(1961, 4, 12));
    EXPECT_EQ(picker.day(), QDate(1961, 4, 12));
}

// A serial of a day from 65536 on (2079-06-06) holds its fraction with fewer
// bits. The picker's time of day must not be read back from such a value, or
// every later day, and New, would carry the rounded fraction into the file.
TEST_F(FieldTest, PickerTimeOfDayStaysExactAfterAFarDay)
{
    Field &picker = f("dtpPartnerBirthday");
    const double exact = Today + Field::InitialTimeOfDay;
    // Today lies below 2^16 and has steps of 2^-37. Day 85524 lies just above that bound with
    // steps of 2^-36, and 2958465 has steps of 2^-31, so both a slight and a heavy loss of
    // precision are tried.
    for (const double farDay : {85524.0, 2958465.0}) {
        picker.setDate(farDay);
        picker.setDate(Today);
        // Compared exactly on purpose. A tolerance such as the 1e-9 used above would hide the very
        // rounding this test looks for.
        EXPECT_EQ(picker.date(), exact) << farDay;
    }
    // Leaves the picker on its last day before starting anew. The saved bytes must then match
    // those of a questionnaire that never held a far day, which shows that no rounded fraction
    // survives the restart.
    picker.setDate(2958465.0);
    q.newQuestionnaire();
    Questionnaire fresh;
    fresh.newQuestionnaire();
    EXPECT_EQ(q.saveBytes(), fresh.saveBytes());
}

TEST_F(FieldTest, PickerRefusesDaysOutsideItsRangeAndKeepsItsValue)
{
    struct Case {
        double value;
        const char *message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The limits apply to the whole day: 1.999 belongs to day 1 and is refused, although 2.0 is
    // accepted. NaN and both infinities get their own message, so -inf must be recognised before
    // the lower limit is compared, while the finite -1e300 counts as below the minimum.
    const Case cases[] = {
        {1.999, "Date is less than minimum of 01.01.1900"},
        {1.0, "Date is less than minimum of 01.01.1900"},
        {0.0, "Date is less than minimum of 01.01.1900"},
        {-0.5, "Date is less than minimum of 01.01.1900"},
        {-700000.25, "Date is less than minimum of 01.01.1900"},
        {-1e300, "Date is less than minimum of 01.01.1900"},
        {2958466.0, "Date exceeds maximum of 31.12.9999"},
        {1e300, "Date exceeds maximum of 31.12.9999"},
        {nan, "Invalid date"},
        {inf, "Invalid date"},
        {-inf, "Invalid date"},
    };
    Field &picker = f("dtpFatherDeathday");
    picker.setDay(QDate(2000, 1, 2));
    const double before = picker.date();
    // Drops the event raised by setDay above, so that the empty log checked at the end speaks only
    // for the refused values.
    log.events.clear();
    for (const Case &c : cases) {
        EXPECT_EQ(dateError(picker, c.value), QString::fromLatin1(c.message)) << c.value;
        try {
            picker.checkDate(c.value);
            ADD_FAILURE() << "checkDate accepted " << c.value;
        } catch (const EDateTimeError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        // Exact equality, checked after each case, shows that a refusal leaves both the day and
        // the fraction alone, whether it came from setDate or checkDate.
        EXPECT_EQ(picker.date(), before) << c.value;
    }
    EXPECT_THROW(picker.setDay(QDate()), EDateTimeError);
    EXPECT_EQ(picker.date(), before);
    EXPECT_TRUE(log.events.isEmpty());
    // An accepted value must not be stored either: checkDate only judges, so the picker still
    // holds its earlier date afterwards.
    EXPECT_NO_THROW(picker.checkDate(2.0));
    EXPECT_EQ(picker.date(), before);
}

TEST_F(FieldTest, PickerMessagesShowTheLimitsInTheCurrentDatePattern)
{
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    setDatePatternOverride(&american);
    EXPECT_EQ(dateError(f("dtpDate"), 1), "Date is less than minimum of 1/1/1900");
    EXPECT_EQ(dateError(f("dtpDate"), 3e6), "Date exceeds maximum of 12/31/9999");
}

TEST_F(FieldTest, PickerReportsOnlyARealChange)
{
    Field &picker = f("dtpDate");
    // The new fraction is ignored and the day is the one already held, so the stored value stays
    // the same and observers hear nothing.
    picker.setDate(Today + 0.1); // the same day
    EXPECT_TRUE(log.events.isEmpty());
    picker.setDate(Today + 1);
    EXPECT_EQ(log.events, QStringList{"dtpDate value"});
}

// ---------------------------------------------------------------------------
// Spin edits, check boxes, edits, combo boxes.

TEST_F(FieldTest, SpinEditClampsIntoItsRange)
{
    struct Case {
        qint32 value;
        qint32 held;
    };
    // Values beyond either end are moved to the nearest limit and not refused: 17 becomes 16 and
    // -1 becomes 0. The extremes of qint32 guard against arithmetic that would overflow before the
    // clamp.
    const Case cases[] = {
        {5, 5},
        {0, 0},
        {16, 16},
        {17, 16},
        {-1, 0},
        {std::numeric_limits<qint32>::max(), 16},
        {std::numeric_limits<qint32>::min(), 0},
    };
    Field &spin = f("seBrotherChildrenCount");
    EXPECT_EQ(spin.minValue(), 0);
    EXPECT_EQ(spin.maxValue(), 16);
    for (const Case &c : cases) {
        spin.setSpinValue(c.value);
        EXPECT_EQ(spin.spinValue(), c.held) << c.value;
    }
}

TEST_F(FieldTest, CheckBoxClicksOnlyWhenItsStateChanges)
{
    Field &box = f("chbxPartnerWithYou");
    // The box is already unchecked after a new questionnaire, so this call must be silent. Of the
    // four calls only the first check and the final uncheck change the state, which gives two
    // events.
    box.setChecked(false);
    EXPECT_TRUE(log.events.isEmpty());
    box.setChecked(true);
    box.setChecked(true);
    box.setChecked(false);
    EXPECT_EQ(log.events, (QStringList{"chbxPartnerWithYou value", "chbxPartnerWithYou value"}));
}

TEST_F(FieldTest, EditChangesOnlyWhenItsTextDiffers)
{
    Field &edit = f("lbedBurnPlace");
    // A null string counts as equal to the empty text the edit starts with, so no event is raised
    // here.
    edit.setText(QString());
    edit.setText(QStringLiteral("Тверь"));
    edit.setTextBytes("\xD2\xE2\xE5\xF0\xFC"); // the same text in Windows-1251
    EXPECT_EQ(log.events, QStringList{"lbedBurnPlace value"});
    EXPECT_EQ(edit.textBytes(), "\xD2\xE2\xE5\xF0\xFC");
    EXPECT_EQ(edit.text(), "Тверь");
}

// Limits apply to typing only; a stored text is taken whole.
TEST_F(FieldTest, EditTakesTextsLongerThanItsLimit)
{
    Field &edit = f("lbedHomeIndex");
    EXPECT_EQ(edit.maxLength(), 6);
    edit.setText(QStringLiteral("1234567890"));
    EXPECT_EQ(edit.text(), "1234567890");
}

TEST_F(FieldTest, EditRefusesCharactersWindows1251CannotStore)
{
    Field &edit = f("lbedSurname");
    edit.setText(QStringLiteral("Иванов"));
    log.events.clear();
    // Three ways to fail: one unsupported letter inside otherwise valid text, a character that
    // needs a surrogate pair, and a lone surrogate that is not valid text at all. Each must be
    // refused whole, without storing the part that could be converted.
    for (const QString &text :
         {QStringLiteral("Ива\u4E2Dнов"), QStringLiteral("\U0001F600"), QString(QChar(0xD800))}) {
        try {
            edit.setText(text);
            ADD_FAILURE() << "accepted " << text.toStdString();
        } catch (const EEncodingError &e) {
            EXPECT_TRUE(e.message().contains(u"lbedSurname")) << e.what();
        }
    }
    EXPECT_EQ(edit.text(), "Иванов");
    EXPECT_TRUE(log.events.isEmpty());
    // The full-name caption follows the surname edit, so it too must still show the last accepted
    // surname. The two trailing spaces belong to the expected text.
    EXPECT_EQ(f("lbFullName").caption(), "Иванов  ");
}

TEST_F(FieldTest, ComboIndexOutsideItsItemsSelectsNothing)
{
    struct Case {
        const char *combo;
        qint32 index;
        qint32 held;
        const char *text;
    };
    // Unlike the spin edit, a combo box does not clamp: with five items the valid indexes are 0 to
    // 4, and 5 gives -1 with an empty text. The cases share the fields' state, and mostly a valid
    // index comes before an invalid one, so that a real selection is seen to be dropped.
    const Case cases[] = {
        {"cbxFamilyStatus", 4, 4, "вдова(ец)"},
        {"cbxFamilyStatus", 5, -1, ""},
        {"cbxFamilyStatus", 0, 0, "не замужем/не женат"},
        {"cbxFamilyStatus", -7, -1, ""},
        {"cbxCountry", 14, 14, "Исландия"},
        {"cbxCountry", 15, -1, ""},
        {"cbxCountry", 5, 5, "Германия"},
        {"cbxCountry", std::numeric_limits<qint32>::max(), -1, ""},
        {"cbxCountry", std::numeric_limits<qint32>::min(), -1, ""},
    };
    for (const Case &c : cases) {
        Field &combo = f(c.combo);
        combo.setItemIndex(c.index);
        EXPECT_EQ(combo.itemIndex(), c.held) << c.combo << ' ' << c.index;
        EXPECT_EQ(combo.selectedItemText(), QString::fromUtf8(c.text)) << c.combo << ' ' << c.index;
    }
    EXPECT_EQ(f("cbxFamilyStatus").items().size(), 5);
    EXPECT_EQ(f("cbxCountry").items().size(), 15);
}

TEST_F(FieldTest, EnabledStateAndCaptionReportOnlyARealChange)
{
    Field &label = f("lbFullName");
    label.setCaption(label.caption());
    f("lbedName").setEnabled(true);
    EXPECT_TRUE(log.events.isEmpty());
    label.setCaption(QStringLiteral("Петров Пётр"));
    f("lbedName").setEnabled(false);
    EXPECT_EQ(log.events, (QStringList{"lbFullName caption", "lbedName enabled"}));
    EXPECT_FALSE(f("lbedName").enabled());
}

// ---------------------------------------------------------------------------
// List views.

class ListFieldTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        // Entries read "<list> <row> <change>". In these tests the last number is 0 when a caption
        // or sub-item is rewritten and 2 when a row gains or loses the selection.
        QuestionnaireTestAccess::setListChangeHook(q, [this](Field &list, qsizetype row,
                                                             ItemChange change) {
            changes.append(QStringLiteral("%1 %2 %3")
                               .arg(QString::fromLatin1(list.name()))
                               .arg(row)
                               .arg(int(change)));
            // The call is recorded before the throw, so a failing call still appears in changes
            // and its place in the order can be checked.
            if (failOnRow == row)
                throw EConvertError(QStringLiteral("row %1").arg(row));
        });
    }
    // Builds a{a1}, b{b1} and c{c1}, each sub-item going to the row just appended. Only the event
    // log is cleared at the end; appending adds nothing to changes.
    void threeRows()
    {
        for (const char *caption : {"a", "b", "c"}) {
            list.appendRow(caption);
            list.appendSubItem(QByteArray(caption) + "1");
        }
        log.events.clear();
    }
    // Bound when the fixture is constructed, before SetUp calls newQuestionnaire. The tests
    // therefore rely on that call keeping the same Field objects.
    Field &list = f("lvFriends");
    QStringList changes;
    // Matches no row, and not -1 either, which stands for no selection, so the hook throws only in
    // a test that sets this.
    qsizetype failOnRow = -2;
};

TEST_F(ListFieldTest, RowsAreAppendedAndReportedInPairs)
{
    list.appendRow("first");
    list.appendSubItem("x");
    list.appendSubItem("y");
    list.appendRow("second");
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.row(0), (ListRow{"first", {"x", "y"}}));
    EXPECT_EQ(list.row(1), (ListRow{"second", {}}));
    EXPECT_EQ(log.events,
              (QStringList{"lvFriends insert? 0-0", "lvFriends insert 0-0", "lvFriends row 0",
                           "lvFriends row 0", "lvFriends insert? 1-1", "lvFriends insert 1-1"}));
    EXPECT_TRUE(changes.isEmpty());
    // A sub-item goes to the last row, and this list has none, so the call must fail and not
    // create a row.
    EXPECT_THROW(f("lvBrothers").appendSubItem("orphan"), EListError);
}

TEST_F(ListFieldTest, SubItemPositionsOutsideTheRowAreListIndexErrors)
{
    threeRows();
    struct Case {
        qsizetype row;
        qsizetype subItem;
        const char *message;
    };
    // Every row has one sub-item, so 0 is the only valid position and setting position 1 must not
    // extend the row. The message names the index at fault: {2, 5} reports the sub-item 5, while
    // {3, 0} reports the row 3.
    const Case cases[] = {
        {0, 1, "List index out of bounds (1)"},   {0, -1, "List index out of bounds (-1)"},
        {2, 5, "List index out of bounds (5)"},   {3, 0, "List index out of bounds (3)"},
        {-1, 0, "List index out of bounds (-1)"},
    };
    for (const Case &c : cases) {
        try {
            list.setRowSubItem(c.row, c.subItem, "z");
            ADD_FAILURE() << "set " << c.row << ' ' << c.subItem;
        } catch (const EListError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        try {
            (void)list.rowSubItem(c.row, c.subItem);
            ADD_FAILURE() << "read " << c.row << ' ' << c.subItem;
        } catch (const EListError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    EXPECT_THROW(list.setRowCaption(3, "z"), EListError);
    EXPECT_THROW(list.deleteRow(3), EListError);
    EXPECT_THROW(list.setSelectedIndex(3), EListError);
    // Only -1 is accepted as "no selection"; any lower index is an error and not another way to
    // deselect.
    EXPECT_THROW(list.setSelectedIndex(-2), EListError);
    EXPECT_TRUE(log.events.isEmpty());
}

// Rewriting a row tells the view and raises a text change, never a state change.
TEST_F(ListFieldTest, ReplacingTextsRaisesNoStateChange)
{
    threeRows();
    // Row 1 is selected first so the test can show that rewriting the selected row leaves the
    // selection in place. The records of this selection are then cleared.
    list.setSelectedIndex(1);
    changes.clear();
    log.events.clear();
    list.setRowCaption(1, "B");
    list.setRowSubItem(1, 0, "B1");
    list.setRowCaption(1, "B"); // unchanged
    EXPECT_EQ(list.row(1), (ListRow{"B", {"B1"}}));
    EXPECT_EQ(list.rowSubItem(1, 0), "B1");
    EXPECT_EQ(changes, (QStringList{"lvFriends 1 0", "lvFriends 1 0"}));
    EXPECT_EQ(log.events, (QStringList{"lvFriends row 1", "lvFriends row 1"}));
    EXPECT_EQ(list.selectedIndex(), 1);
}

TEST_F(ListFieldTest, SelectingTellsTheLosingRowFirstThenTheGainingRow)
{
    threeRows();
    struct Step {
        qsizetype select;
        QStringList changes;
    };
    // The steps run on one list and build on each other. From no selection, choosing 0 tells only
    // row 0; moving to 2 tells row 0 and then row 2; choosing 2 again tells nobody; -1 tells only
    // the row that loses.
    const Step steps[] = {
        {0, {"lvFriends 0 2"}},
        {2, {"lvFriends 0 2", "lvFriends 2 2"}},
        {2, {}},
        {-1, {"lvFriends 2 2"}},
        {-1, {}},
    };
    for (const Step &step : steps) {
        changes.clear();
        list.setSelectedIndex(step.select);
        EXPECT_EQ(list.selectedIndex(), step.select);
        EXPECT_EQ(changes, step.changes) << step.select;
    }
}

// A failing handler of the losing row neither keeps the gaining row from being
// told nor the selection from moving; the failure is reported afterwards.
TEST_F(ListFieldTest, AFailingLosingRowStillLetsTheGainingRowBeTold)
{
    threeRows();
    list.setSelectedIndex(0);
    changes.clear();
    failOnRow = 0;
    try {
        list.setSelectedIndex(1);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), "row 0");
    }
    EXPECT_EQ(changes, (QStringList{"lvFriends 0 2", "lvFriends 1 2"}));
    EXPECT_EQ(list.selectedIndex(), 1);
}

TEST_F(ListFieldTest, DeletingARowKeepsTheSelectionOnItsRow)
{
    struct Case {
        qsizetype selected;
        qsizetype deleted;
        qsizetype selectedAfter;
    };
    // With row 2 selected, deleting row 0 moves the index to 1, since the same row now stands one
    // place higher. Deleting a later row changes nothing, and deleting the selected row leaves -1
    // without passing the selection to a neighbour.
    const Case cases[] = {{2, 0, 1}, {0, 2, 0}, {1, 1, -1}, {-1, 1, -1}};
    for (const Case &c : cases) {
        list.clearRows();
        threeRows();
        QuestionnaireTestAccess::silenceListChanges(q);
        list.setSelectedIndex(c.selected);
        log.events.clear();
        list.deleteRow(c.deleted);
        EXPECT_EQ(list.rowCount(), 2);
        EXPECT_EQ(list.selectedIndex(), c.selectedAfter) << c.selected << ' ' << c.deleted;
        // Only the first two events are compared, so the removal pair must come first while
        // anything reported after it is left open.
        EXPECT_EQ(log.events.mid(0, 2),
                  (QStringList{QStringLiteral("lvFriends remove? %1").arg(c.deleted),
                               QStringLiteral("lvFriends remove %1").arg(c.deleted)}));
    }
}

TEST_F(ListFieldTest, ClearingDropsRowsAndSelectionWithoutStateChanges)
{
    threeRows();
    list.setSelectedIndex(1);
    changes.clear();
    log.events.clear();
    list.clearRows();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.selectedIndex(), -1);
    // Row 1 was selected, yet the hook hears nothing. This differs from setSelectedIndex(-1),
    // which does tell the losing row.
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(log.events,
              (QStringList{"lvFriends reset?", "lvFriends reset", "lvFriends selected -1"}));
}

// During a bulk update rows are reported once per list, as a reset at the end.
TEST_F(ListFieldTest, BulkUpdateReportsEachChangedListOnceAtTheEnd)
{
    {
        // The extra braces matter: the update ends when this object is destroyed, so the checks
        // after the block see the state once the outer update is over.
        QuestionnaireTestAccess::BulkUpdate outer(q);
        {
            QuestionnaireTestAccess::BulkUpdate inner(q);
            for (int i = 0; i < 1000; ++i)
                list.appendRow("row");
            list.appendSubItem("s");
            f("lvCountries").appendRow("trip");
            f("lvFriends").deleteRow(0);
        }
        // The inner update has ended here but the outer one has not. Updates nest, and ending an
        // inner one must not release the held-back notifications.
        EXPECT_TRUE(QuestionnaireTestAccess::inBulkUpdate(q));
        EXPECT_TRUE(log.events.isEmpty());
    }
    EXPECT_FALSE(QuestionnaireTestAccess::inBulkUpdate(q));
    EXPECT_EQ(log.events, (QStringList{"lvFriends reset?", "lvFriends reset", "lvCountries reset?",
                                       "lvCountries reset"}));
    EXPECT_EQ(list.rowCount(), 999);
    // Of 1000 appended rows the first was deleted, so the last one moved from index 999 to 998 and
    // must have kept its sub-item.
    EXPECT_EQ(list.row(998).subItems, QList<QByteArray>{"s"});
}

} // namespace
