// What LoadComponents applies, what it refuses, and that CheckComponents
// refuses exactly the same files without changing anything.
#include "store/component_store.h"
#include "store/date_serial.h"
#include "store/errors.h"
#include "tests/support/fake_owner.h"
#include "tests/support/record_bytes.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace anketer;
using namespace anketer::testing;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A small window: one component of each kind, some with other tags.
struct Window {
    // Must stay the first member: members are initialised in the order of their declaration, and
    // each reference below is bound to what add() returns from this owner.
    FakeOwner owner;
    FakeComponent &surname = owner.add("lbedSurname", "TLabeledEdit");
    FakeComponent &edit = owner.add("edNote", "TEdit");
    FakeComponent &birthday = owner.add("dtpBirthday", "TDateTimePicker");
    FakeComponent &count = owner.add("seCount", "TSpinEdit");
    FakeComponent &army = owner.add("chbxArmy", "TCheckBox");
    FakeComponent &country = owner.add("cbxCountry", "TComboBox");
    FakeComponent &friends = owner.add("lvFriends", "TListView");
    // Carries EntryEditorTag, so operations run with DocumentTag must leave it alone although its
    // class is a known kind.
    FakeComponent &editor = owner.add("lbedFriendName", "TLabeledEdit", EntryEditorTag);
    // Has the document's tag but a class name that only begins like a known one; it shows that the
    // whole class name is compared.
    FakeComponent &derived = owner.add("lbedDerived", "TLabeledEditEx");
    FakeComponent &panel = owner.add("pnTop", "TPanel", 0);

    // Puts the header before the given records and also requires the load to read the stream to
    // its very end, so each test that uses it checks that nothing is left over.
    void load(const QByteArray &body)
    {
        const QByteArray bytes = fileHeader() + body;
        MemoryInStream in(bytes);
        LoadComponents(owner, DocumentTag, in);
        EXPECT_EQ(in.position(), in.size());
    }
};

TEST(LoadComponents, HeaderOnlyFileChangesNothing)
{
    Window w;
    w.surname.text = "keep";
    w.friends.rows = {{"row", {"sub"}}};
    // The snapshot is compared as a whole, so a change to a component that this test doesn't set
    // would show as well.
    const QByteArray before = w.owner.snapshot();
    w.load({});
    EXPECT_EQ(w.owner.snapshot(), before);
}

TEST(LoadComponents, AppliesEachKindThroughItsSetter)
{
    Window w;
    w.load(recordBytes("lbedSurname", "TLabeledEdit", shortString(hex("C8E2E0EDEEE2"))) +
           recordBytes("edNote", "TEdit", shortString("note")) +
           recordBytes("dtpBirthday", "TDateTimePicker", doubleBytes(40000.25)) +
           recordBytes("seCount", "TSpinEdit", int32Bytes(20)) +
           recordBytes("chbxArmy", "TCheckBox", hex("01")) +
           recordBytes("cbxCountry", "TComboBox", int32Bytes(3)));
    EXPECT_EQ(w.surname.text, hex("C8E2E0EDEEE2"));
    // One event means that the value went through the setter once and wasn't written straight into
    // the field.
    EXPECT_EQ(w.surname.changeEvents, 1);
    EXPECT_EQ(w.edit.text, "note");
    // Only the day is taken from the record: 40000.25 gives 40000, and its quarter of a day is
    // replaced by the .8344 that the picker already had.
    EXPECT_DOUBLE_EQ(w.birthday.dateValue, 40000.83441585648); // the picker's time of day
    EXPECT_EQ(w.count.spin, 16);                               // clamped by the control
    EXPECT_TRUE(w.army.isChecked);
    EXPECT_EQ(w.army.clickEvents, 1);
    EXPECT_EQ(w.country.index, 3);
}

TEST(LoadComponents, NamesAndClassNamesMatchWithoutRegardToAsciiCase)
{
    Window w;
    w.load(recordBytes("LBEDSURNAME", "tlabelededit", shortString("x")));
    EXPECT_EQ(w.surname.text, "x");
}

