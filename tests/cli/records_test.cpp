// records: the raw records one a line, without applying them.

#include "tests/cli/cli_process.h"
#include "tests/support/cp1251.h"
#include "tests/support/record_bytes.h"

#include <QProcess>

#include <limits>

namespace anketer {
namespace {

using namespace anketer::testing;

// Records of every kind, and one that names no component of the window,
// which records lists all the same since it applies nothing.
QByteArray mixedRecords()
{
    return recordBytes("lbedSurname", "TLabeledEdit",
                       shortString(cp1251(QStringLiteral("Иванов")))) +
           recordBytes("lbedName", "TLabeledEdit", QByteArray(1, '\0')) +
           recordBytes("chbxArmy", "TCheckBox", QByteArray(1, '\x07')) +
           recordBytes("dtpDate", "TDateTimePicker", doubleBytes(2.0)) +
           recordBytes("dtpBirthday", "TDateTimePicker", doubleBytes(45366.83441585648)) +
           recordBytes("cbxFamilyStatus", "TComboBox", int32Bytes(3)) +
           recordBytes("seChildChildrenCount", "TSpinEdit", int32Bytes(-5)) +
           recordBytes("lvFriends", "TListView", QByteArray(), -1) +
           recordBytes("lvChildren", "TListView",
                       shortString(cp1251(QStringLiteral("Анна \"Аня\"")))) +
           recordBytes("lvChildren", "TListView", shortString("01.02.2010"), 1) +
           recordBytes("bbNew", "TBitBtn", QByteArray("\x01\x0d", 2)) +
           recordBytes("lbedtab\there", "tedit", shortString("\\"));
}

const char *const MixedLines = "lbedSurname\tTLabeledEdit\t7\t0\t\"Иванов\"\n"
                               "lbedName\tTLabeledEdit\t1\t0\t\"\"\n"
                               "chbxArmy\tTCheckBox\t1\t0\ttrue\n"
                               "dtpDate\tTDateTimePicker\t8\t0\t2 (1900-01-01 00:00:00.000)\n"
                               "dtpBirthday\tTDateTimePicker\t8\t0\t45366.83441585648 "
                               "(2024-03-15 20:01:33.530)\n"
                               "cbxFamilyStatus\tTComboBox\t4\t0\t3\n"
                               "seChildChildrenCount\tTSpinEdit\t4\t0\t-5\n"
                               "lvFriends\tTListView\t0\t-1\t[]\n"
                               "lvChildren\tTListView\t11\t0\t\"Анна \\\"Аня\\\"\"\n"
                               "lvChildren\tTListView\t11\t1\t\"01.02.2010\"\n"
                               "bbNew\tTBitBtn\t2\t0\t01 0d\n"
                               "lbedtab\\x09here\ttedit\t2\t0\t\"\\\\\"\n";

TEST(CliRecords, ListsEveryRecordWithItsDecodedValue)
{
    Scratch scratch;
    const QString file = scratch.write(QStringLiteral("mixed.sha"), fileHeader() + mixedRecords());
    const CliRun run = runCli({QStringLiteral("records"), file});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out.toStdString(), std::string(MixedLines));
    EXPECT_TRUE(run.err.isEmpty()) << run;
}

TEST(CliRecords, ABareHeaderListsNothing)
{
    Scratch scratch;
    const QString file = scratch.write(QStringLiteral("empty.sha"), fileHeader());
    const CliRun run = runCli({QStringLiteral("records"), file});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
    EXPECT_TRUE(run.err.isEmpty()) << run;
}

// The listing stops at the first format error: the records before it are
// listed, the error follows on standard error.
TEST(CliRecords, StopsAtTheFirstFormatError)
{
    const QByteArray good = fileHeader() + mixedRecords();
    const QByteArray second =
        recordBytes("lbedName", "TLabeledEdit", shortString("x")); // would be listed next
    struct Case {
        const char *label;
        QByteArray bytes;
        QByteArray listed;
        QString message;
    } cases[] = {
        {"wrong header", "DCDSv1.0_<N:C=D>\n\n" + mixedRecords(), QByteArray(),
         QStringLiteral("Ошибка в формате входного файла (доп. код #001)")},
        {"no name end",
         good +
             "<\x03"
             "abc=" +
             second,
         MixedLines, QStringLiteral("Ошибка в формате входного файла (доп. код #003)")},
        {"no class end",
         good +
             "<\x03"
             "abc:\x01T:" +
             second,
         MixedLines, QStringLiteral("Ошибка в формате входного файла (доп. код #004)")},
        {"size beyond the value block",
         good + recordWithSize("lbedName", "TLabeledEdit", -1, QByteArray()) + second, MixedLines,
         QStringLiteral("Ошибка в формате входного файла (доп. код #006)")},
        {"file ends inside a record", good + second.left(10), MixedLines,
         QStringLiteral("Stream read error.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Scratch scratch;
        const QString file = scratch.write(QStringLiteral("damaged.sha"), c.bytes);
        const CliRun run = runCli({QStringLiteral("records"), file});
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_EQ(run.out.toStdString(), c.listed.toStdString());
        EXPECT_EQ(run.err, errorLine(c.message)) << run;
    }
}

// With both streams in one pipe, as "2>&1 | less" shows them, the lines
// listed before a format error come before its message: the listing is out
// before the error is written.
TEST(CliRecords, ListedLinesComeBeforeTheErrorInOnePipe)
{
    Scratch scratch;
    const QString file =
        scratch.write(QStringLiteral("damaged.sha"), fileHeader() + mixedRecords() +
                                                         "<\x03"
                                                         "abc=");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(ANKETER_CLI), {QStringLiteral("records"), file});
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAll().toStdString(),
              std::string(MixedLines) + "Ошибка в формате входного файла (доп. код #003)\n");
}

// A date before the first day of the serials (negative, its fraction the
// time of day counted forward) shows the day and time it stands for; eight
// bytes that hold no number at all show as JSON's null, which every reader
// of the line parses, not as "nan" or "inf".
TEST(CliRecords, DatesShowTheirDayAndTimeAndANonNumberShowsNull)
{
    const struct {
        double serial;
        const char *shown;
    } cases[] = {
        {-1.25, "-1.25 (1899-12-29 06:00:00.000)"},
        {-0.5, "-0.5 (1899-12-30 12:00:00.000)"},
        {0, "0 (1899-12-30 00:00:00.000)"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        Scratch scratch;
        const QString file = scratch.write(
            QStringLiteral("dates.sha"),
            fileHeader() + recordBytes("dtpDate", "TDateTimePicker", doubleBytes(c.serial)));
        const CliRun run = runCli({QStringLiteral("records"), file});
        EXPECT_EQ(run.exitCode, 0) << run;
        EXPECT_EQ(run.out.toStdString(),
                  std::string("dtpDate\tTDateTimePicker\t8\t0\t") + c.shown + "\n");
    }
}

// Every control character of a name is escaped, DEL and the last one below
// the blank included, the C1 control that Windows-1251's unused byte 0x98
// stands for, and the backslash too, so a line never drives the terminal.
TEST(CliRecords, EscapesEveryControlCharacterOfANameByteForByte)
{
    Scratch scratch;
    const QString file =
        scratch.write(QStringLiteral("names.sha"),
                      fileHeader() + recordBytes(QByteArray("a\x01\x1f\x7f\x1b\x98\\b"), "TEdit",
                                                 shortString("x")));
    const CliRun run = runCli({QStringLiteral("records"), file});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out.toStdString(), "a\\x01\\x1f\\x7f\\x1b\\x98\\\\b\tTEdit\t2\t0\t\"x\"\n");
}

TEST(CliRecords, ListsAsManyLinesAsCheckCountsRecords)
{
    Scratch scratch;
    const QString built = scratch.path(QStringLiteral("sample.sha"));
    ASSERT_EQ(runCli({QStringLiteral("build"), SamplePath, built}).exitCode, 0);
    const CliRun listed = runCli({QStringLiteral("records"), built});
    EXPECT_EQ(listed.exitCode, 0) << listed;
    const CliRun checked = runCli({QStringLiteral("check"), built});
    EXPECT_EQ(checked.out, QByteArray::number(listed.out.count('\n')) + " records\n");
    EXPECT_TRUE(listed.out.startsWith("dtpDate\tTDateTimePicker\t8\t0\t45366.83441585648 "
                                      "(2024-03-15 20:01:33.530)\n"
                                      "lbedSurname\tTLabeledEdit\t8\t0\t\"Иванова\"\n"))
        << listed;
}

} // namespace
} // namespace anketer
