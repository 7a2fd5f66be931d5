// anketer-cli export: what the command line does around the printable copy
// (the copy itself is tested in tests/export).

#include "cli/font_session.h"
#include "tests/cli/cli_process.h"
#include "tests/support/html_problems.h"
#include "tests/support/printed_copy.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace anketer {
namespace {

using testing::CliRun;
using testing::fieldRowsOf;
using testing::htmlProblems;
using testing::HtmlRow;
using testing::HtmlTable;
using testing::pdfText;
using testing::popplerTool;
using testing::readBytes;
using testing::runCli;
using testing::sampleFields;
using testing::Scratch;
using testing::tablesOf;

// The questionnaire that fields describe, as a file made by `build`.
QString questionnaireFile(const Scratch &scratch, const QJsonObject &fields,
                          const QString &name = QStringLiteral("in.sha"))
{
    // The JSON source stays beside the questionnaire under the same name plus ".json": the default
    // gives in.sha.json and in.sha. AFailedExportLeavesNothingBehind lists both names, so a change
    // here must be carried over there.
    const QString json = scratch.write(name + QStringLiteral(".json"),
                                       QJsonDocument(fields).toJson(QJsonDocument::Compact));
    const QString file = scratch.path(name);
    const CliRun built = runCli({QStringLiteral("build"), json, file});
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one. After a failed build the path is still returned, and
    // the caller's test goes on with the failure recorded.
    EXPECT_EQ(built.exitCode, 0) << built;
    return file;
}

// Runs a plain export that must succeed in silence on both streams, then returns the bytes found
// at out. A failed run is recorded as a test failure but does not stop the caller.
QByteArray exported(const QString &file, const QString &out)
{
    const CliRun run = runCli({QStringLiteral("export"), file, out});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
    EXPECT_TRUE(run.err.isEmpty()) << run;
    return readBytes(out);
}

// Puts the options between the command word and the two names. Unlike exported, it makes no check
// of standard output.
QByteArray exportedWith(const QStringList &options, const QString &file, const QString &out)
{
    const CliRun run =
        runCli(QStringList{QStringLiteral("export")} + options + QStringList{file, out});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.err.isEmpty()) << run;
    return readBytes(out);
}

// The kind of copy follows the name's ending in any letter case.
TEST(CliExportHtml, AnUpperCaseEndingStillGivesHtml)
{
    Scratch scratch;
    const QString file = questionnaireFile(scratch, sampleFields());
    const QByteArray bytes = exported(file, scratch.path(QStringLiteral("COPY.HTML")));
    // htmlProblems gives a list of what it finds wrong, so comparing with an empty list prints the
    // problems themselves when the check fails.
    EXPECT_EQ(htmlProblems(bytes), QStringList());
    EXPECT_TRUE(bytes.contains("<h1>")) << bytes.left(200).toStdString();
    EXPECT_FALSE(bytes.startsWith("%PDF"));
}

// ---- Failures and the command line ------------------------------------------------

// On a machine without a display and without QT_QPA_PLATFORM (a server, a
// cron job) the tool still writes the PDF, on the offscreen platform.
TEST(CliExportPdf, IsWrittenWithoutADisplayOrAChosenPlatform)
{
    Scratch scratch;
    const QString file = questionnaireFile(scratch, sampleFields());
    const QString out = scratch.path(QStringLiteral("out.pdf"));
    // A QProcess of its own instead of runCli, because this case must choose the child's whole
    // environment.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed from a copy, so the test process keeps its own variables. A platform set for the
    // test run itself would otherwise reach the child, and the case would pass without trying what
    // it is about.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ANKETER_CLI), {QStringLiteral("export"), file, out});
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // The text after << is evaluated only when the check fails. With exit code 0 standard error is
    // therefore still unread, and the next line sees all of it.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardError().isEmpty());
    EXPECT_TRUE(readBytes(out).startsWith("%PDF-"));
}