TEST(LoadComponents, RecordOfAnotherTagIsPassedOver)
{
    Window w;
    w.editor.text = "keep";
    w.panel.text = "keep";
    // All three names exist in the window with these classes, which is why the load goes on.
    // Passing over a record doesn't switch off the checks: the ClassMismatchOfAnotherTag case
    // below fails on a component with tag 0.
    w.load(recordBytes("lbedFriendName", "TLabeledEdit", shortString("new")) +
           recordBytes("pnTop", "TPanel", shortString("new")) +
           recordBytes("lbedDerived", "TLabeledEditEx", shortString("new")));
    EXPECT_EQ(w.editor.text, "keep");
    EXPECT_EQ(w.panel.text, "keep");
    EXPECT_EQ(w.derived.text, "") << "a derived class name is no kind of the store";
}

TEST(LoadComponents, ValuesComeFromTheStartOfDataWhateverSizeSays)
{
    Window w;
    w.surname.text = "old";
    w.army.isChecked = true;
    w.country.index = 2;
    // The part of the value block that the record doesn't fill is zero, and the decoders read it
    // regardless of Size. With no data the text has length byte 0 and the check byte is 0; the
    // single byte 01 is read as the int32 01 00 00 00, which is 1. In the last record the length
    // byte 02 takes "AB" and the other four letters are ignored.
    w.load(recordBytes("lbedSurname", "TLabeledEdit", {}) +
           recordBytes("chbxArmy", "TCheckBox", {}) +
           recordBytes("cbxCountry", "TComboBox", hex("01")) +
           recordBytes("edNote", "TEdit", hex("02414243444546")));
    EXPECT_EQ(w.surname.text, "");
    EXPECT_FALSE(w.army.isChecked);
    EXPECT_EQ(w.country.index, 1);
    EXPECT_EQ(w.edit.text, "AB") << "a text takes its length from its length byte";
}

TEST(LoadComponents, AnyNonZeroCheckByteChecks)
{
    // 0x02 catches a comparison with 1, and 0x80 and 0xff catch a test for "greater than zero",
    // since they are negative where char is signed.
    for (const char byte : {'\x01', '\x02', '\x80', '\xff'}) {
        Window w;
        w.load(recordBytes("chbxArmy", "TCheckBox", QByteArray(1, byte)));
        // The cast through quint8 prints 0x80 as 128 whether or not char is signed.
        EXPECT_TRUE(w.army.isChecked) << int(quint8(byte));
    }
}

TEST(LoadComponents, ListRowsAreRebuiltAndAppended)
{
    Window w;
    w.friends.rows = {{"kept", {}}};
    // Mark decides what a list record does: 0 starts a row and 1 adds a sub-item to the last row,
    // while 7 shows that another positive mark starts a row too. The surname record in between
    // doesn't end the row, so "a2" still goes to "A". The row that was there before the load stays
    // first.
    w.load(recordBytes("lvFriends", "TListView", shortString("A"), 0) +
           recordBytes("lvFriends", "TListView", shortString("a1"), 1) +
           recordBytes("lbedSurname", "TLabeledEdit", shortString("between")) +
           recordBytes("lvFriends", "TListView", shortString("a2"), 1) +
           recordBytes("lvFriends", "TListView", shortString("B"), 7));
    const std::vector<ListRow> expected{{"kept", {}}, {"A", {"a1", "a2"}}, {"B", {}}};
    EXPECT_EQ(w.friends.rows, expected);
}

TEST(LoadComponents, EmptyListRecordRemovesEarlierRows)
{
    Window w;
    w.friends.rows = {{"old", {}}};
    // The record with no data and Mark -1 empties the list at the point where it is read, so both
    // the window's "old" and the file's own "A" go, and only "B", which comes later, is left.
    w.load(recordBytes("lvFriends", "TListView", shortString("A"), 0) +
           recordBytes("lvFriends", "TListView", {}, -1) +
           recordBytes("lvFriends", "TListView", shortString("B"), 0));
    const std::vector<ListRow> expected{{"B", {}}};
    EXPECT_EQ(w.friends.rows, expected);
}

