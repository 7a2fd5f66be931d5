#include "cli/commands.h"

#include "cli/font_session.h"
#include "cli/json_apply.h"
#include "cli/json_view.h"
#include "cli/record_listing.h"
#include "export/export_document.h"
#include "export/export_html.h"
#include "export/export_pdf.h"
#include "export/transliteration.h"
#include "model/catalogue.h"
#include "model/document_file.h"
#include "model/questionnaire.h"
#include "store/console.h"
#include "store/visible_text.h"

namespace anketer {

namespace {

// Open as the program does it: all or nothing, with the same checks.
void runShow(const QStringList &arguments, Output &out)
{
    Questionnaire questionnaire;
    questionnaire.openBytes(readQuestionnaireFile(arguments[0]));
    out.write(questionnaireJsonText(questionnaire));
}

void runCheck(const QStringList &arguments, Output &out)
{
    Questionnaire questionnaire;
    const qint64 records = questionnaire.openBytes(readQuestionnaireFile(arguments[0]));
    out.write(QByteArray::number(records) + " records\n");
}

// The program's start runs New before anything can be saved.
void runNew(const QStringList &arguments, Output &)
{
    Questionnaire questionnaire;
    questionnaire.newQuestionnaire();
    writeFileAtomically(arguments[0], questionnaire.saveBytes());
}

void runBuild(const QStringList &arguments, Output &)
{
    const QJsonObject fields = parseQuestionnaireJson(readFileBytes(arguments[0]), arguments[0]);
    Questionnaire questionnaire;
    questionnaire.newQuestionnaire();
    applyQuestionnaireJson(questionnaire, fields);
    writeFileAtomically(arguments[1], questionnaire.saveBytes());
}

void runRecords(const QStringList &arguments, Output &out)
{
    listRecords(readQuestionnaireFile(arguments[0]), [&out](const QByteArray &line) {
        out.write(line);
        out.write("\n");
    });
}

// The copy is made in memory and then written as the file is saved: a failed
// export leaves no half-written copy, nor a previous one damaged.
void runExport(const QStringList &given, Output &)
{
    QStringList arguments = given;
    const bool latin = arguments.removeAll(QStringLiteral("--no-latin")) == 0;
    if (arguments.size() != 2)
        throw UsageError(QStringLiteral("export takes [--no-latin] FILE OUT"));
    const QString &target = arguments[1];
    const bool html = target.endsWith(u".html", Qt::CaseInsensitive);
    if (!html && !target.endsWith(u".pdf", Qt::CaseInsensitive))
        throw UsageError(QStringLiteral("export writes OUT as .html or .pdf, not \"%1\"")
                             .arg(visibleText(target)));
    Questionnaire questionnaire;
    questionnaire.openBytes(readQuestionnaireFile(arguments[0]));
    const ExportDocument document = exportDocument(questionnaire, {.latin = latin});
    if (html) {
        writeFileAtomically(target, exportHtml(document));
        return;
    }
    const FontSession fonts;
    writeFileAtomically(target, exportPdf(document));
}

// The texts in Latin letters as the printable copy writes them, joined by
// blanks on one line, in the case they are given in.
void runLatin(const QStringList &arguments, Output &out)
{
    out.write(toLatin(arguments.join(u' ')).toUtf8() + '\n');
}

// The help text of show says the count of document fields in words.
static_assert(DocumentFieldCount == 48, "the summary of show counts the document fields");

constexpr Command Commands[] = {
    {"show", "FILE", 1, "print the 48 document fields of FILE as JSON", runShow},
    {"check", "FILE", 1, "open FILE as the program does; print the record count", runCheck},
    {"new", "OUT", 1, "write a fresh questionnaire, as saved right after start", runNew},
    {"build", "JSON OUT", 2, "write to OUT the questionnaire that JSON describes", runBuild},
    {"records", "FILE", 1, "list FILE's records one a line, without applying them", runRecords},
    {"export", "[--no-latin] FILE OUT", 2, "write a printable copy of FILE to OUT (.html or .pdf)",
     runExport, 1},
    {"latin", "TEXT...", 1, "print TEXT in Latin letters, as the printable copy does", runLatin,
     -1},
};

} // namespace

std::span<const Command> commands()
{
    return Commands;
}

const Command *findCommand(QStringView name)
{
    for (const Command &command : Commands)
        if (name == QLatin1StringView(command.name))
            return &command;
    return nullptr;
}

} // namespace anketer
