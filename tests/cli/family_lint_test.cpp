// lint of several files: each is checked on its own and then against the
// others of its family; every finding says which file it lies in, one found
// between two files names both, in its line and in its JSON.

#include "tests/cli/cli_process.h"
#include "tests/cli/family_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace anketer {
namespace {

using namespace Qt::StringLiterals;
using testing::CliRun;
using testing::familyFile;
using testing::runCli;
using testing::runCliProcess;
using testing::Scratch;

// 22.05.1988, a day after the wife's birthday.
const QJsonObject WrongWifeBirthday{{u"dtpPartnerBirthday"_s, 32285.6}};

// The questionnaires are built with no changes, so the JSON under tests/data/family must itself
// stay free of findings, both within each file and between them. A new lint rule that fires on
// that data fails here first.
TEST(CliFamilyLint, AFamilyThatAgreesHasNothingToSay)
{
    Scratch scratch;
    const QStringList files{familyFile(scratch, u"smirnova"_s), familyFile(scratch, u"smirnov"_s),
                            familyFile(scratch, u"smirnov-artem"_s)};
    const CliRun plain = runCli(QStringList{u"lint"_s} + files);
    EXPECT_EQ(plain.exitCode, 0) << plain;
    EXPECT_TRUE(plain.out.isEmpty()) << plain;
    const CliRun json = runCli(QStringList{u"lint"_s, u"--json"_s} + files);
    EXPECT_EQ(json.exitCode, 0) << json;
    EXPECT_EQ(QJsonDocument::fromJson(json.out).array(), QJsonArray()) << json;
}

// Only the husband's statement about his wife is changed, to 22.05.1988, while her own file keeps
// 21.05.1988. The whole output is compared, so a second finding, say one involving the son, would
// fail the test too.
TEST(CliFamilyLint, ADisagreementIsOneLineNamingBothFiles)
{
    Scratch scratch;
    const QString wife = familyFile(scratch, u"smirnova"_s);
    const QString husband = familyFile(scratch, u"smirnov"_s, WrongWifeBirthday);
    const QString son = familyFile(scratch, u"smirnov-artem"_s);
    const CliRun run = runCli({u"lint"_s, wife, husband, son});
    EXPECT_EQ(run.exitCode, 1) << run;
    // The husband's file leads although the wife's is given first on the command line: the side
    // that states the other person's date comes before that person's own entry. The fraction in
    // 32285.6 does not show in the printed date.
    EXPECT_EQ(QString::fromUtf8(run.out),
              husband + u", page 4 \"Дата рождения\" супруга: 22.05.1988; "_s + wife +
                  u", page 1 \"Дата рождения\": 21.05.1988\n"_s);

    const CliRun json = runCli({u"lint"_s, u"--json"_s, wife, husband, son});
    EXPECT_EQ(json.exitCode, 1) << json;
    const QJsonArray findings = QJsonDocument::fromJson(json.out).array();
    // Stops the test here on any other count, since the lines below index the array directly.
    ASSERT_EQ(findings.size(), 1) << json;
    const QJsonObject finding = findings[0].toObject();
    EXPECT_EQ(finding[u"rule"_s], u"family-spouse-birthday"_s);
    EXPECT_FALSE(finding[u"message"_s].toString().isEmpty());
    const QJsonArray sides = finding[u"files"_s].toArray();
    ASSERT_EQ(sides.size(), 2) << json;
    // Whole objects are compared, so an extra or missing key fails. "whose" belongs to this side
    // only, because the field describes another person; the wife's side below has no such key.
    EXPECT_EQ(sides[0].toObject(), (QJsonObject{{u"file"_s, husband},
                                                {u"field"_s, u"dtpPartnerBirthday"_s},
                                                {u"page"_s, 4},
                                                {u"label"_s, u"Дата рождения"_s},
                                                {u"whose"_s, u"супруга"_s},
                                                {u"value"_s, u"22.05.1988"_s}}));
    EXPECT_EQ(sides[1].toObject(), (QJsonObject{{u"file"_s, wife},
                                                {u"field"_s, u"dtpBirthday"_s},
                                                {u"page"_s, 1},
                                                {u"label"_s, u"Дата рождения"_s},
                                                {u"value"_s, u"21.05.1988"_s}}));
}

// The family still agrees here, as only the husband's fax is changed to a text without digits.
// Such a finding carries a single "file" string in JSON, not the "files" array of a finding
// between two files.
TEST(CliFamilyLint, AFileOwnFindingsSayWhichFileTheyLieIn)
{
    Scratch scratch;
    const QString wife = familyFile(scratch, u"smirnova"_s);
    const QString husband = familyFile(scratch, u"smirnov"_s, {{u"lbedFirmFax"_s, u"нет"_s}});
    const CliRun run = runCli({u"lint"_s, wife, husband});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(QString::fromUtf8(run.out),
              husband + u": page 3, \"Факс\": В номере нет ни одной цифры\n"_s);
    const CliRun json = runCli({u"lint"_s, u"--json"_s, wife, husband});
    const QJsonArray findings = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(findings.size(), 1) << json;
    EXPECT_EQ(findings[0].toObject()[u"file"_s], husband);
    EXPECT_EQ(findings[0].toObject()[u"rule"_s], u"phone-no-digit"_s) << json;
}

TEST(CliFamilyLint, TheProgramExitsWithTheStatusOfItsAnswer)
{
    // Both variants of the husband's questionnaire are built as smirnov.sha, so each family gets a
    // folder of its own.
    Scratch agreeing, disagreeing;
    EXPECT_EQ(runCliProcess({u"lint"_s, familyFile(agreeing, u"smirnova"_s),
                             familyFile(agreeing, u"smirnov"_s)})
                  .exitCode,
              0);
    const CliRun found = runCliProcess({u"lint"_s, familyFile(disagreeing, u"smirnova"_s),
                                        familyFile(disagreeing, u"smirnov"_s, WrongWifeBirthday)});
    EXPECT_EQ(found.exitCode, 1) << found;
    // Matches the wife's side, the second half of the line; the husband's reads "smirnov.sha, page
    // 4" and cannot satisfy it.
    EXPECT_TRUE(found.out.contains("smirnova.sha, page 1")) << found;
}

} // namespace
} // namespace anketer
