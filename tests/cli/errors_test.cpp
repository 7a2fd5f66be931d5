// How the tool fails: the error box's text on standard error and nothing on
// standard output, exit 1; a wrong command line, exit 2.

#include "tests/cli/cli_process.h"

#include "cli/commands.h"
#include "tests/support/cp1251.h"
#include "tests/support/record_bytes.h"

#include "store/licence.h"

#include <QFile>

#include <sys/file.h>
#include <unistd.h>

namespace anketer {
namespace {

using namespace anketer::testing;

// The name goes through cp1251 first, because a record holds bytes and not Unicode text.
QByteArray surnameRecord(const QString &surname)
{
    return recordBytes("lbedSurname", "TLabeledEdit", shortString(cp1251(surname)));
}

// A damaged questionnaire and the message that opening it gives.
struct DamagedFile {
    // Shown through SCOPED_TRACE, so that a failure inside the loop tells which row it came from.
    const char *label;
    QByteArray bytes;
    QString message; // as the error box shows it
};

// Most rows spoil one thing in an otherwise good file, so that the message can be put down to that
// one fault. The texts are compared byte for byte, spelling and inner line breaks included, and
// must follow the program to the letter.
std::vector<DamagedFile> damagedFiles()
{
    // The base that rows extend or cut: a header and one whole record. Appending "x" puts a byte
    // where no record starts and gives code #002, while appending "<" starts a record that then
    // ends too early and gives a read error. Replacing the last byte keeps the length, so only the
    // record's end is wrong. The row of size 300 really carries 300 bytes, so it fails on the size
    // and not on a short file.
    const QByteArray good = fileHeader() + surnameRecord(QStringLiteral("Иванов"));
    return {
        {"empty file", QByteArray(), QStringLiteral("Stream read error.")},
        {"header cut short", fileHeader().left(17), QStringLiteral("Stream read error.")},
        // The message ends in ")", below ".", so the box adds no full stop.
        {"wrong header", QByteArray("DCDSv1.1_<N:C=D>\r\n"),
         QStringLiteral("Ошибка в формате входного файла (доп. код #001)")},
        {"stray byte after the last record", good + 'x',
         QStringLiteral("Ошибка в формате входного файла (доп. код #002)")},
        {"lone record start at the end", good + '<', QStringLiteral("Stream read error.")},
        {"bad record end", good.chopped(1) + 'X',
         QStringLiteral("Ошибка в формате входного файла (доп. код #005)")},
        {"size beyond the value block",
         fileHeader() + recordWithSize("lbedSurname", "TLabeledEdit", 300, QByteArray(300, 'a')),
         QStringLiteral("Ошибка в формате входного файла (доп. код #006)")},
        {"sub-item before any row",
         fileHeader() + recordBytes("lvFriends", "TListView", shortString("x"), 1),
         QStringLiteral("Ошибка в формате входного файла (доп. код #007)")},
        {"unknown component", good + recordBytes("lbedNickname", "TLabeledEdit", shortString("x")),
         QStringLiteral("Компонент lbedNickname:TLabeledEdit не наден.")},
        {"class mismatch", fileHeader() + recordBytes("lbedSurname", "TEdit", shortString("x")),
         QStringLiteral("Несоответсвие типов компонента lbedSurname.\r\nОжидался TEdit, а "
                        "обнаружен TLabeledEdit.")},
        {"date before the minimum",
         good + recordBytes("dtpBirthday", "TDateTimePicker", doubleBytes(1.5)),
         QStringLiteral("Date is less than minimum of 01.01.1900.")},
    };
}

// Both commands must refuse a file with the same words, so each row runs through the two of them
// on the same bytes.
TEST(CliOpenErrors, ShowAndCheckReportADamagedFileAsTheErrorBoxDoes)
{
    for (const DamagedFile &damaged : damagedFiles()) {
        SCOPED_TRACE(damaged.label);
        // A new folder for each row, so no file of an earlier row can be opened by mistake.
        Scratch scratch;
        const QString file = scratch.write(QStringLiteral("damaged.sha"), damaged.bytes);
        for (const char *command : {"show", "check"}) {
            SCOPED_TRACE(command);
            const CliRun run = runCli({QLatin1StringView(command), file});
            EXPECT_EQ(run.exitCode, 1) << run;
            // Standard output must stay empty even where a good record comes before the damage:
            // nothing of a half-read file may be printed.
            EXPECT_TRUE(run.out.isEmpty()) << run;
            // errorLine adds only the line end, so a full stop that the error box appends has to
            // be part of the row's message.
            EXPECT_EQ(run.err, errorLine(damaged.message)) << run;
        }
    }
}

TEST(CliOpenErrors, MissingFileIsReportedWithItsName)
{
    Scratch scratch;
    const QString missing = scratch.path(QStringLiteral("missing.sha"));
    // The whole text is compared, the system's reason included, since a missing file has a single
    // known reason.
    const QString message =
        QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(missing);
    for (const char *command : {"show", "check", "records"}) {
        SCOPED_TRACE(command);
        const CliRun run = runCli({QLatin1StringView(command), missing});
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
        EXPECT_EQ(run.err, errorLine(message)) << run;
    }
    // build is run apart from the loop because it takes two operands. Here the missing file is its
    // JSON input, and the message is the same as for a questionnaire.
    const CliRun build = runCli({QStringLiteral("build"), missing, scratch.path("out.sha")});
    EXPECT_EQ(build.exitCode, 1) << build;
    EXPECT_EQ(build.err, errorLine(message)) << build;
    // A failed read of the input must not leave an empty or partial output behind.
    EXPECT_FALSE(exists(scratch.path("out.sha")));
}

// The lock is taken in the test's own process. A flock lock belongs to the open file and not to
// the process, so the separate open made by runCli meets it just as another program would.
TEST(CliOpenErrors, AFileHeldByAnotherCopyIsNotRead)
{
    Scratch scratch;
    const QString file = scratch.write(QStringLiteral("held.sha"), fileHeader());
    QFile holder(file);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    // LOCK_NB makes a lock that cannot be had fail at once instead of hanging the suite. The lock
    // lasts as long as holder keeps the file open, so holder must outlive the run below.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

    const CliRun run = runCli({QStringLiteral("check"), file});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
    // Only the beginning is compared, because the reason after the file name is not fixed by this
    // test.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(file).toUtf8()))
        << run;
}

// A JSON input that build refuses and the message it gives.
struct BadJson {
    // Names the row in the trace, as in DamagedFile.
    const char *label;
    QByteArray json;
    // May hold "%1" for the path of the JSON file, which is known only once the test has written
    // it.
    QString message;
};

// Rows and columns in the messages count from 1: in [["Петров"], "Сидоров"] the bad entry has
// index 1 and is reported as row 2. The index 4294967296 is 2 to the power 32; cut to 32 bits it
// would become 0 and pass for a valid item, so it has to be refused before any narrowing. The
// Windows-1251 rows expect a closing full stop that the text thrown by toWindows1251 does not
// have. The emoji is two UTF-16 units but must be named as the single character U+1F600.
std::vector<BadJson> badJsonInputs()
{
    return {
        {"unknown key", R"({"lbedSurname": "Петров", "lbedNickname": "Петя"})",
         QStringLiteral("\"lbedNickname\" is not a document field.")},
        {"entry editor", R"({"lbedChildName": "Анна"})",
         QStringLiteral("\"lbedChildName\" is not a document field.")},
        {"key in other letter case", R"({"LBEDSURNAME": "Петров"})",
         QStringLiteral("\"LBEDSURNAME\" is not a document field.")},
        {"number for a text", R"({"lbedSurname": 5})",
         QStringLiteral("lbedSurname: expected a string, found a number.")},
        {"text for a check box", R"({"chbxArmy": "да"})",
         QStringLiteral("chbxArmy: expected true or false, found a string.")},
        {"text for a date", R"({"dtpDate": "15.03.2024"})",
         QStringLiteral("dtpDate: expected a number (a date-time serial), found a string.")},
        {"fraction for an index", R"({"cbxFamilyStatus": 1.5})",
         QStringLiteral("cbxFamilyStatus: expected a whole number (the item's index, -1 for "
                        "none), found a number.")},
        {"index beyond 32 bits", R"({"cbxFamilyStatus": 4294967296})",
         QStringLiteral("cbxFamilyStatus: expected a whole number (the item's index, -1 for "
                        "none), found a number.")},
        {"null for a check box", R"({"chbxArmy": null})",
         QStringLiteral("chbxArmy: expected true or false, found null.")},
        {"date before the minimum", R"({"dtpBirthday": 1.5})",
         QStringLiteral("dtpBirthday: Date is less than minimum of 01.01.1900.")},
        {"text for a list", R"({"lvFriends": "Петров"})",
         QStringLiteral("lvFriends: expected an array of rows, found a string.")},
        {"row that is no array", R"({"lvFriends": [["Петров"], "Сидоров"]})",
         QStringLiteral("lvFriends, row 2: expected an array of strings [caption, "
                        "sub-items...], found a string.")},
        {"row without caption", R"({"lvFriends": [[]]})",
         QStringLiteral("lvFriends, row 1: a row needs at least its caption.")},
        {"number in a row", R"({"lvChildren": [["Анна", 3]]})",
         QStringLiteral("lvChildren, row 1, column 2: expected a string, found a number.")},
        {"character outside Windows-1251 in a text", R"({"lbedSurname": "Ивано😀в"})",
         QStringLiteral(
             "Поле lbedSurname: символ «😀» (U+1F600) нельзя сохранить в кодировке Windows-1251.")},
        {"character outside Windows-1251 in a row",
         R"({"lvCountries": [["01.07.2015", "20.07.2015", "日本"]]})",
         QStringLiteral(
             "Поле lvCountries: символ «日» (U+65E5) нельзя сохранить в кодировке Windows-1251.")},
        {"array at the top", "[1, 2]",
         QStringLiteral("File \"%1\" does not hold a JSON object of fields.")},
    };
}

// Checks two things for each row: the exact message, and that a refused build leaves an existing
// output as it was.
TEST(CliBuildErrors, BadInputIsRefusedAndTheOldFileKept)
{
    for (const BadJson &bad : badJsonInputs()) {
        SCOPED_TRACE(bad.label);
        Scratch scratch;
        const QString json = scratch.write(QStringLiteral("in.json"), bad.json);
        // The output must exist beforehand, otherwise a build that empties or replaces it before
        // checking its input would go unnoticed.
        const QString out = scratch.write(QStringLiteral("out.sha"), "old contents");
        const CliRun run = runCli({QStringLiteral("build"), json, out});
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
        // Only a message with a place for the path is filled in; calling arg() on the others would
        // make Qt warn about a missing argument.
        const QString message = bad.message.contains(u"%1") ? bad.message.arg(json) : bad.message;
        EXPECT_EQ(run.err, errorLine(message)) << run;
        EXPECT_EQ(readBytes(out), "old contents");
    }
}

TEST(CliBuildErrors, TextThatIsNoJsonNamesTheFileAndThePlace)
{
    Scratch scratch;
    // The text breaks off inside a string, with the closing quote and brace missing, so the parser
    // itself fails before any field is looked at.
    const QString json = scratch.write(QStringLiteral("in.json"), R"({"lbedSurname": "Пет)");
    const CliRun run = runCli({QStringLiteral("build"), json, scratch.path("out.sha")});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
    // The parser's own wording comes between the file name and the offset, so the two ends are
    // checked separately and the middle is left open.
    EXPECT_TRUE(
        run.err.startsWith(QStringLiteral("File \"%1\" is not valid JSON: ").arg(json).toUtf8()))
        << run;
    EXPECT_TRUE(run.err.contains(" at offset ")) << run;
    EXPECT_FALSE(exists(scratch.path("out.sha")));
}

TEST(CliWriteErrors, AnOutputThatCannotBeCreatedIsReported)
{
    Scratch scratch;
    // The parent folder does not exist, so creating the file fails whatever rights the user
    // running the tests has.
    const QString out = scratch.path(QStringLiteral("no-such-folder/blank.sha"));
    const CliRun run = runCli({QStringLiteral("new"), out});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
    // The system's reason follows the path and is left out of the comparison.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(out).toUtf8()))
        << run;
}

// A write error must reach the exit code, or a script that redirects the output would take a lost
// result for a good one.
TEST(CliWriteErrors, LostStandardOutputIsAFailure)
{
    // The device fails every write as if the disk were full. It is not present on every system,
    // hence the skip.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    Scratch scratch;
    const QString file = scratch.write(QStringLiteral("empty.sha"), fileHeader());
    // This needs the built program: runCli collects output in memory, where a write does not fail
    // this way. run.out is not checked, because standard output goes to the device and is not
    // collected.
    const CliRun run = runCliProcess({QStringLiteral("show"), file}, QStringLiteral("/dev/full"));
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(run.err, errorLine(QStringLiteral("Stream write error."))) << run;
}

// A command line that must be refused before any file is opened; the file names in the rows are
// never created.
struct BadCommandLine {
    const char *label;
    QStringList arguments;
    // The text between "anketer-cli: " and the line end, without either of them.
    const char *problem;
};

// Runs the built program, so that the exit code and the split between the two streams are the real
// ones.
TEST(CliUsage, AWrongCommandLineGivesTheUsageAndExit2)
{
    const BadCommandLine cases[] = {
        {"nothing", {}, "no command given"},
        {"unknown command", {"print", "a.sha"}, "unknown command \"print\""},
        {"unknown option", {"-x"}, "unknown option \"-x\""},
        {"too few arguments", {"show"}, "show takes FILE"},
        {"too many arguments", {"check", "a.sha", "b.sha"}, "check takes FILE"},
        {"build without OUT", {"build", "in.json"}, "build takes JSON OUT"},
        {"help with arguments", {"--help", "show"}, "--help takes no arguments"},
        {"version with arguments", {"--version", "x"}, "--version takes no arguments"},
    };
    for (const BadCommandLine &c : cases) {
        SCOPED_TRACE(c.label);
        const CliRun run = runCliProcess(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
        // The line end right after the problem fixes its full length: for {"show"} the output must
        // begin "anketer-cli: show takes FILE", then a new line with "Usage:".
        EXPECT_TRUE(run.err.startsWith(QByteArray("anketer-cli: ") + c.problem + "\nUsage:\n"))
            << run;
        // Each entry is matched with its two leading spaces and its line end, so a usage line with
        // anything added after the operands fails.
        for (const char *command : {"show FILE", "check FILE", "new OUT", "build JSON OUT",
                                    "records FILE", "--help", "--version"})
            EXPECT_TRUE(run.err.contains(QByteArray("  anketer-cli ") + command + '\n')) << command;
    }
}

// One row of the option table: a command line, run in a folder of its own,
// and what it gives. Standard error, when a row expects it, starts with err.
struct OptionCase {
    // Names the row in the trace; the rows appended for each command use the command's own name.
    const char *label;
    QStringList arguments;
    int exitCode;
    QByteArray out;   // standard output starts with it
    QByteArray err;   // standard error starts with it; empty: no standard error
    QStringList made; // the files the folder holds afterwards
};

// The usual conventions, for every command: an argument that begins with "-"
// is an option, an unknown one is a wrong command line that writes nothing,
// "--" ends the options, --help after a command prints its usage.
TEST(CliUsage, OptionsFollowTheUsualConventions)
{
    // The common tail of the expected errors. It starts with a line end, so the problem text
    // before it must be complete, and it stops after the first usage line, so later commands can
    // be added without touching the rows.
    const QByteArray usage = "\nUsage:\n  anketer-cli show FILE\n";
    // Not const, because one row per entry of commands() is appended below, which covers a new
    // command without an edit here. Two rows are easily misread: {"latin", "Иван", "", "Петров"}
    // gives two spaces, one on each side of the empty word, and {"new", "--", "--"} creates a file
    // named "--", since only the first "--" ends the options.
    std::vector<OptionCase> cases = {
        {"new --help", {"new", "--help"}, 0, "Usage: anketer-cli new OUT\n", {}, {}},
        {"new -h", {"new", "-h"}, 0, "Usage: anketer-cli new OUT\n", {}, {}},
        {"help after an operand",
         {"new", "x.sha", "--help"},
         0,
         "Usage: anketer-cli new OUT\n",
         {},
         {}},
        {"export --help names its option",
         {"export", "--help"},
         0,
         "Usage: anketer-cli export [--no-latin] FILE OUT\n",
         {},
         {}},
        {"new --version",
         {"new", "--version"},
         2,
         {},
         "anketer-cli: unknown option \"--version\" of new" + usage,
         {}},
        {"an option of export elsewhere",
         {"show", "--no-latin", "q.sha"},
         2,
         {},
         "anketer-cli: unknown option \"--no-latin\" of show" + usage,
         {}},
        {"an unknown option after the operands",
         {"new", "x.sha", "-f"},
         2,
         {},
         "anketer-cli: unknown option \"-f\" of new" + usage,
         {}},
        {"-- ends the options", {"check", "--", "-odd.sha"}, 0, "48 records\n", {}, {}},
        {"new -- with a name that begins with -", {"new", "--", "-x.sha"}, 0, {}, {}, {"-x.sha"}},
        {"a second -- is an operand", {"new", "--", "--"}, 0, {}, {}, {"--"}},
        {"a lone - is an operand", {"latin", "-"}, 0, "-\n", {}, {}},
        {"latin takes an option-like text after --",
         {"latin", "--", "--no-latin"},
         0,
         "--no-latin\n",
         {},
         {}},
        {"latin refuses an option",
         {"latin", "--no-latin"},
         2,
         {},
         "anketer-cli: unknown option \"--no-latin\" of latin" + usage,
         {}},
        {"latin keeps an empty word", {"latin", "Иван", "", "Петров"}, 0, "Ivan  Petrov\n", {}, {}},
        {"latin of one empty text", {"latin", ""}, 0, "\n", {}, {}},
        {"an option given twice",
         {"export", "--no-latin", "--no-latin", "q.sha", "q.html"},
         2,
         {},
         "anketer-cli: export takes [--no-latin] FILE OUT, each option once" + usage,
         {}},
        {"an empty file name",
         {"new", ""},
         2,
         {},
         "anketer-cli: new takes OUT, and a file name cannot be empty" + usage,
         {}},
        {"top-level -h", {"-h"}, 0, "anketer-cli shows, checks", {}, {}},
    };
    // Every command refuses an unknown option before it touches a file.
    for (const Command &command : commands())
        cases.push_back(
            {command.name,
             {command.name, "--bogus", "in.json", "out.sha"},
             2,
             {},
             QByteArray("anketer-cli: unknown option \"--bogus\" of ") + command.name + usage,
             {}});
    for (const OptionCase &c : cases) {
        SCOPED_TRACE(c.label);
        // The folder starts empty, so its listing after the run shows exactly what the row
        // created.
        Scratch scratch;
        // The questionnaire that a name beginning with "-" stands for.
        QStringList expected = c.made;
        // Only the row that reads this file needs it beforehand. It is made by its path inside the
        // scratch folder, which does not begin with "-" and so is not taken for an option.
        if (c.arguments.contains(QStringLiteral("-odd.sha"))) {
            ASSERT_EQ(
                runCli({QStringLiteral("new"), scratch.path(QStringLiteral("-odd.sha"))}).exitCode,
                0);
            // The prepared file is still there after the run and must be counted, although the row
            // did not make it.
            expected.append(QStringLiteral("-odd.sha"));
        }
        const QString before = QDir::currentPath();
        // The rows use bare names such as "-x.sha", which have to be resolved inside the scratch
        // folder. The current folder belongs to the whole process, and runCli works in this
        // process, so changing it here is enough.
        ASSERT_TRUE(QDir::setCurrent(scratch.path(QString())));
        const CliRun run = runCli(c.arguments);
        // Must be read before the folder is changed back, as QDir() means the current one. Hidden
        // files are listed too, so a leftover whose name starts with a dot is noticed.
        QStringList after = QDir().entryList(QDir::Files | QDir::Hidden);
        // Restored before the checks and before scratch goes away, so that neither the next row
        // nor another test starts in a removed folder.
        ASSERT_TRUE(QDir::setCurrent(before));
        EXPECT_EQ(run.exitCode, c.exitCode) << run;
        EXPECT_TRUE(run.out.startsWith(c.out)) << run;
        // Every text starts with an empty one, so the check above proves nothing for a row that
        // expects no output; emptiness is tested on its own.
        if (c.out.isEmpty()) {
            EXPECT_TRUE(run.out.isEmpty()) << run;
        }
        EXPECT_TRUE(run.err.startsWith(c.err)) << run;
        // The same holds for standard error: a row without err demands silence there.
        if (c.err.isEmpty()) {
            EXPECT_TRUE(run.err.isEmpty()) << run;
        }
        // Both lists are sorted by the same rule, because the order of a folder listing need not
        // match the order in which expected was put together.
        expected.sort();
        after.sort();
        EXPECT_EQ(after, expected) << "the files in the folder";
    }
}

// Help that was asked for is a result and not an error: it goes to standard output with exit 0,
// while the usage after a wrong command line goes to standard error with exit 2.
TEST(CliUsage, HelpAndVersionGoToStandardOutput)
{
    const CliRun help = runCliProcess({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help;
    EXPECT_TRUE(help.err.isEmpty()) << help;
    // The space after each entry must be there, so in this text something follows the operands on
    // the same line, unlike in the usage text checked above.
    for (const char *command :
         {"show FILE", "check FILE", "new OUT", "build JSON OUT", "records FILE"})
        EXPECT_TRUE(help.out.contains(QByteArray("  ") + command + ' ')) << command;

    const CliRun version = runCliProcess({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version;
    // Compared as a whole, so nothing may stand before the version line or after the licence
    // notice. ANKETER_VERSION is joined to its neighbours by the compiler and therefore has to be
    // a string literal.
    EXPECT_EQ(version.out,
              QByteArray("anketer-cli (Anketer) " ANKETER_VERSION "\n") + LicenceNotice);
    EXPECT_TRUE(version.err.isEmpty()) << version;
}

} // namespace
} // namespace anketer
