// The questionnaire without a window: the state at start, New, Open and Save,
// the dependent fields and the name header.

#include "model/catalogue.h"
#include "model/date_text.h"
#include "model/entry_lists.h"
#include "model/questionnaire.h"
#include "model/questionnaire_snapshot.h"
#include "store/component_store.h"
#include "store/errors.h"
#include "tests/support/cp1251.h"
#include "tests/support/questionnaire_access.h"
#include "tests/support/record_bytes.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <functional>
#include <map>
#include <new>
#include <utility>
#include <vector>

using namespace anketer;
using namespace anketer::testing;

namespace {

// Drives a Questionnaire directly, with no window, and compares what it holds, saves and reports
// to observers. Most tests build file bytes by hand or take them from saveBytes(), feed them to
// openBytes(), then read fields back by name. fillIn() gives a questionnaire content that differs
// from the start state, and everything() flattens that content into bytes, so one comparison shows
// whether anything moved. The observer classes stand in for views: some count or pair the events,
// others throw to make an Open fail late. The tests on QuestionnaireTest run under a fixed clock
// and date pattern, which the fixture sets before each test and takes away afterwards.
constexpr double Today = 45366; // 2024-03-15
// The caption lbFullName has at start, before any of the three names has changed. Once a name
// really changes, the header is built from the names and this text is gone.
const QString SampleCaption = QStringLiteral("Иванов Иван Иванович");

// Counts what a view would be told, by kind.
class EventCounter final : public FieldObserver {
public:
    int values = 0, enabled = 0, captions = 0, inserts = 0, resets = 0;
    // One entry per reset, so a list that is reset twice appears twice; the plain count in resets
    // cannot tell which list it was.
    QStringList resetLists;
    void valueChanged(Field &) override { ++values; }
    void enabledChanged(Field &) override { ++enabled; }
    void captionChanged(Field &) override { ++captions; }
    void rowsInserted(Field &, qsizetype, qsizetype) override { ++inserts; }
    void rowsReset(Field &f) override
    {
        ++resets;
        resetLists.append(QString::fromLatin1(f.name()));
    }
    // Sums the kinds counted above. The "about to be reset" notice is not overridden here and so
    // is not part of the sum.
    int total() const { return values + enabled + captions + inserts + resets; }
};

// Makes results independent of the machine's date and locale. The overrides are set through free
// functions and outlast a fixture object, so each test has to undo them on its way out.
class QuestionnaireTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock stands at 0.3 of a day, 07:12. Start dates are expected at Today +
        // Field::InitialTimeOfDay, built from the day and not from this time.
        setNowSerialOverride([] { return Today + 0.3; });
        setDatePatternOverride(&m_russian);
    }
    void TearDown() override
    {
        // The pattern override was given the address of m_russian, a member of this fixture, so it
        // is cleared here while the locale still exists.
        setDatePatternOverride(nullptr);
        setNowSerialOverride({});
    }

    QLocale m_russian{QLocale::Russian, QLocale::Russia};
};

// Splits saved bytes into their records in file order. A file that is only a header gives an empty
// vector; bytes left after the last whole record are handed to the reader like the start of
// another one.
std::vector<ComponentRecord> recordsOf(const QByteArray &bytes)
{
    MemoryInStream in(bytes);
    // The records begin straight after the header, so it has to be consumed before the loop reads
    // the first of them.
    ReadFileHeader(in);
    std::vector<ComponentRecord> records;
    while (in.position() < in.size())
        records.push_back(ReadComponentRecord(in));
    return records;
}

