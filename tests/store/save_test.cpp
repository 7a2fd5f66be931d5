// What SaveComponents writes, byte for byte.
#include "store/component_store.h"
#include "store/errors.h"
#include "tests/support/fake_owner.h"
#include "tests/support/record_bytes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace anketer;
using namespace anketer::testing;

namespace {

// Returns everything that one save writes, header included, so the tests can compare whole files.
QByteArray save(FakeOwner &owner, qint32 tag = DocumentTag)
{
    MemoryOutStream out;
    SaveComponents(owner, tag, out);
    return out.bytes();
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

TEST(SaveComponents, SurnameRecordIsTheFortySixBytesOfTheWorkedExample)
{
    FakeOwner owner;
    owner.add("lbedSurname", "TLabeledEdit").text = hex("C8E2E0EDEEE2");
    // The parts add up to 46: "<" with the counted name is 1 + 1 + 11, ":" with the counted class
    // is 1 + 1 + 12, "=" with Size and Mark is 1 + 4 + 4, then 7 bytes of data and 3 of record
    // end. Size is 7 because it counts the length byte as well as the six letters.
    const QByteArray expected = hex("3C0B6C6265645375726E616D65"
                                    "3A0C544C6162656C656445646974"
                                    "3D0700000000000000"
                                    "06C8E2E0EDEEE2"
                                    "3E0D0A");
    ASSERT_EQ(expected.size(), 46);
    EXPECT_EQ(save(owner), fileHeader() + expected);
}

TEST(SaveComponents, ListWithoutRowsIsOneEmptyRecordOfThirtyFourBytes)
{
    FakeOwner owner;
    owner.add("lvFriends", "TListView");
    // Size is 0 and Mark is -1, the record that empties the list on loading. An empty list is
    // therefore written out, not left out, and replaces rows that the target already has.
    const QByteArray expected = hex("3C096C76467269656E6473"
                                    "3A09544C69737456696577"
                                    "3D00000000FFFFFFFF3E0D0A");
    ASSERT_EQ(expected.size(), 34);
    EXPECT_EQ(save(owner), fileHeader() + expected);
}

struct ValueCase {
    const char *label;
    const char *className;
    // Puts the new component into the state to be saved; an empty function leaves its defaults,
    // such as no text or no selection.
    std::function<void(FakeComponent &)> setUp;
    QByteArray data; // Size is its length, Mark 0
};

void PrintTo(const ValueCase &c, std::ostream *out)
{
    *out << c.label;
}

class SaveValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SaveValue, WritesTheValueLaidOutByClass)
{
    const ValueCase &c = GetParam();
    FakeOwner owner;
    c.setUp(owner.add("x", c.className));
    EXPECT_EQ(save(owner), fileHeader() + recordBytes("x", c.className, c.data));
}

// Numbers are little-endian: 258 is 0x0102 and becomes 02 01 00 00, and -5 becomes FB FF FF FF. Of
// the 300-byte text the 255 letters "a" stay and the 45 letters "b" are dropped. The last case has
// its class in lower case: it is still treated as a check box, and the record keeps that spelling.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveValue,
    ::testing::Values(
        ValueCase{"EmptyTextIsSizeOne", "TLabeledEdit", [](FakeComponent &) {}, hex("00")},
        ValueCase{"LongTextKeepsFirst255Bytes", "TLabeledEdit",
                  [](FakeComponent &f) { f.text = QByteArray(255, 'a') + QByteArray(45, 'b'); },
                  '\xff' + QByteArray(255, 'a')},
        ValueCase{"PlainEdit", "TEdit", [](FakeComponent &f) { f.text = "ab"; }, hex("026162")},
        ValueCase{"DateIsBinary64", "TDateTimePicker", [](FakeComponent &f) { f.dateValue = 2.0; },
                  hex("0000000000000040")},
        ValueCase{"DateKeepsItsFraction", "TDateTimePicker",
                  [](FakeComponent &f) { f.dateValue = 2.5; }, hex("0000000000000440")},
        ValueCase{"SpinIsInt32", "TSpinEdit", [](FakeComponent &f) { f.spin = -5; },
                  hex("FBFFFFFF")},
        ValueCase{"CheckedIsOne", "TCheckBox", [](FakeComponent &f) { f.isChecked = true; },
                  hex("01")},
        ValueCase{"UncheckedIsZero", "TCheckBox", [](FakeComponent &) {}, hex("00")},
        ValueCase{"ComboIndex", "TComboBox", [](FakeComponent &f) { f.index = 258; },
                  hex("02010000")},
        ValueCase{"ComboWithoutSelection", "TComboBox", [](FakeComponent &) {}, hex("FFFFFFFF")},
        ValueCase{"ClassCaseIgnoredButWrittenAsSpelt", "tcheckbox",
                  [](FakeComponent &f) { f.isChecked = true; }, hex("01")}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(SaveComponents, LongTextRecordHasSize256)
{
    FakeOwner owner;
    owner.add("x", "TEdit").text = QByteArray(300, 'z');
    const QByteArray bytes = save(owner);
    // Size begins after the 18-byte header, "<", the counted name (2), ":", the counted class (6)
    // and "=", at offset 29. Its value is the length byte plus the 255 bytes kept, the largest
    // size that a load accepts.
    EXPECT_EQ(bytes.mid(18 + 1 + 2 + 1 + 6 + 1, 4), int32Bytes(256));
}

TEST(SaveComponents, ListRowsAreCaptionThenSubItems)
{
    FakeOwner owner;
    FakeComponent &list = owner.add("lvChildren", "TListView");
    // Two captions and eight sub-items make ten records. The empty last sub-item gets one too;
    // without it the second row would come back with three.
    list.rows = {{"A", {"1", "2", "3", "4"}}, {"B", {"5", "6", "7", ""}}};
    QByteArray expected = fileHeader();
    int records = 0;
    for (const ListRow &row : list.rows) {
        expected += recordBytes("lvChildren", "TListView", shortString(row.caption), 0);
        ++records;
        for (const QByteArray &sub : row.subItems) {
            expected += recordBytes("lvChildren", "TListView", shortString(sub), 1);
            ++records;
        }
    }
    EXPECT_EQ(records, 10);
    EXPECT_EQ(save(owner), expected);
}

TEST(SaveComponents, RowWithoutSubItemsIsItsCaptionAlone)
{
    FakeOwner owner;
    owner.add("lv", "TListView").rows = {{"only", {}}};
    EXPECT_EQ(save(owner), fileHeader() + recordBytes("lv", "TListView", shortString("only")));
}

TEST(SaveComponents, WritesOnlyKnownKindsWithTheTagInComponentOrder)
{
    FakeOwner owner;
    owner.add("cb", "TCheckBox").isChecked = true;
    owner.add("lbedOther", "TLabeledEdit", EntryEditorTag).text = "no";
    owner.add("lbedZero", "TLabeledEdit", 0).text = "no";
    owner.add("pnTop", "TPanel");
    owner.add("lbedDerived", "TLabeledEditEx").text = "no";
    owner.add("sp", "TSpinEdit").spin = 7;
    // Four of the six components are left out: two have another tag and two have a class that
    // isn't a known kind. The others keep the order in which they were added.
    EXPECT_EQ(save(owner), fileHeader() + recordBytes("cb", "TCheckBox", hex("01")) +
                               recordBytes("sp", "TSpinEdit", int32Bytes(7)));
    EXPECT_EQ(save(owner, EntryEditorTag),
              fileHeader() + recordBytes("lbedOther", "TLabeledEdit", shortString("no")));
}

TEST(SaveComponents, HeaderOnlyWhenNothingCarriesTheTag)
{
    FakeOwner owner;
    owner.add("x", "TEdit", 0);
    EXPECT_EQ(save(owner), fileHeader());
}

TEST(WriteComponentRecord, RefusesNamesThatDoNotFitALengthByte)
{
    struct Case {
        QByteArray name;
        QByteArray className;
        bool refused;
    } cases[] = {
        {"", "TEdit", true},
        {QByteArray(256, 'n'), "TEdit", true},
        {"x", QByteArray(256, 'C'), true},
        {QByteArray(255, 'n'), QByteArray(255, 'C'), false},
    };
    for (const Case &c : cases) {
        FakeComponent component(c.name, c.className, DocumentTag);
        TComponentValue value;
        MemoryOutStream out;
        if (c.refused) {
            try {
                WriteComponentRecord(component, value, out);
                ADD_FAILURE() << "no error for name of " << c.name.size() << " bytes";
            } catch (const ERangeError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("Range check error"));
            }
            // The lengths are checked before the first byte is written, so a refused record leaves
            // no part of itself in the stream.
            EXPECT_TRUE(out.bytes().isEmpty());
        } else {
            WriteComponentRecord(component, value, out);
            EXPECT_EQ(out.bytes(), recordBytes(c.name, c.className, {}));
        }
    }
}

// Accepts a fixed number of bytes, then fails like a full disk.
class FullDiskStream : public OutStream {
public:
    explicit FullDiskStream(qint64 room) : m_room(room) {}
    void writeBuffer(const void *buffer, qint64 count) override
    {
        // A write that doesn't fit is refused whole and uses up no room, so what was written shows
        // where each call began and ended.
        if (count > m_room)
            throw EWriteError(QStringLiteral("Stream write error"));
        written.append(static_cast<const char *>(buffer), qsizetype(count));
        m_room -= count;
    }
    QByteArray written;

private:
    qint64 m_room;
};

TEST(SaveComponents, WriteFailureStopsTheSaveWithStreamWriteError)
{
    FakeOwner owner;
    owner.add("a", "TCheckBox");
    owner.add("b", "TCheckBox");
    const QByteArray first = recordBytes("a", "TCheckBox", hex("00"));
    // Leaves 5 bytes after the header and the first record. The start of the second record, "<",
    // its counted name and ":", would fit in them, so finding nothing of it below shows that a
    // record goes out in a single write.
    FullDiskStream out(18 + first.size() + 5);
    try {
        SaveComponents(owner, DocumentTag, out);
        FAIL() << "no error";
    } catch (const EWriteError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Stream write error"));
    }
    EXPECT_EQ(out.written, fileHeader() + first);
}

TEST(SaveComponents, NamelessComponentStopsTheSaveWithRangeError)
{
    FakeOwner owner;
    owner.add("a", "TCheckBox");
    owner.add("", "TCheckBox");
    MemoryOutStream out;
    EXPECT_THROW(SaveComponents(owner, DocumentTag, out), ERangeError);
    // The error comes only when the save reaches the nameless component, so the header and the
    // earlier record are already in the stream. The caller must not take the output of a failed
    // save for a complete file.
    EXPECT_EQ(out.bytes(), fileHeader() + recordBytes("a", "TCheckBox", hex("00")));
}

} // namespace
