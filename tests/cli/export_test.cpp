// anketer-cli export: what the command line does around the printable copy
// (the copy itself is tested in tests/export).

#include "tests/cli/cli_process.h"
#include "tests/support/html_problems.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace anketer {
namespace {

using testing::CliRun;
using testing::htmlProblems;
using testing::readBytes;
using testing::runCli;
using testing::sampleFields;
using testing::Scratch;

// The questionnaire that fields describe, as a file made by `build`.
QString questionnaireFile(const Scratch &scratch, const QJsonObject &fields,
                          const QString &name = QStringLiteral("in.sha"))
{
    const QString json = scratch.write(name + QStringLiteral(".json"),
                                       QJsonDocument(fields).toJson(QJsonDocument::Compact));
    const QString file = scratch.path(name);
    const CliRun built = runCli({QStringLiteral("build"), json, file});
    EXPECT_EQ(built.exitCode, 0) << built;
    return file;
}

QByteArray exported(const QString &file, const QString &out)
{
    const CliRun run = runCli({QStringLiteral("export"), file, out});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
    EXPECT_TRUE(run.err.isEmpty()) << run;
    return readBytes(out);
}

// The kind of copy follows the name's ending in any letter case.
TEST(CliExportHtml, AnUpperCaseEndingStillGivesHtml)
{
    Scratch scratch;
    const QString file = questionnaireFile(scratch, sampleFields());
    const QByteArray bytes = exported(file, scratch.path(QStringLiteral("COPY.HTML")));
    EXPECT_EQ(htmlProblems(bytes), QStringList());
    EXPECT_TRUE(bytes.contains("<h1>")) << bytes.left(200).toStdString();
    EXPECT_FALSE(bytes.startsWith("%PDF"));
}

// ---- Failures and the command line ------------------------------------------------

TEST(CliExport, AFailedExportLeavesNothingBehind)
{
    for (const char *suffix : {".html", ".pdf"}) {
        SCOPED_TRACE(suffix);
        Scratch scratch;
        const QString file = questionnaireFile(scratch, sampleFields());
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
            EXPECT_TRUE(run.err.startsWith(c.error)) << run;
            EXPECT_EQ(readBytes(out), "earlier copy");
        }
    }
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
    for (const char *name : {"copy.txt", "copy", "copy.html.bak", "copypdf", "copy.htm"}) {
        SCOPED_TRACE(name);
        const QString out = scratch.path(QString::fromLatin1(name));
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
            EXPECT_TRUE(run.err.contains("  anketer-cli export FILE OUT\n")) << run;
            EXPECT_FALSE(QFileInfo::exists(out));
        }
    }
    const CliRun tooFew = runCli({QStringLiteral("export"), file});
    EXPECT_EQ(tooFew.exitCode, 2) << tooFew;
    EXPECT_TRUE(tooFew.err.startsWith("anketer-cli: export takes FILE OUT\n")) << tooFew;

    // The suffix is read without regard to case.
    const QString upper = scratch.path(QStringLiteral("COPY.PDF"));
    EXPECT_TRUE(exported(file, upper).startsWith("%PDF-"));
}

} // namespace
} // namespace anketer