// Every value, enabled state, caption and selection: what must not move when
// an Open is refused.
QByteArray everything(Questionnaire &q)
{
    QByteArray out;
    for (int i = 0; i < q.componentCount(); ++i) {
        const Field &f = q.component(i);
        // Seventeen significant digits tell any two different doubles apart, so even the smallest
        // shift in a date shows. Adding a bool to '0' gives the character 0 or 1.
        out += f.name() + '=' + f.textBytes() + '|' + QByteArray::number(f.date(), 'g', 17) + '|' +
               QByteArray::number(f.spinValue()) + '|' + char('0' + f.checked()) + '|' +
               QByteArray::number(f.itemIndex()) + '|' + char('0' + f.enabled()) + '|' +
               f.caption().toUtf8() + '|' + QByteArray::number(f.selectedIndex());
        // The prefixes keep the structure of a list visible: a row x with the sub-item a gives
        // "|r:x|s:a", while two rows x and a give "|r:x|r:a".
        for (const ListRow &row : f.rows()) {
            out += "|r:" + row.caption;
            for (const QByteArray &cell : row.subItems)
                out += "|s:" + cell;
        }
        out += '\n';
    }
    return out;
}

// A questionnaire with a value of every kind filled in, a selected row and a
// filled entry editor.
void fillIn(Questionnaire &q)
{
    q.field("lbedSurname").setText(QStringLiteral("Сидоров"));
    q.field("lbedName").setText(QStringLiteral("Олег"));
    q.field("dtpBirthday").setDay(QDate(1970, 5, 6));
    // Ticking a box enables its dependent field, so after fillIn() lbedArmy and dtpMotherDeathday
    // are enabled and dtpFatherDeathday, whose box stays unticked, is not.
    q.field("chbxArmy").setChecked(true);
    q.field("lbedArmy").setText(QStringLiteral("1990"));
    q.field("cbxFamilyStatus").setItemIndex(2);
    q.field("chbxMotherDead").setChecked(true);
    q.field("dtpMotherDeathday").setDay(QDate(2001, 2, 3));
    Field &friends = q.field("lvFriends");
    friends.appendRow(cp1251(QStringLiteral("Орлов")));
    friends.appendSubItem("01.01.1960");
    friends.appendRow(cp1251(QStringLiteral("Волков")));
    friends.appendSubItem("02.02.1962");
    // Selects the second row, so the selection differs from the -1 that New and Open leave behind.
    friends.setSelectedIndex(1);
    // An entry editor: Open passes over a record under this name and leaves the field empty. Text
    // put here therefore shows whether the editors were reset.
    q.field("lbedChildName").setText(QStringLiteral("не из файла"));
}

// ---------------------------------------------------------------------------
// Start and Save.

TEST_F(QuestionnaireTest, SaveRightAfterStartWritesTheFortyEightDocumentFieldsInOrder)
{
    Questionnaire q;
    const std::vector<ComponentRecord> records = recordsOf(q.saveBytes());
    // The loop below takes one record for each document entry, so a wrong count ends the test
    // here.
    ASSERT_EQ(records.size(), std::size_t(DocumentFieldCount));

    std::size_t next = 0;
    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.tag != DocumentTag)
            continue;
        // next moves on only for entries tagged as document fields, so this also checks that
        // records follow the catalogue's order with nothing in between.
        const ComponentRecord &r = records.at(next++);
        EXPECT_EQ(r.name, entry.name);
        EXPECT_EQ(r.className, className(entry.kind));
        const TComponentValue &v = r.value;
        switch (kindOfClass(className(entry.kind))) {
        case Kind::LabeledEdit:
            // An empty text is a single length byte of 0 with no characters after it.
            EXPECT_EQ(v.Size, 1) << entry.name;
            EXPECT_EQ(v.Data[0], 0) << entry.name;
            break;
        case Kind::DateTimePicker:
            EXPECT_EQ(v.Size, 8) << entry.name;
            EXPECT_DOUBLE_EQ(doubleOf(v), Today + Field::InitialTimeOfDay) << entry.name;
            break;
        case Kind::CheckBox:
            EXPECT_EQ(v.Size, 1) << entry.name;
            EXPECT_EQ(v.Data[0], 0) << entry.name;
            break;
        case Kind::ComboBox:
            EXPECT_EQ(v.Size, 4) << entry.name;
            EXPECT_EQ(int32Of(v), 0) << entry.name; // "не замужем/не женат"
            break;
        case Kind::ListView:
            // An empty list still writes one record, with no data and Mark -1. Reading such a
            // record back empties the list.
            EXPECT_EQ(v.Size, 0) << entry.name;
            EXPECT_EQ(v.Mark, -1) << entry.name;
            break;
        default:
            ADD_FAILURE() << "unexpected document field " << entry.name;
        }
        if (kindOfClass(className(entry.kind)) != Kind::ListView) {
            EXPECT_EQ(v.Mark, 0) << entry.name;
        }
    }
    EXPECT_EQ(records.front().name, "dtpDate");
}