TEST(LoadComponents, SavedWindowLoadsBackToTheSameValues)
{
    Window source;
    // 255 bytes is the longest text that a length byte can describe, so this is the largest value
    // that comes back whole.
    source.surname.text = QByteArray(255, '\xc8');
    source.edit.text = "";
    // The picker keeps its own time of day, so only the day travels.
    source.birthday.dateValue =
        2.0 + (source.birthday.dateValue - std::trunc(source.birthday.dateValue));
    // 16 is the value to which the control clamps 20 in the test above, so it is the largest that
    // the target will take unchanged.
    source.count.spin = 16;
    source.army.isChecked = true;
    source.country.index = 4;
    // Covers a row with a sub-item, a row whose caption and sub-item are both empty, and a row
    // with no sub-items; the last two must not become the same on the way back.
    source.friends.rows = {{"A", {"01.02.1990"}}, {"", {""}}, {"C", {}}};
    MemoryOutStream out;
    SaveComponents(source.owner, DocumentTag, out);

    Window target;
    MemoryInStream check(out.bytes());
    // Six components hold a single value each, and the list gives five records: three captions and
    // two sub-items. The editor, the derived class and the panel are not written.
    EXPECT_EQ(CheckComponents(target.owner, DocumentTag, check), 6 + 5);
    // The check has read its own stream to the end, so the load needs a fresh one over the same
    // bytes.
    MemoryInStream in(out.bytes());
    LoadComponents(target.owner, DocumentTag, in);
    EXPECT_EQ(target.owner.snapshot().toStdString(), source.owner.snapshot().toStdString());
}

TEST(ClearComponents, ResetsEveryKnownKindWithTheTagOnly)
{
    // With the clock fixed, the cleared date can be foretold: day 46000 comes from here, while the
    // fraction stays the picker's own.
    setNowSerialOverride([] { return 46000.5; });
    Window w;
    w.surname.text = w.edit.text = w.editor.text = w.derived.text = "x";
    // Raises the lower limit above 0, so that clearing to 0 has to pass through the control's
    // clamping to give 1.
    w.count.spinMin = 1;
    w.count.spin = 5;
    w.army.isChecked = true;
    w.country.index = 2;
    w.friends.rows = {{"r", {}}};
    ClearComponents(w.owner, DocumentTag);
    // Restored before the expectations, since the override is shared by the whole process.
    setNowSerialOverride({});

    EXPECT_EQ(w.surname.text, "");
    EXPECT_EQ(w.edit.text, "");
    EXPECT_DOUBLE_EQ(w.birthday.dateValue, 46000.83441585648);
    EXPECT_EQ(w.count.spin, 1) << "0 clamped into the control's range";
    EXPECT_FALSE(w.army.isChecked);
    // The box was checked before, and clearing it counts as one click, just as loading a value
    // does.
    EXPECT_EQ(w.army.clickEvents, 1);
    EXPECT_EQ(w.country.index, -1);
    EXPECT_TRUE(w.friends.rows.empty());
    EXPECT_EQ(w.editor.text, "x");
    EXPECT_EQ(w.derived.text, "x");
}

// Files that fail, with the error that both the load and the check give.
struct FailureCase {
    const char *label;
    QByteArray bytes; // the whole file
    // A reference is enough, because type_info objects live until the program ends.
    const std::type_info &type;
    QString message;
};

const QString ReadError = QStringLiteral("Stream read error");

// The codes used below are 1 for a wrong header, 2 for a record that doesn't begin with "<", 3 for
// a missing colon, 4 for a missing equals sign, 5 for a wrong record end, 6 for a size outside 0
// to 256, and 7 for a sub-item with no row to go to.
QString formatError(int code)
{
    return QStringLiteral("Ошибка в формате входного файла (доп. код #00%1)").arg(code);
}

const QByteArray GoodRecord = recordBytes("chbxArmy", "TCheckBox", hex("01"));

