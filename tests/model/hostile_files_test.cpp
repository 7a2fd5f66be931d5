// Open of hostile files through the questionnaire: either the exact error with
// the questionnaire untouched, or a load whose values are the sound ones.

#include "store/errors.h"
#include "tests/support/hostile_files.h"
#include "model/questionnaire.h"

#include <gtest/gtest.h>

#include <cmath>

namespace anketer {
namespace {

using testing::HostileFile;

// A questionnaire that already holds a filled-in value of every kind, so an
// Open that applied anything at all would show in its saved bytes.
void fillIn(Questionnaire &q)
{
    q.field("lbedSurname").setText(QStringLiteral("Сидоров"));
    q.field("chbxArmy").setChecked(true);
    q.field("lbedArmy").setText(QStringLiteral("1990"));
    q.field("cbxFamilyStatus").setItemIndex(2);
    q.field("dtpBirthday").setDay(QDate(1970, 5, 6));
    q.field("lvFriends").appendRow("Друг");
    q.field("lvFriends").appendSubItem("01.01.1960");
    q.field("lbedChildName").setText(QStringLiteral("не из файла"));
}

QString openError(Questionnaire &q, const QByteArray &bytes)
{
    try {
        q.openBytes(bytes);
    } catch (const Exception &e) {
        return errorBoxText(e.message());
    }
    return {};
}

class HostileFileOpen : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFileOpen, GivesItsOutcomeAndLeavesARefusedQuestionnaireAsItWas)
{
    const HostileFile &file = GetParam();
    Questionnaire q;
    fillIn(q);
    const QByteArray before = q.saveBytes();
    const QString editor = q.field("lbedChildName").text();

    EXPECT_EQ(openError(q, file.bytes).toStdString(), file.error.toStdString()) << file.name;
    if (!file.error.isEmpty()) {
        EXPECT_EQ(q.saveBytes(), before) << file.name;
        EXPECT_EQ(q.field("lbedChildName").text(), editor) << file.name;
    } else {
        EXPECT_EQ(q.field("lbedChildName").text(), QString()) << "Open resets the editors";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFileOpen, ::testing::ValuesIn(testing::hostileFiles()));

TEST(HostileFileValues, AcceptedOddRecordsLoadTheSoundValue)
{
    using namespace testing;
    const QByteArray header = fileHeader();
    struct Case {
        const char *what;
        QByteArray record;
        QByteArray surname;
    } cases[] = {
        {"name and class in another ASCII case",
         recordBytes("LBEDSURNAME", "tlabelededit", shortString("x")), "x"},
        {"size 256 holds 255 bytes of text",
         recordBytes("lbedSurname", "TLabeledEdit", '\xff' + QByteArray(255, 'a')),
         QByteArray(255, 'a')},
        {"a length byte beyond Size reads zero bytes past the data",
         recordBytes("lbedSurname", "TLabeledEdit",
                     "\x0a"
                     "abc"),
         QByteArray("abc") + QByteArray(7, '\0')},
        {"Size 0 is the empty text", recordBytes("lbedSurname", "TLabeledEdit", ""), ""},
    };
    for (const Case &c : cases) {
        Questionnaire q;
        q.openBytes(header + c.record);
        EXPECT_EQ(q.field("lbedSurname").textBytes(), c.surname) << c.what;
    }

    for (qint32 index : {1 << 30, -7, 3}) {
        Questionnaire q;
        q.openBytes(header + recordBytes("cbxFamilyStatus", "TComboBox", int32Bytes(index)));
        EXPECT_EQ(q.field("cbxFamilyStatus").itemIndex(), index == 3 ? 3 : -1) << index;
    }
}

// A file that is sound for a million rows and damaged in its last byte is
// refused as a whole; nothing of the million reaches the questionnaire.
TEST(HostileFileValues, MillionGoodRecordsThenADamagedOneAreRefusedWhole)
{
    using namespace testing;
    const QByteArray damage = damagedFriendRow();
    QByteArray bytes = millionFriendRows();
    bytes += damage;

    Questionnaire q;
    q.field("lvFriends").appendRow("keep");
    EXPECT_EQ(openError(q, bytes).toStdString(), formatError(5).toStdString());
    ASSERT_EQ(q.field("lvFriends").rowCount(), 1);
    EXPECT_EQ(q.field("lvFriends").row(0).caption, "keep");

    bytes.chop(damage.size());
    EXPECT_EQ(q.openBytes(bytes), 1'000'000);
    EXPECT_EQ(q.field("lvFriends").rowCount(), 1'000'000);
}

} // namespace
} // namespace anketer