// Checks the state before any Open or edit: dependent fields disabled because their boxes are
// unticked, and the two combo boxes differing, one on its first item and the other on none.
TEST_F(QuestionnaireTest, StartsAsTheProgramDoes)
{
    Questionnaire q;
    for (const Field *f :
         {&q.field("lbedArmy"), &q.field("dtpFatherDeathday"), &q.field("dtpMotherDeathday")})
        EXPECT_FALSE(f->enabled()) << f->name().constData();
    EXPECT_TRUE(q.field("lbedSurname").enabled());
    EXPECT_EQ(q.field("cbxFamilyStatus").itemIndex(), 0);
    EXPECT_EQ(q.field("cbxCountry").itemIndex(), -1);
    EXPECT_DOUBLE_EQ(q.field("dtpVisaStart").date(), Today + Field::InitialTimeOfDay);
    EXPECT_EQ(q.field("seChildChildrenCount").spinValue(), 0);
    // New at start changes no name, so the header keeps its sample.
    EXPECT_EQ(q.field("lbFullName").caption(), SampleCaption);
    EXPECT_EQ(q.componentCount(), ComponentCount);
}

TEST_F(QuestionnaireTest, ComponentsAreFoundByNameWithoutRegardToAsciiCase)
{
    Questionnaire q;
    Field &surname = q.field("lbedSurname");
    EXPECT_EQ(q.findComponent("LBEDSURNAME"), &surname);
    EXPECT_EQ(q.findComponent("lbedsurname"), &surname);
    // Near misses: an empty name, one letter short, one trailing blank, and bytes outside ASCII.
    // Letter case is the one difference a lookup forgives.
    EXPECT_EQ(q.findComponent(""), nullptr);
    EXPECT_EQ(q.findComponent("lbedSurnam"), nullptr);
    EXPECT_EQ(q.findComponent("lbedSurname "), nullptr);
    EXPECT_EQ(q.findComponent("\xEC\xE1\xE5\xE4"), nullptr);
    // findComponent() answers an unknown name with null, while field() throws, which is why the
    // tests can use the reference from field() unchecked.
    EXPECT_THROW(q.field("lbedNobody"), EComponentError);
    for (int i = 0; i < q.componentCount(); ++i) {
        EXPECT_EQ(q.component(i).index(), i);
        // A component's index is its place in the catalogue. Two catalogue names that differed
        // only in case would fail here, since a lookup can return just one of them.
        EXPECT_EQ(q.findComponent(catalogue()[std::size_t(i)].name), &q.component(i));
    }
}

// ---------------------------------------------------------------------------
// Open.