std::vector<FailureCase> failureCases()
{
    const QByteArray h = fileHeader();
    // A record cut off right after its name, for the cases below to continue. The literal is split
    // because "c" is a hex digit and would otherwise be read as part of the \x08 escape.
    const QByteArray start = h + "<\x08"
                                 "chbxArmy";
    // Data that ends too early gives the stream's read error, while a wrong byte gives a format
    // error. The header is 18 bytes: 17 of them are too short, but with two line feeds at the end
    // it is still 18 long and fails on its content. In SizeTooSmallForTheData, Size 1 covers the
    // first 01, so the second stands where ">" is expected, hence code 5. In DateBeforeMinimum,
    // 1.9 is cut to day 1, which is 31.12.1899, one day before the minimum.
    return {
        {"EmptyFile", {}, typeid(EReadError), ReadError},
        {"ShortHeader", h.left(17), typeid(EReadError), ReadError},
        {"HeaderInOtherCase", "dcdsv1.0_<n:c=d>\r\n", typeid(EReadError), formatError(1)},
        {"HeaderWithLfOnly", h.left(16) + "\n\n", typeid(EReadError), formatError(1)},
        {"StrayByteAfterLastRecord", h + GoodRecord + "X", typeid(EReadError), formatError(2)},
        {"NullAfterLastRecord", h + GoodRecord + QByteArray(1, '\0'), typeid(EReadError),
         formatError(2)},
        {"LoneRecordStart", h + GoodRecord + "<", typeid(EReadError), ReadError},
        {"NoColonAfterName", start + ";", typeid(EReadError), formatError(3)},
        {"EndsAfterName", start, typeid(EReadError), ReadError},
        {"NoEqualsAfterClass", start + ":\x09TCheckBox-", typeid(EReadError), formatError(4)},
        {"SizeAbove256", start + ":\x09TCheckBox=" + int32Bytes(257) + int32Bytes(0),
         typeid(EReadError), formatError(6)},
        {"NegativeSize", start + ":\x09TCheckBox=" + int32Bytes(-1) + int32Bytes(0),
         typeid(EReadError), formatError(6)},
        {"DataShorterThanSize",
         start + ":\x09TCheckBox=" + int32Bytes(256) + int32Bytes(0) + "\x01", typeid(EReadError),
         ReadError},
        {"BadRecordEnd", start + ":\x09TCheckBox=" + int32Bytes(1) + int32Bytes(0) + "\x01>\r\r",
         typeid(EReadError), formatError(5)},
        {"SizeTooSmallForTheData", h + recordBytes("chbxArmy", "TCheckBox", hex("0101"), 0, 1),
         typeid(EReadError), formatError(5)},
        {"EndsInsideRecordEnd", (h + GoodRecord).chopped(1), typeid(EReadError), ReadError},
        {"SubItemBeforeAnyRow", h + recordBytes("lvFriends", "TListView", shortString("s"), 1),
         typeid(EReadError), formatError(7)},
        {"SubItemAfterRowsRemoved",
         h + recordBytes("lvFriends", "TListView", shortString("A")) +
             recordBytes("lvFriends", "TListView", {}, -1) +
             recordBytes("lvFriends", "TListView", shortString("s"), 1),
         typeid(EReadError), formatError(7)},
        {"UnknownComponent", h + GoodRecord + recordBytes("lbedNobody", "TLabeledEdit", "\0"),
         typeid(EComponentError), QStringLiteral("Компонент lbedNobody:TLabeledEdit не наден")},
        {"UnknownCyrillicName", h + recordBytes("\xc8\xec\xff", "TEdit", "\0"),
         typeid(EComponentError), QStringLiteral("Компонент Имя:TEdit не наден")},
        {"EmptyName", h + recordBytes("", "TEdit", "\0"), typeid(EComponentError),
         QStringLiteral("Компонент :TEdit не наден")},
        {"ClassMismatch", h + recordBytes("lbedSurname", "TEdit", "\0"), typeid(EComponentError),
         QStringLiteral("Несоответсвие типов компонента lbedSurname.\r\n"
                        "Ожидался TEdit, а обнаружен TLabeledEdit")},
        {"ClassMismatchOfAnotherTag", h + recordBytes("pnTop", "TPanelX", {}),
         typeid(EComponentError),
         QStringLiteral(
             "Несоответсвие типов компонента pnTop.\r\nОжидался TPanelX, а обнаружен TPanel")},
        {"DateBeforeMinimum", h + recordBytes("dtpBirthday", "TDateTimePicker", doubleBytes(1.9)),
         typeid(EDateTimeError), QStringLiteral("Date is less than minimum of 01.01.1900")},
    };
}

// Makes GoogleTest print the label of a failing case instead of the bytes of its fields.
void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.label;
}

class RefusedFile : public ::testing::TestWithParam<FailureCase> {};

// Runs the operation and requires it to throw an Exception with the type and text of the case.
// Something thrown that isn't an Exception passes through, and GoogleTest reports it as a failure
// of the test.
template <typename Operation> void expectFailure(const FailureCase &c, Operation operation)
{
    try {
        operation();
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        // Exception is caught by reference, so typeid gives the class that was really thrown. A
        // class derived from the expected one would not match.
        EXPECT_EQ(typeid(e), c.type) << typeid(e).name();
        EXPECT_EQ(e.message(), c.message);
    }
}