// While a PDF is made, Qt's warnings are no output of the tool, but its
// critical messages still reach standard error; afterwards every message
// goes where it went before.
TEST(CliExportPdf, QtCriticalMessagesStillReachTheUser)
{
    // A message handler is a plain function pointer, so the lambda below cannot capture and needs
    // a list with static storage. That list outlives the test body, hence the clear before use
    // when tests are repeated in one process.
    static QStringList seen;
    seen.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            seen.append(QString::number(int(type)) + u' ' + text);
        });
    {
        // The session lives exactly as long as this block. The recording handler is installed
        // before it, so it is the one that must get the critical message during the session and
        // all messages again once the destructor has run.
        const FontSession fonts;
        qWarning("a warning");
        qCritical("a critical message");
    }
    qWarning("after");
    qInstallMessageHandler(previous);
    // Each entry is the numeric message type, a space and the text, so "2 a critical message" and
    // then "1 after". Comparing the whole list also proves that "a warning" was dropped.
    EXPECT_EQ(seen, (QStringList{QString::number(int(QtCriticalMsg)) + u" a critical message"_qs,
                                 QString::number(int(QtWarningMsg)) + u" after"_qs}));
}

TEST(CliExport, AFailedExportLeavesNothingBehind)
{
    for (const char *suffix : {".html", ".pdf"}) {
        SCOPED_TRACE(suffix);
        // A fresh folder for each suffix, so that the listing at the end holds nothing from the
        // round before.
        Scratch scratch;
        const QString file = questionnaireFile(scratch, sampleFields());
        // The folder "missing" is never made, so creating the file fails with the system's "No
        // such file or directory". The tool must not make the folder itself either, which is
        // checked below.
        const QString out = scratch.path(QStringLiteral("missing/copy") + suffix);
        const CliRun run = runCli({QStringLiteral("export"), file, out});
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
        EXPECT_EQ(run.err, QStringLiteral("Cannot create file \"%1\". No such file or directory.\n")
                               .arg(out)
                               .toUtf8());
        EXPECT_FALSE(QFileInfo::exists(scratch.path(QStringLiteral("missing"))));
        EXPECT_EQ(QDir(scratch.path(QString())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  (QStringList{"in.sha", "in.sha.json"}));
    }
}

TEST(CliExport, AFileThatDoesNotOpenLeavesAnEarlierCopyAsItWas)
{
    // One input that cannot be opened: file is its whole content, and error is how the message on
    // standard error must begin.
    struct Case {
        const char *label;
        QByteArray file;
        const char *error;
    };
    const Case cases[] = {
        {"not a questionnaire", "not a questionnaire", "Ошибка в формате входного файла"},
        {"truncated header", "DCDSv1.0_<N:C", "Stream read error."},
    };
    for (const Case &c : cases) {
        for (const char *suffix : {".html", ".pdf"}) {
            SCOPED_TRACE(std::string(c.label) + suffix);
            Scratch scratch;
            const QString file = scratch.write(QStringLiteral("bad.sha"), c.file);
            const QString out =
                scratch.write(QStringLiteral("copy") + suffix, QByteArrayLiteral("earlier copy"));
            const CliRun run = runCli({QStringLiteral("export"), file, out});
            EXPECT_EQ(run.exitCode, 1) << run;
            EXPECT_TRUE(run.out.isEmpty()) << run;
            // Just the beginning is compared, because the format error goes on with an additional
            // code in brackets.
            EXPECT_TRUE(run.err.startsWith(c.error)) << run;
            // This holds only if the questionnaire is read successfully before anything is written
            // to OUT. Opening the output first would already have emptied the earlier copy.
            EXPECT_EQ(readBytes(out), "earlier copy");
        }
    }
    // The missing input stands apart from the table because its message contains the path, which
    // is known only at run time, and because no earlier copy exists here: none may appear.
    Scratch scratch;
    const QString missing = scratch.path(QStringLiteral("missing.sha"));
    const CliRun run =
        runCli({QStringLiteral("export"), missing, scratch.path(QStringLiteral("copy.pdf"))});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(run.err, QStringLiteral("Cannot open file \"%1\". No such file or directory.\n")
                           .arg(missing)
                           .toUtf8());
    EXPECT_FALSE(QFileInfo::exists(scratch.path(QStringLiteral("copy.pdf"))));
}

TEST(CliExport, AnOutputOfAnotherKindIsAWrongCommandLine)
{
    Scratch scratch;
    const QString file = questionnaireFile(scratch, sampleFields());
    // Near misses of the two endings: "copypdf" lacks the dot, "copy.html.bak" has the right
    // ending in the wrong place, and "copy.htm" is one letter short.
    for (const char *name : {"copy.txt", "copy", "copy.html.bak", "copypdf", "copy.htm"}) {
        SCOPED_TRACE(name);
        const QString out = scratch.path(QString::fromLatin1(name));
        // The missing input shows the order of the checks. Were FILE opened first, that run would
        // end with status 1 and "Cannot open file"; status 2 and the same message for both inputs
        // mean that OUT's name is judged before.
        for (const QString &in : {file, scratch.path(QStringLiteral("missing.sha"))}) {
            const CliRun run = runCli({QStringLiteral("export"), in, out});
            EXPECT_EQ(run.exitCode, 2) << run;
            EXPECT_TRUE(run.out.isEmpty()) << run;
            EXPECT_TRUE(run.err.startsWith(
                QStringLiteral("anketer-cli: export writes OUT as .html or .pdf, not \"%1\"\n"
                               "Usage:\n")
                    .arg(out)
                    .toUtf8()))
                << run;
            EXPECT_TRUE(run.err.contains("  anketer-cli export [--no-latin] FILE OUT\n")) << run;
            EXPECT_FALSE(QFileInfo::exists(out));
        }
    }
    const CliRun tooFew = runCli({QStringLiteral("export"), file});
    EXPECT_EQ(tooFew.exitCode, 2) << tooFew;
    EXPECT_TRUE(tooFew.err.startsWith("anketer-cli: export takes [--no-latin] FILE OUT\n"))
        << tooFew;

    // The suffix is read without regard to case.
    const QString upper = scratch.path(QStringLiteral("COPY.PDF"));
    EXPECT_TRUE(exported(file, upper).startsWith("%PDF-"));
}

// ---- Latin lines ----------------------------------------------------------

TEST(CliExportLatin, TextsWithRussianLettersCarryTheirLatinLine)
{
    Scratch scratch;
    const QString file = questionnaireFile(scratch, sampleFields());
    const QString html = QString::fromUtf8(exported(file, scratch.path(QStringLiteral("c.html"))));
    EXPECT_EQ(html.count(QStringLiteral("ICAO Doc 9303")), 1) << "the note, once";
    // The note has to come before the first section. If the page had no section, indexOf would
    // give -1 and the check would fail as well.
    EXPECT_LT(html.indexOf(QStringLiteral("ICAO")), html.indexOf(QStringLiteral("<section>")));

    std::vector<std::pair<QString, QString>> latin; // value and Latin line
    // cells and latin are matched by index. value(i) gives an empty string past the end of a
    // shorter latin list, so latin[i] is read only where an entry exists.
    for (const HtmlTable &table : tablesOf(html))
        for (const HtmlRow &row : table.rows)
            for (qsizetype i = 0; i < row.cells.size(); ++i)
                if (!row.latin.value(i).isEmpty())
                    latin.emplace_back(row.cells[i], row.latin[i]);
    // Gives the Latin line of the first cell whose text equals value exactly. The answer "(none)"
    // covers both a cell without a Latin line and a value that is not on the page.
    const auto latinOf = [&](const char *value) {
        for (const auto &[shown, line] : latin)
            if (shown == QString::fromUtf8(value))
                return line;
        return QStringLiteral("(none)");
    };
    // The names and the place come in capitals, while the address and the job below keep the case
    // of the value: "Мария" gives MARIIA, with IA for "я", but "Ленина" gives Lenina.
    EXPECT_EQ(latinOf("Иванова"), u"IVANOVA");
    EXPECT_EQ(latinOf("Мария"), u"MARIIA");
    EXPECT_EQ(latinOf("г. Москва, СССР"), u"G. MOSKVA, SSSR");
    EXPECT_EQ(latinOf("ул. Ленина, д. 5, кв. 12"), u"ul. Lenina, d. 5, kv. 12");
    EXPECT_EQ(latinOf("Инженер-конструктор"), u"Inzhener-konstruktor");
    EXPECT_EQ(latinOf("123456"), u"(none)") << "nothing to transliterate";
    EXPECT_EQ(latinOf("Да"), u"(none)") << "a check box is no typed text";

    const QString without = QString::fromUtf8(
        exportedWith({QStringLiteral("--no-latin")}, file, scratch.path(QStringLiteral("n.html"))));
    EXPECT_FALSE(without.contains(QStringLiteral("ICAO")));
    EXPECT_FALSE(without.contains(QStringLiteral("class=\"latin\"")));
    // Leaving out the Latin lines must not change the field rows themselves, so both pages have to
    // give the same ones.
    EXPECT_EQ(fieldRowsOf(without), fieldRowsOf(html));

    // The PDF: each Latin line right after its value.
    if (popplerTool("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    const QString pdf = scratch.path(QStringLiteral("c.pdf"));
    // Called for the file it writes and for its checks; the text is then taken from that file by
    // path.
    exported(file, pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Иванова IVANOVA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Инженер-конструктор Inzhener-konstruktor")));
    EXPECT_EQ(text.count(QStringLiteral("ICAO Doc 9303")), 1);
    const QString bare = scratch.path(QStringLiteral("n.pdf"));
    exportedWith({QStringLiteral("--no-latin")}, file, bare);
    EXPECT_FALSE(pdfText(bare).contains(QStringLiteral("IVANOVA")));
    EXPECT_FALSE(pdfText(bare).contains(QStringLiteral("ICAO")));
}

TEST(CliLatin, PrintsItsArgumentsInLatinLetters)
{
    // Several arguments are joined by a space and end with one newline. In capitals a letter that
    // becomes several stays in capitals: "Щ" gives SHCH and "Ю" gives IU. After "--" the word
    // --no-latin is text, not an option, and comes out unchanged.
    const struct {
        QStringList arguments;
        const char *out;
    } cases[] = {
        {{QStringLiteral("Иванова"), QStringLiteral("Мария")}, "Ivanova Mariia\n"},
        {{QStringLiteral("ЩУКИН ЮРИЙ")}, "SHCHUKIN IURII\n"},
        {{QStringLiteral("ул. Жуковского, 5")}, "ul. Zhukovskogo, 5\n"},
        {{QStringLiteral("--"), QStringLiteral("--no-latin")}, "--no-latin\n"},
    };
    for (const auto &c : cases) {
        QStringList arguments{QStringLiteral("latin")};
        arguments += c.arguments;
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run;
        EXPECT_EQ(run.out, QByteArray(c.out)) << run;
        EXPECT_TRUE(run.err.isEmpty()) << run;
    }
    const CliRun none = runCli({QStringLiteral("latin")});
    EXPECT_EQ(none.exitCode, 2) << none;
    EXPECT_TRUE(none.err.startsWith("anketer-cli: latin takes TEXT...\n")) << none;
}

TEST(CliExportLatin, TheOptionIsTakenOnceAndOnlyByExport)
{
    Scratch scratch;
    const QString file = questionnaireFile(scratch, sampleFields());
    const QString out = scratch.path(QStringLiteral("c.html"));
    // Three names after the option are one too many. The next run has two words after export, but
    // the option does not count as a name, so OUT is lacking.
    const CliRun extra = runCli(
        {QStringLiteral("export"), QStringLiteral("--no-latin"), file, out, QStringLiteral("x")});
    EXPECT_EQ(extra.exitCode, 2) << extra;
    const CliRun missing = runCli({QStringLiteral("export"), QStringLiteral("--no-latin"), file});
    EXPECT_EQ(missing.exitCode, 2) << missing;
    EXPECT_TRUE(missing.err.startsWith("anketer-cli: export takes [--no-latin] FILE OUT\n"))
        << missing;
    // Has to be checked before the last run, which writes this very file.
    EXPECT_FALSE(QFileInfo::exists(out));
    // After the names as well as before them.
    const CliRun after =
        runCli({QStringLiteral("export"), file, out, QStringLiteral("--no-latin")});
    EXPECT_EQ(after.exitCode, 0) << after;
    EXPECT_FALSE(readBytes(out).contains("class=\"latin\""));
}

} // namespace
} // namespace anketer
