// The hostile file table through `anketer-cli show`: a refused file gives the
// error box's text on standard error, nothing on standard output and exit 1;
// an accepted one shows the values the questionnaire takes from it.

#include "tests/cli/cli_process.h"
#include "tests/support/hostile_files.h"

#include "model/catalogue.h"
#include "model/questionnaire.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace anketer {
namespace {

using namespace anketer::testing;

class CliHostileFile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(CliHostileFile, ShowGivesTheFilesOutcome)
{
    const HostileFile &file = GetParam();
    Scratch scratch;
    const QString path = scratch.write(QStringLiteral("hostile.sha"), file.bytes);
    const CliRun run = runCli({QStringLiteral("show"), path});

    if (!file.error.isEmpty()) {
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
        EXPECT_EQ(run.err.toStdString(), errorLine(file.error).toStdString());
        return;
    }

    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.err.isEmpty()) << run;
    QJsonParseError parseError;
    const QJsonObject shown = QJsonDocument::fromJson(run.out, &parseError).object();
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << run;
    EXPECT_EQ(shown.size(), DocumentFieldCount);

    // The tool shows what the questionnaire itself takes from the file.
    Questionnaire expected;
    expected.openBytes(file.bytes);
    EXPECT_EQ(shown.value(QStringLiteral("lbedSurname")).toString(),
              expected.field("lbedSurname").text());
    EXPECT_EQ(shown.value(QStringLiteral("cbxFamilyStatus")).toInt(-100),
              expected.field("cbxFamilyStatus").itemIndex());
}

INSTANTIATE_TEST_SUITE_P(Table, CliHostileFile, ::testing::ValuesIn(hostileFiles()),
                         hostileFileTestName<::testing::TestParamInfo<HostileFile>>);

// A million sound rows and a damaged end: the file is refused as a whole;
// without the damage the same rows load.
TEST(CliHostileFiles, MillionGoodRecordsThenADamagedOneAreRefused)
{
    const QByteArray bytes = millionFriendRows();
    Scratch scratch;
    const QString sound = scratch.write(QStringLiteral("sound.sha"), bytes);
    const QString damaged =
        scratch.write(QStringLiteral("damaged.sha"), bytes + damagedFriendRow());

    const CliRun refused = runCli({QStringLiteral("show"), damaged});
    EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty()) << refused.out.size() << " bytes on standard output";
    EXPECT_EQ(refused.err.toStdString(), errorLine(formatError(5)).toStdString());

    const CliRun loaded = runCli({QStringLiteral("check"), sound});
    EXPECT_EQ(loaded.exitCode, 0) << loaded;
    EXPECT_EQ(loaded.out, "1000000 records\n");
    EXPECT_TRUE(loaded.err.isEmpty()) << loaded;
}

} // namespace
} // namespace anketer
