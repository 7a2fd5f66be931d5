// lint: the content check on the command line, its lines, its JSON and its
// exit codes, and a run over every seed of the loader's fuzzer.

#include "model/questionnaire.h"
#include "tests/cli/cli_process.h"
#include "tests/support/cp1251.h"
#include "tests/support/json_fields.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace anketer {
namespace {

using namespace Qt::StringLiterals;
using testing::CarefulPath;
using testing::CliRun;
using testing::cp1251;
using testing::fillFromJsonFile;
using testing::readBytes;
using testing::runCli;
using testing::runCliProcess;
using testing::Scratch;

// The careful questionnaire with some values changed, built into a file.
QString carefulFile(const Scratch &scratch, const QJsonObject &changes = {})
{
    // The starting point is the fields of CarefulPath, so a finding in a test comes from that
    // test's own changes.
    QJsonObject fields = QJsonDocument::fromJson(readBytes(CarefulPath)).object();
    // Inserting under a key that is already there replaces its value: a changed list such as
    // lvChildren takes the place of the whole careful list, it is not appended to it.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        fields.insert(it.key(), it.value());
    // Both file names are fixed, so a second call with the same Scratch writes over the files of
    // the first; a test that needs two questionnaires at once takes two Scratch objects.
    const QString json = scratch.write(u"fields.json"_s, QJsonDocument(fields).toJson());
    const QString file = scratch.path(u"questionnaire.sha"_s);
    const CliRun built = runCli({u"build"_s, json, file});
    // EXPECT and not ASSERT, as an ASSERT cannot be used in a function that returns a value. After
    // a failed build the path is still returned, and the caller's own checks run on it.
    EXPECT_EQ(built.exitCode, 0) << built;
    return file;
}

// The keys of «Иванов» pressed in the English layout: B is И, d is в, f is а, y is н, j is о and d
// is в again.
const QJsonObject LatinSurname{{u"lbedSurname"_s, u"Bdfyjd"_s}};
// One child, born a day before the limit: the expected message puts the parent's twelfth birthday
// on 21.05.2000, and the child's date is 20.05.2000.
const QJsonObject YoungMother{
    {u"lvChildren"_s,
     QJsonArray{QJsonArray{u"Смирнов Артём"_s, u"20.05.2000"_s, u""_s, u"0"_s, u"Да"_s}}}};

// The baseline of the tests below: with no changes both forms of output exit with 0, so a finding
// elsewhere is due to the changed fields.
TEST(CliLint, ACarefulQuestionnaireHasNothingToSay)
{
    Scratch scratch;
    const QString file = carefulFile(scratch);
    const CliRun plain = runCli({u"lint"_s, file});
    EXPECT_EQ(plain.exitCode, 0) << plain;
    EXPECT_TRUE(plain.out.isEmpty()) << plain;
    EXPECT_TRUE(plain.err.isEmpty()) << plain;
    const CliRun json = runCli({u"lint"_s, u"--json"_s, file});
    EXPECT_EQ(json.exitCode, 0) << json;
    EXPECT_EQ(QJsonDocument::fromJson(json.out).array(), QJsonArray()) << json;
}

// One run of lint: changes go into the careful file, options stand between the command and the
// path, and out is the whole of standard output, compared byte for byte with its line ends.
struct LineCase {
    const char *what;
    QJsonObject changes;
    QStringList options;
    QByteArray out;
};

TEST(CliLint, PrintsOneLineAFindingWithItsPageAndField)
{
    // The last case changes fields on pages 7, 3 and 1 and expects them back as 1, 3, 7. Its two
    // equal friends give a single line, for the second row, as the first has nothing before it to
    // repeat.
    const LineCase cases[] = {
        {"a field, by its label",
         LatinSurname,
         {},
         "page 1, \"Фамилия\": Возможно, набрано в английской раскладке: «Иванов»\n"},
        {"a field, by its name",
         LatinSurname,
         {u"--names"_s},
         "page 1, lbedSurname: Возможно, набрано в английской раскладке: «Иванов»\n"},
        {"a list row, by its column",
         YoungMother,
         {},
         "page 4, \"Дата рождения\": Строка 1: Дата рождения ребёнка 20.05.2000 — раньше, чем "
         "вам исполнилось 12 лет (21.05.2000)\n"},
        {"findings in the order of the pages, not of the rules",
         {{u"lvFriends"_s, QJsonArray{QJsonArray{u"Орлова Марина"_s, u"05.12.1987"_s},
                                      QJsonArray{u"Орлова Марина"_s, u"05.12.1987"_s}}},
          {u"lbedFirmFax"_s, u"нет"_s},
          {u"lbedName"_s, u""_s}},
         {u"--names"_s},
         "page 1, lbedName: Не указано имя\npage 3, lbedFirmFax: В номере нет ни одной цифры\n"
         "page 7, lvFriends: Строка 2 повторяет строку 1\n"},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        const CliRun run = runCli(QStringList{u"lint"_s} + c.options +
                                  QStringList{carefulFile(scratch, c.changes)});
        // Findings exit with 1, as a file that cannot be read does; the empty standard error is
        // what tells the two apart.
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_EQ(run.out, c.out) << run;
        EXPECT_TRUE(run.err.isEmpty()) << run;
    }
}

// A friend's birth date with a two-digit year, the one after this year's:
// lint reads it as the window does, a hundred years back, and so finds
// nothing to say about it.
TEST(CliLint, AShortYearInARowIsReadAsTheWindowReadsIt)
{
    // Taken from the clock so that the case holds in whatever year the test runs.
    const int nextYear = QDate::currentDate().year() + 1;
    // Padded to two digits: in 2025 the text is "1.1.26", to be read as 1926 and not as a day
    // still to come; in 2099 it is "1.1.00".
    const QString shortDate = u"1.1.%1"_s.arg(nextYear % 100, 2, 10, QChar(u'0'));
    Scratch scratch;
    const QString file = carefulFile(
        scratch, {{u"lvFriends"_s, QJsonArray{QJsonArray{u"Петров Пётр"_s, shortDate}}}});
    const CliRun run = runCli({u"lint"_s, u"--names"_s, file});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
}

TEST(CliLint, JsonGivesRuleFieldsAndMessage)
{
    Scratch scratch;
    // The two changes touch different keys, so both findings come from one file, the surname on
    // page 1 ahead of the child on page 4.
    QJsonObject changes = YoungMother;
    changes.insert(u"lbedSurname"_s, u"Bdfyjd"_s);
    const CliRun run = runCli({u"lint"_s, u"--json"_s, carefulFile(scratch, changes)});
    EXPECT_EQ(run.exitCode, 1) << run;
    QJsonParseError error;
    const QJsonArray findings = QJsonDocument::fromJson(run.out, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run;
    // ASSERT, as the checks below index both findings.
    ASSERT_EQ(findings.size(), 2) << run;

    const QJsonObject surname = findings[0].toObject();
    EXPECT_EQ(surname[u"rule"_s], u"keyboard-layout"_s);
    EXPECT_EQ(surname[u"fields"_s], QJsonArray{u"lbedSurname"_s});
    EXPECT_EQ(surname[u"message"_s], u"Возможно, набрано в английской раскладке: «Иванов»"_s);
    EXPECT_EQ(surname[u"label"_s], u"Фамилия"_s);
    EXPECT_EQ(surname[u"replacement"_s], u"Иванов"_s);
    // A plain field has no row, so the key is left out, not set to zero.
    EXPECT_FALSE(surname.contains(u"row"_s));

    const QJsonObject child = findings[1].toObject();
    EXPECT_EQ(child[u"rule"_s], u"born-before-parent-12"_s);
    // For a list the fields are the list itself and then the column. The outer parentheses keep
    // the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(child[u"fields"_s], (QJsonArray{u"lvChildren"_s, u"dtpBirthday"_s}));
    EXPECT_EQ(child[u"row"_s], 1);
    // A finding about a single row gives row alone; lastRow comes with a run of rows.
    EXPECT_FALSE(child.contains(u"lastRow"_s));
    EXPECT_EQ(child[u"page"_s], 4);
}

// A run of copied rows is one finding with its first and last row; the
// check of a large file costs about what reading it does, so a hundred
// thousand copies give two findings, not two hundred thousand.
TEST(CliLint, ARunOfCopiedRowsIsOneFindingWithItsRows)
{
    Scratch scratch;
    QJsonArray friends;
    // The first letter of «Mарина» is the Latin M, so the same rows break two rules: mixed letters
    // in rows 1 to 100000, and repetition in rows 2 to 100000, since row 1 is the one repeated.
    for (int row = 0; row < 100000; ++row)
        friends.append(QJsonArray{u"Орлова Mарина"_s, u"05.12.1987"_s});
    const QString file = carefulFile(scratch, {{u"lvFriends"_s, friends}});
    const CliRun run = runCli({u"lint"_s, u"--json"_s, file});
    EXPECT_EQ(run.exitCode, 1) << run;
    const QJsonArray findings = QJsonDocument::fromJson(run.out).array();
    // The output is cut for the failure message, which could otherwise run to a finding for each
    // row.
    ASSERT_EQ(findings.size(), 2) << run.out.left(2000).toStdString();
    EXPECT_EQ(findings[0][u"rule"_s], u"mixed-letters"_s);
    EXPECT_EQ(
        findings[0][u"message"_s],
        u"Строки 1–100000: В слове «Mарина» смешаны русские и латинские буквы: латинская «M»"_s);
    EXPECT_EQ(findings[0][u"row"_s], 1);
    EXPECT_EQ(findings[0][u"lastRow"_s], 100000);
    EXPECT_EQ(findings[1][u"rule"_s], u"duplicate-rows"_s);
    EXPECT_EQ(findings[1][u"message"_s], u"Строки 2–100000 повторяют строку 1"_s);
    EXPECT_EQ(findings[1][u"row"_s], 2);
    EXPECT_EQ(findings[1][u"lastRow"_s], 100000);
}

// A file from elsewhere may hold a date that names no day; build refuses
// to write one, naming its row and column.
TEST(CliLint, AnImpossibleListDateIsReportedAndBuildRefusesIt)
{
    Scratch scratch;
    // Rows and columns in the errors count from 1, and the caption is column 1; a friend's date,
    // the second cell, is therefore column 2.
    const struct {
        const char *list;
        QJsonArray rows;
        QByteArray error;
    } refused[] = {
        {"lvFriends",
         {QJsonArray{u"Орлова Марина"_s, u"05.12.1987"_s},
          QJsonArray{u"Орлов Пётр"_s, u"31.02.2015"_s}},
         "lvFriends, row 2, column 2 (\"Дата рождения\"): '31.02.2015' is not a valid date.\n"},
        {"lvCountries",
         {QJsonArray{u"10.07.2019"_s, u"24.07.2019"_s, u"Италия"_s, u"99.99.2015"_s}},
         "lvCountries, row 1, column 4 (\"Когда\"): '99.99.2015' is not a valid date.\n"},
        // A row's first cell, its caption, is a date in this list.
        {"lvCountries",
         {QJsonArray{u"10.07.2019"_s, u"24.07.2019"_s, u"Италия"_s, u"12.07.2019"_s},
          QJsonArray{u"30.02.2020"_s, u"24.07.2020"_s, u"Франция"_s, u"12.07.2020"_s}},
         "lvCountries, row 2, column 1 (\"Пребывали с\"): '30.02.2020' is not a valid date.\n"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.error.toStdString());
        // The JSON is put together here and not by carefulFile, which expects its build to
        // succeed.
        QJsonObject fields = QJsonDocument::fromJson(readBytes(CarefulPath)).object();
        fields.insert(QLatin1StringView(c.list), c.rows);
        const QString json = scratch.write(u"fields.json"_s, QJsonDocument(fields).toJson());
        const QString out = scratch.path(u"refused.sha"_s);
        const CliRun built = runCli({u"build"_s, json, out});
        EXPECT_EQ(built.exitCode, 1) << built;
        EXPECT_EQ(built.err, c.error) << built;
        // A refused build must leave no file behind. The cases share this path, so one left by an
        // earlier case would fail the later ones too.
        EXPECT_FALSE(QFile::exists(out));
    }

    // The same rows as a file from elsewhere holds them: lint names each.
    Questionnaire questionnaire;
    // Filling the model directly and saving it goes round the date check of build, which is how
    // the impossible date gets into a file.
    fillFromJsonFile(questionnaire, CarefulPath);
    Field &friends = questionnaire.field("lvFriends");
    // The new friend is row 2 in the expected line, after the one the careful questionnaire
    // already has. The caption goes in as cp1251 bytes; the date below is plain ASCII and needs no
    // conversion.
    friends.appendRow(cp1251(u"Орлов Пётр"_s));
    friends.appendSubItem("31.02.2015");
    const QString file = scratch.write(u"elsewhere.sha"_s, questionnaire.saveBytes());
    const CliRun run = runCli({u"lint"_s, file});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(run.out, "page 7, \"Дата рождения\": Строка 2: Даты «31.02.2015» не бывает (столбец "
                       "«Дата рождения»)\n")
        << run;
}

TEST(CliLint, AWrongCommandLineIsAUsageErrorAndAFileThatFailsAnError)
{
    Scratch scratch;
    const QString file = carefulFile(scratch);
    // Exit code 2 is for the command line, 1 for the file. A misspelt option is named, not taken
    // for a path, and the last case is refused for its repeated --json although each option in it
    // is known.
    const struct {
        QStringList arguments;
        const char *problem;
    } usage[] = {{{u"lint"_s}, "lint takes"},
                 {{u"lint"_s, u"--json"_s}, "lint takes"},
                 {{u"lint"_s, file, file}, "lint takes"},
                 {{u"lint"_s, u"--nmes"_s, file}, "unknown option \"--nmes\" of lint"},
                 {{u"lint"_s, u"--json"_s, u"--names"_s, u"--json"_s, file}, "lint takes"}};
    for (const auto &c : usage) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
        // Only the start of the message is compared, so the text after it may change freely.
        EXPECT_TRUE(run.err.startsWith(QByteArray("anketer-cli: ") + c.problem)) << run;
    }
    const CliRun missing = runCli({u"lint"_s, scratch.path(u"missing.sha"_s)});
    EXPECT_EQ(missing.exitCode, 1) << missing;
    EXPECT_TRUE(missing.out.isEmpty()) << missing;
    EXPECT_FALSE(missing.err.isEmpty()) << missing;
}

TEST(CliLint, TheProgramExitsWithTheStatusOfItsAnswer)
{
    // Two directories, since both questionnaires get the same file name.
    Scratch careful, latin;
    EXPECT_EQ(runCliProcess({u"lint"_s, carefulFile(careful)}).exitCode, 0);
    const CliRun found = runCliProcess({u"lint"_s, carefulFile(latin, LatinSurname)});
    EXPECT_EQ(found.exitCode, 1) << found;
    EXPECT_TRUE(found.out.startsWith("page 1, \"Фамилия\": ")) << found;
}

// Every seed of the fuzzer, valid and damaged: lint answers as check opens,
// with a JSON array for every file that opens.
TEST(CliLint, EverySeedOfTheFuzzerIsCheckedOrRefused)
{
    Scratch scratch;
    const QString seeds = scratch.path(u"seeds"_s);
    // QProcess::execute gives a negative number when the program cannot start or crashes, so 0
    // means that it ran to a good end. Without seeds the loop below would check nothing.
    ASSERT_EQ(QProcess::execute(QStringLiteral(ANKETER_MAKE_SEEDS), {seeds}), 0);
    int count = 0, opened = 0;
    for (QDirIterator it(seeds, {u"*.sha"_s}, QDir::Files); it.hasNext();) {
        const QString seed = it.next();
        SCOPED_TRACE(seed.toStdString());
        ++count;
        // The answer of check decides which outcome is expected of lint for this seed.
        const bool opens = runCli({u"check"_s, seed}).exitCode == 0;
        const CliRun run = runCli({u"lint"_s, u"--json"_s, seed});
        if (!opens) {
            EXPECT_EQ(run.exitCode, 1) << run;
            EXPECT_TRUE(run.out.isEmpty()) << run;
            EXPECT_FALSE(run.err.isEmpty()) << run;
            continue;
        }
        ++opened;
        QJsonParseError error;
        const QJsonArray findings = QJsonDocument::fromJson(run.out, &error).array();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run;
        EXPECT_EQ(run.exitCode, findings.isEmpty() ? 0 : 1) << run;
        EXPECT_TRUE(run.err.isEmpty()) << run;
        // The plain form must agree with the JSON: the same exit code and one line end for each
        // finding, which also means that no message may hold a line break of its own, whatever
        // text a damaged seed brings.
        const CliRun lines = runCli({u"lint"_s, seed});
        EXPECT_EQ(lines.exitCode, run.exitCode) << lines;
        EXPECT_EQ(lines.out.count('\n'), findings.size()) << lines;
    }
    // Guards against a pass with nothing tested: at least one seed was found, and at least one
    // opened and went through the JSON checks.
    EXPECT_GT(count, 0);
    EXPECT_GT(opened, 0);
}

} // namespace
} // namespace anketer