TEST_F(QuestionnaireTest, SavedQuestionnaireOpensToTheSameValuesAndSavesTheSameBytes)
{
    Questionnaire q;
    fillIn(q);
    q.field("lbedPatronymic").setText(QString(300, u'ж')); // saved as its first 255
    q.field("lvCountries").appendRow("01.06.2019");
    const QByteArray saved = q.saveBytes();

    Questionnaire reopened;
    // The return value counts records, not fields: each list row and each sub-item is a record of
    // its own and adds one.
    EXPECT_EQ(reopened.openBytes(saved), qint64(recordsOf(saved).size()));
    EXPECT_EQ(reopened.saveBytes(), saved);
    EXPECT_EQ(reopened.field("lbedPatronymic").text(), QString(255, u'ж'));
    EXPECT_EQ(reopened.field("lvFriends").rows(), q.field("lvFriends").rows());
    EXPECT_EQ(reopened.field("dtpBirthday").day(), QDate(1970, 5, 6));
    // The enabled states follow from the boxes loaded: chbxArmy and chbxMotherDead were ticked by
    // fillIn(), chbxFatherDead was not.
    EXPECT_TRUE(reopened.field("lbedArmy").enabled());
    EXPECT_TRUE(reopened.field("dtpMotherDeathday").enabled());
    EXPECT_FALSE(reopened.field("dtpFatherDeathday").enabled());
}

TEST_F(QuestionnaireTest, OpenCountsTheRecordsItRead)
{
    Questionnaire q;
    // A header with no records is a valid file and counts as 0, not as an error.
    EXPECT_EQ(q.openBytes(fileHeader()), 0);
    const QByteArray names =
        recordBytes("lbedSurname", "TLabeledEdit", shortString("a")) +
        recordBytes("lvFriends", "TListView", shortString("r")) +
        recordBytes("lvFriends", "TListView", shortString("s"), 1) +
        recordBytes("lbedChildName", "TLabeledEdit", shortString("passed over"));
    // The count is 1 text + 1 row + 1 sub-item + 1 entry editor = 4. The editor's record is
    // counted although its text is not loaded.
    EXPECT_EQ(q.openBytes(fileHeader() + names), 4);
    EXPECT_EQ(q.field("lbedChildName").text(), QString());
}