TEST_P(RefusedFile, LoadStopsWithTheError)
{
    const FailureCase &c = GetParam();
    Window w;
    MemoryInStream in(c.bytes);
    // The window isn't compared here, because a failed load may already have applied the records
    // before the fault.
    expectFailure(c, [&] { LoadComponents(w.owner, DocumentTag, in); });
}

TEST_P(RefusedFile, CheckGivesTheSameErrorAndChangesNothing)
{
    const FailureCase &c = GetParam();
    Window w;
    // Taken before the check, so that even a value set and then put back wrongly would be noticed
    // in the cases that fail after a good record.
    const QByteArray before = w.owner.snapshot();
    MemoryInStream in(c.bytes);
    expectFailure(c, [&] { CheckComponents(w.owner, DocumentTag, in); });
    EXPECT_EQ(w.owner.snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFile, ::testing::ValuesIn(failureCases()),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(LoadComponents, RecordsBeforeAFailureStayApplied)
{
    Window w;
    // The stray byte is found only when the next record is due, and by then the good record has
    // been applied. A load doesn't roll back, so a caller who wants all or nothing has to run
    // CheckComponents first.
    const QByteArray bytes = fileHeader() + GoodRecord + "X";
    MemoryInStream in(bytes);
    EXPECT_THROW(LoadComponents(w.owner, DocumentTag, in), EReadError);
    EXPECT_TRUE(w.army.isChecked);
}

TEST(CheckComponents, ValidFileChangesNothingAndCountsRecords)
{
    Window w;
    // The window's list is empty, so the sub-item is valid only if the check remembers that the
    // record before it would have added a row. The last record belongs to a component with another
    // tag, yet it is counted too, which makes four.
    const QByteArray bytes = fileHeader() + GoodRecord +
                             recordBytes("lvFriends", "TListView", shortString("A")) +
                             recordBytes("lvFriends", "TListView", shortString("a"), 1) +
                             recordBytes("lbedFriendName", "TLabeledEdit", shortString("x"));
    const QByteArray before = w.owner.snapshot();
    MemoryInStream in(bytes);
    EXPECT_EQ(CheckComponents(w.owner, DocumentTag, in), 4);
    EXPECT_EQ(w.owner.snapshot(), before);
    EXPECT_EQ(in.position(), in.size());
}

TEST(ReadComponentRecord, GivesNameClassAndValueBlock)
{
    const QByteArray bytes = recordBytes("lbedSurname", "TLabeledEdit", shortString("ab"), 1);
    MemoryInStream in(bytes);
    const ComponentRecord record = ReadComponentRecord(in);
    EXPECT_EQ(record.name, "lbedSurname");
    EXPECT_EQ(record.className, "TLabeledEdit");
    // The length byte and the two letters.
    EXPECT_EQ(record.value.Size, 3);
    EXPECT_EQ(record.value.Mark, 1);
    EXPECT_EQ(shortStringOf(record.value), "ab");
    // Data holds 256 bytes, and those after the 3 that were read must be zero, because the
    // decoders may look past Size.
    EXPECT_EQ(QByteArray(record.value.Data + 3, 253), QByteArray(253, '\0'));
}

TEST(ValueDecoders, ReadLittleEndianFromTheStartOfData)
{
    TComponentValue value;
    // The number 1.0 as a little-endian binary64. Its low four bytes are zero, which is why the
    // same block read as an int32 gives 0.
    const QByteArray bytes = hex("000000000000F03F");
    std::copy(bytes.begin(), bytes.end(), value.Data);
    EXPECT_DOUBLE_EQ(doubleOf(value), 1.0);
    EXPECT_EQ(int32Of(value), 0);
    // FE FF FF FF is -2 in little-endian two's complement; the bytes have to be joined without
    // sign extension of each char.
    value.Data[0] = '\xfe';
    value.Data[1] = '\xff';
    value.Data[2] = '\xff';
    value.Data[3] = '\xff';
    EXPECT_EQ(int32Of(value), -2);
    // The length byte must be read as unsigned: as a signed char it would be -1. Length 255 and
    // the byte itself fill the 256 bytes of Data exactly.
    value.Data[0] = '\xff';
    EXPECT_EQ(shortStringOf(value).size(), 255);
}

} // namespace