// A file that fails anywhere changes nothing at all, not even for a moment:
// no view is told of any change.
TEST_F(QuestionnaireTest, RefusedOpenLeavesEverythingAsItWas)
{
    // Valid records that would each change what fillIn() left: another surname, a box ticked, a
    // box unticked, a list of two rows emptied. The failure comes after them, so applying records
    // while reading would show.
    const QByteArray goodStart = fileHeader() +
                                 recordBytes("lbedSurname", "TLabeledEdit", shortString("Petrov")) +
                                 recordBytes("chbxFatherDead", "TCheckBox", QByteArray(1, '\1')) +
                                 recordBytes("chbxArmy", "TCheckBox", QByteArray(1, '\0')) +
                                 recordBytes("lvFriends", "TListView", QByteArray(), -1);
    struct Case {
        const char *what;
        QByteArray tail;
    };
    // The last case depends on goodStart, whose final record empties lvFriends. The sub-item then
    // has no row to join, although the questionnaire being opened into still holds two rows in
    // that list.
    const Case cases[] = {
        {"date before the minimum",
         recordBytes("dtpFatherDeathday", "TDateTimePicker", doubleBytes(1.5))},
        {"unknown component", recordBytes("lbedNobody", "TLabeledEdit", shortString("x"))},
        {"wrong class", recordBytes("lbedName", "TEdit", shortString("x"))},
        {"record cut short", recordBytes("lbedName", "TLabeledEdit", shortString("x")).left(9)},
        {"stray byte", QByteArray("?")},
        {"sub-item of an emptied list", recordBytes("lvFriends", "TListView", shortString("x"), 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Questionnaire q;
        fillIn(q);
        const QByteArray before = everything(q);
        EventCounter counter;
        q.addObserver(&counter);
        EXPECT_THROW(q.openBytes(goodStart + c.tail), Exception);
        // Comparing the content alone would miss a change that was made and then undone; the event
        // count catches it.
        EXPECT_EQ(counter.total(), 0);
        EXPECT_EQ(everything(q), before);
        // counter is declared after q and destroyed before it, so it is taken off the list while
        // both exist.
        q.removeObserver(&counter);
    }
}

TEST_F(QuestionnaireTest, OpenRunsNewThenRaisesTheEventsOfTheLoadedValues)
{
    // The values test the edges of loading: a name with a leading blank, a tick stored as 0x7f
    // instead of 1, and a date with a time of day of its own. Serial 36526 is 2000-01-01.
    const QByteArray file =
        fileHeader() +
        recordBytes("lbedSurname", "TLabeledEdit", shortString(cp1251(QStringLiteral("Петров")))) +
        recordBytes("lbedName", "TLabeledEdit", shortString(cp1251(QStringLiteral(" Пётр")))) +
        recordBytes("lbedPatronymic", "TLabeledEdit",
                    shortString(cp1251(QStringLiteral("Петрович")))) +
        recordBytes("chbxFatherDead", "TCheckBox", QByteArray(1, '\x7f')) +
        recordBytes("dtpFatherDeathday", "TDateTimePicker", doubleBytes(36526.99));
    Questionnaire q;
    fillIn(q); // chbxArmy and chbxMotherDead ticked, the file leaves them unticked
    q.openBytes(file);

    // Two blanks follow the surname: the joining one and the one that begins the stored name "
    // Пётр".
    EXPECT_EQ(q.field("lbFullName").caption(), QStringLiteral("Петров  Пётр Петрович"));
    EXPECT_TRUE(q.field("dtpFatherDeathday").enabled());
    EXPECT_EQ(q.field("dtpFatherDeathday").day(), QDate(2000, 1, 1));
    // The 0.99 from the file is replaced by the usual time of day. Subtracting 36526 leaves a
    // small rounding error, hence the tolerance instead of an exact comparison.
    EXPECT_NEAR(q.field("dtpFatherDeathday").date() - 36526, Field::InitialTimeOfDay, 1e-9);
    // From here on the checks cover fields the file does not mention. fillIn() had set them, so
    // their start values show that Open cleared the questionnaire before loading.
    EXPECT_FALSE(q.field("lbedArmy").enabled());
    EXPECT_EQ(q.field("lbedArmy").text(), QString());
    EXPECT_FALSE(q.field("dtpMotherDeathday").enabled());
    EXPECT_EQ(q.field("cbxFamilyStatus").itemIndex(), 0);
    EXPECT_EQ(q.field("lvFriends").rowCount(), 0);
    EXPECT_EQ(q.field("lvFriends").selectedIndex(), -1);
    EXPECT_EQ(q.field("lbedChildName").text(), QString()); // editors are reset
}

// The names are already empty at start, so neither the clearing nor the loaded empty texts change
// them, and the header is not rebuilt.
TEST_F(QuestionnaireTest, OpenRightAfterStartOfAFileWithEmptyNamesKeepsTheSample)
{
    Questionnaire q;
    const QByteArray file = fileHeader() +
                            recordBytes("lbedSurname", "TLabeledEdit", shortString("")) +
                            recordBytes("lbedName", "TLabeledEdit", shortString(""));
    EventCounter counter;
    q.addObserver(&counter);
    q.openBytes(file);
    EXPECT_EQ(q.field("lbFullName").caption(), SampleCaption);
    EXPECT_EQ(counter.captions, 0);
    q.removeObserver(&counter);
}

// Open reports the rows of each list once, as a reset, however many it loads.
TEST_F(QuestionnaireTest, OpenReportsListRowsAsOneResetPerList)
{
    QByteArray file = fileHeader();
    // Writes 1000 records for 500 rows: each row's caption, then its sub-item with Mark 1, which
    // joins the row before it.
    for (int i = 0; i < 500; ++i) {
        file += recordBytes("lvChildren", "TListView", shortString("child"));
        file += recordBytes("lvChildren", "TListView", shortString("01.01.2000"), 1);
    }
    Questionnaire q;
    EventCounter counter;
    q.addObserver(&counter);
    q.openBytes(file);
    q.removeObserver(&counter);
    EXPECT_EQ(q.field("lvChildren").rowCount(), 500);
    EXPECT_EQ(counter.inserts, 0);
    // Clearing the list and loading its rows are covered by one reset between them; a view would
    // otherwise redraw the list twice.
    EXPECT_EQ(counter.resetLists.count(QStringLiteral("lvChildren")), 1);
    // The bulk update must be over when Open returns.
    EXPECT_FALSE(QuestionnaireTestAccess::inBulkUpdate(q));
}

// Pairs each list's "about to be reset" with its reset, as a view must see them.
class ResetBalance final : public FieldObserver {
public:
    std::map<QByteArray, int> open; // begun and not yet ended, by list
    // A first sight of a list starts its entry at 0. After an equal number of begins and ends it
    // is 0 again; above 0 a reset was left open, below 0 one ended without beginning.
    void rowsAboutToBeReset(Field &f) override { ++open[f.name()]; }
    void rowsReset(Field &f) override { --open[f.name()]; }
};

// A view that runs out of memory when it first follows a reset.
class FailsToFollowOnce final : public FieldObserver {
public:
    bool failed = false;
    void rowsReset(Field &) override
    {
        // exchange() returns the old value, so the first call throws and later ones pass. That
        // lets the resets that bring back the old content go through.
        if (!std::exchange(failed, true))
            throw std::bad_alloc();
    }
};

// When a view cannot follow an Open, the old content comes back and every
// view has seen each list's reset end as often as begin, whichever list failed.
TEST_F(QuestionnaireTest, AnOpenTheViewsCannotFollowLeavesEveryResetEnded)
{
    Questionnaire q;
    fillIn(q);
    const QByteArray before = everything(q);
    const QByteArray file = fileHeader() +
                            recordBytes("lbedSurname", "TLabeledEdit", shortString("Petrov")) +
                            recordBytes("lvFriends", "TListView", shortString("r"));
    ResetBalance balance;
    FailsToFollowOnce failing;
    q.addObserver(&balance);
    q.addObserver(&failing);
    // The view's own exception reaches the caller with its type unchanged.
    EXPECT_THROW(q.openBytes(file), std::bad_alloc);
    q.removeObserver(&failing);
    q.removeObserver(&balance);

    EXPECT_TRUE(failing.failed);
    EXPECT_EQ(everything(q), before);
    for (const auto &[list, open] : balance.open)
        EXPECT_EQ(open, 0) << list.constData();
}

// A view that fails every reset it follows with an error of its own.
class FailsWith final : public FieldObserver {
public:
    explicit FailsWith(QString message) : m_message(std::move(message)) {}
    int calls = 0;
    void rowsReset(Field &) override
    {
        // Counted before the throw, so a failed call is still seen as a call.
        ++calls;
        throw EConvertError(m_message);
    }

private:
    QString m_message;
};

// When two views cannot follow an Open, each with its own error, the error
// reported is the first one met; the second view still heard the resets.
TEST_F(QuestionnaireTest, OfTwoViewsThatCannotFollowAnOpenTheFirstErrorIsReported)
{
    Questionnaire q;
    const QByteArray file = fileHeader() + recordBytes("lvFriends", "TListView", shortString("r"));
    FailsWith first(QStringLiteral("first view"));
    FailsWith second(QStringLiteral("second view"));
    q.addObserver(&first);
    q.addObserver(&second);
    // Stays empty if openBytes() throws nothing, so the comparison below also fails when the error
    // is swallowed.
    QString reported;
    try {
        q.openBytes(file);
    } catch (const Exception &e) {
        reported = e.message();
    }
    q.removeObserver(&second);
    q.removeObserver(&first);
    EXPECT_EQ(reported, QStringLiteral("first view"));
    EXPECT_GT(second.calls, 0);
}

// ---------------------------------------------------------------------------
// New.

TEST_F(QuestionnaireTest, NewResetsEveryFieldAndBringsTheDependentFieldsInLine)
{
    Questionnaire q;
    fillIn(q);
    q.field("dtpDate").setDay(QDate(2020, 1, 1));
    q.field("cbxCountry").setItemIndex(3);
    q.field("seChildChildrenCount").setSpinValue(4);
    q.field("lbedArmy").setEnabled(true);
    // The box is already unticked, so New does not change it and no change of the box can disable
    // this field. New has to bring the dependent fields in line by itself.
    q.field("dtpFatherDeathday").setEnabled(true); // enabled without its box ticked
    q.newQuestionnaire();

    Questionnaire fresh;
    // Saved bytes cover the document fields alone. Enabled states, the selection and the entry
    // editors are not in them and are checked one by one below.
    EXPECT_EQ(q.saveBytes(), fresh.saveBytes());
    for (const char *name : {"lbedArmy", "dtpFatherDeathday", "dtpMotherDeathday"})
        EXPECT_FALSE(q.field(name).enabled()) << name;
    EXPECT_EQ(q.field("cbxCountry").itemIndex(), -1);
    EXPECT_EQ(q.field("seChildChildrenCount").spinValue(), 0);
    EXPECT_EQ(q.field("lbedChildName").text(), QString());
    EXPECT_EQ(q.field("lvFriends").selectedIndex(), -1);
    // The names were cleared one by one, so the header is two blanks, not the sample.
    EXPECT_EQ(q.field("lbFullName").caption(), QStringLiteral("  "));
}

// ---------------------------------------------------------------------------
// Dependent fields and the name header.

TEST_F(QuestionnaireTest, EachBoxEnablesItsFieldAndTheFieldKeepsItsValue)
{
    struct Rule {
        const char *box;
        const char *field;
    };
    const Rule rules[] = {{"chbxArmy", "lbedArmy"},
                          {"chbxFatherDead", "dtpFatherDeathday"},
                          {"chbxMotherDead", "dtpMotherDeathday"}};
    for (const Rule &rule : rules) {
        SCOPED_TRACE(rule.box);
        Questionnaire q;
        Field &box = q.field(rule.box);
        Field &dependent = q.field(rule.field);
        if (dependent.kind() == Kind::DateTimePicker)
            dependent.setDay(QDate(1999, 9, 9));
        else
            dependent.setText(QStringLiteral("1995"));
        // Text and date are joined so that one comparison serves both kinds of dependent field.
        const QByteArray value = dependent.textBytes() + QByteArray::number(dependent.date());

        box.setChecked(true);
        EXPECT_TRUE(dependent.enabled());
        box.setChecked(false);
        EXPECT_FALSE(dependent.enabled());
        EXPECT_EQ(dependent.textBytes() + QByteArray::number(dependent.date()), value);

        // The disabled field's value is saved and loaded like any other.
        Questionnaire reopened;
        reopened.openBytes(q.saveBytes());
        // The box was saved unticked, so the field comes back disabled, yet its value is loaded
        // all the same.
        EXPECT_FALSE(reopened.field(rule.field).enabled());
        EXPECT_EQ(reopened.field(rule.field).textBytes() +
                      QByteArray::number(reopened.field(rule.field).date()),
                  value);
    }
}

TEST_F(QuestionnaireTest, NameHeaderJoinsTheThreeNamesAsTyped)
{
    struct Case {
        QString surname, name, patronymic, header;
    };
    // The header is surname, blank, name, blank, patronymic, with nothing trimmed and no blank
    // dropped for an empty part. In the third case five blanks stand between the words: one typed
    // after the surname, two joining ones around the empty name, two typed before the patronymic.
    const Case cases[] = {
        {QStringLiteral("Петров"), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("Петров  ")},
        {QStringLiteral("Петров"), QStringLiteral("Пётр"), QStringLiteral("Петрович"),
         QStringLiteral("Петров Пётр Петрович")},
        {QStringLiteral(" Петров "), QStringLiteral(""), QStringLiteral("  Петрович"),
         QStringLiteral(" Петров     Петрович")},
        {QStringLiteral(""), QStringLiteral("Пётр"), QStringLiteral(""), QStringLiteral(" Пётр ")},
    };
    for (const Case &c : cases) {
        Questionnaire q;
        q.field("lbedSurname").setText(c.surname);
        q.field("lbedName").setText(c.name);
        q.field("lbedPatronymic").setText(c.patronymic);
        EXPECT_EQ(q.field("lbFullName").caption(), c.header) << c.header.toStdString();
    }
}

TEST_F(QuestionnaireTest, NameHeaderChangesOnlyWithARealChangeOfAName)
{
    Questionnaire q;
    EventCounter counter;
    q.addObserver(&counter);
    // A null string counts as equal to the empty text already there, so this is no change. The
    // next line does change a field, but not one of the three in the header.
    q.field("lbedName").setText(QString()); // already empty
    q.field("lbedFormerNames").setText(QStringLiteral("Сидорова"));
    EXPECT_EQ(counter.captions, 0);
    EXPECT_EQ(q.field("lbFullName").caption(), SampleCaption);
    q.field("lbedSurname").setText(QStringLiteral("Петров"));
    q.field("lbedSurname").setText(QStringLiteral("Петров"));
    // Setting the same surname twice rebuilds the header once.
    EXPECT_EQ(counter.captions, 1);
    q.removeObserver(&counter);
}

// Without a window every question is answered Yes.
TEST_F(QuestionnaireTest, HeadlessQuestionsAreAnsweredYes)
{
    Questionnaire q;
    Field &friends = q.field("lvFriends");
    friends.appendRow("a");
    friends.appendSubItem("01.01.2000");
    // Delete works on the selected row, so one is selected before the command runs.
    friends.setSelectedIndex(0);
    EXPECT_TRUE(q.ui().askYesNo(QStringLiteral("?"), QStringLiteral("?")));
    q.entryLists().run(indexOf("lvFriends"), ListCommand::Delete);
    EXPECT_EQ(friends.rowCount(), 0);
}

// A snapshot writes what Save wrote when it was taken, whatever changes the
// questionnaire after it: a text, a row added, a row's text replaced, a row
// deleted, New.
TEST(QuestionnaireSnapshotTest, WritesTheQuestionnaireAsItWasWhenTaken)
{
    // Each change runs on a fresh questionnaire whose lvFriends holds two rows, so index 0 is the
    // row with a sub-item and index 1 the row without.
    const std::vector<std::pair<const char *, std::function<void(Questionnaire &)>>> changes = {
        {"a text", [](Questionnaire &q) { q.field("lbedSurname").setText(u"Петров"_qs); }},
        {"a row added",
         [](Questionnaire &q) { q.field("lvFriends").appendRow(cp1251(u"Зайцев"_qs)); }},
        {"a caption replaced",
         [](Questionnaire &q) { q.field("lvFriends").setRowCaption(0, cp1251(u"Лисин"_qs)); }},
        {"a row deleted", [](Questionnaire &q) { q.field("lvFriends").deleteRow(1); }},
        {"New", [](Questionnaire &q) { q.newQuestionnaire(); }},
    };
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        Questionnaire q;
        q.field("lbedSurname").setText(u"Иванов"_qs);
        Field &friends = q.field("lvFriends");
        friends.appendRow(cp1251(u"Орлов"_qs));
        friends.appendSubItem(cp1251(u"друг"_qs));
        friends.appendRow(cp1251(u"Волков"_qs));
        const QByteArray before = q.saveBytes();
        QuestionnaireSnapshot snapshot(q);
        // Checked before the change and again after it, so the snapshot is also shown to give the
        // same bytes when saved twice.
        EXPECT_EQ(snapshot.saveBytes(), before);
        change(q);
        // Makes sure the change shows in a save; if it did not, the last comparison would hold for
        // any snapshot.
        ASSERT_NE(q.saveBytes(), before);
        EXPECT_EQ(snapshot.saveBytes(), before);
    }
}

} // namespace
