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
#include "model/check_rules.h"
#include "model/document_file.h"
#include "model/questionnaire.h"
#include "store/console.h"
#include "store/visible_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace anketer {

namespace {

// A questionnaire file as Open reads it; a save of it cut short that had to
// be undone first is told on standard error, before any output.
QByteArray readQuestionnaire(const QString &path, Output &err)
{
    QString notice;
    QByteArray bytes = readQuestionnaireFile(path, &notice);
    if (!notice.isEmpty())
        err.write(notice.toUtf8() + '\n');
    return bytes;
}

// Open as the program does it: all or nothing, with the same checks.
int runShow(const QStringList &arguments, const QStringList &, Output &out, Output &err)
{
    Questionnaire questionnaire;
    questionnaire.openBytes(readQuestionnaire(arguments[0], err));
    writeQuestionnaireJson(questionnaire, [&out](QByteArrayView piece) { out.write(piece); });
    return 0;
}

int runCheck(const QStringList &arguments, const QStringList &, Output &out, Output &err)
{
    Questionnaire questionnaire;
    const qint64 records = questionnaire.openBytes(readQuestionnaire(arguments[0], err));
    out.write(QByteArray::number(records) + " records\n");
    return 0;
}

// The program's start runs New before anything can be saved.
int runNew(const QStringList &arguments, const QStringList &, Output &, Output &)
{
    Questionnaire questionnaire;
    questionnaire.newQuestionnaire();
    writeFileAtomically(arguments[0], questionnaire.saveBytes());
    return 0;
}

int runBuild(const QStringList &arguments, const QStringList &, Output &, Output &)
{
    const QJsonObject fields = parseQuestionnaireJson(readFileBytes(arguments[0]), arguments[0]);
    Questionnaire questionnaire;
    questionnaire.newQuestionnaire();
    applyQuestionnaireJson(questionnaire, fields);
    writeFileAtomically(arguments[1], questionnaire.saveBytes());
    return 0;
}

int runRecords(const QStringList &arguments, const QStringList &, Output &out, Output &err)
{
    listRecords(readQuestionnaire(arguments[0], err), [&out](const QByteArray &line) {
        out.write(line);
        out.write("\n");
    });
    return 0;
}

// The copy is made in memory and then written as the file is saved: a failed
// export leaves no half-written copy, nor a previous one damaged.
int runExport(const QStringList &arguments, const QStringList &options, Output &, Output &err)
{
    const bool latin = options.isEmpty();
    const QString &target = arguments[1];
    const bool html = target.endsWith(u".html", Qt::CaseInsensitive);
    if (!html && !target.endsWith(u".pdf", Qt::CaseInsensitive))
        throw UsageError(QStringLiteral("export writes OUT as .html or .pdf, not \"%1\"")
                             .arg(visibleText(target)));
    Questionnaire questionnaire;
    questionnaire.openBytes(readQuestionnaire(arguments[0], err));
    // The HTML's rows are made as the writer reaches them, so that a long
    // list's text is held once; the PDF, which reads each row three times
    // (columns, layout, drawing), has them made first.
    const ExportDocument document =
        exportDocument(questionnaire, {.latin = latin, .rowsOnDemand = html});
    if (html) {
        writeFileAtomically(target, exportHtml(document));
        return 0;
    }
    const FontSession fonts;
    writeFileAtomically(target, exportPdf(document));
    return 0;
}

// The texts in Latin letters as the printable copy writes them, joined by
// blanks on one line, in the case they are given in; an empty text stays an
// empty word between its blanks.
int runLatin(const QStringList &arguments, const QStringList &, Output &out, Output &)
{
    out.write(toLatin(arguments.join(u' ')).toUtf8() + '\n');
    return 0;
}

QJsonObject findingJson(const Finding &finding)
{
    QJsonArray fields;
    for (const int index : finding.fields)
        fields.append(QString::fromLatin1(catalogue()[size_t(index)].name));
    QJsonObject object{{QStringLiteral("rule"), QString::fromLatin1(finding.rule->id)},
                       {QStringLiteral("fields"), fields},
                       {QStringLiteral("message"), finding.message},
                       {QStringLiteral("page"), pageNumberOf(finding)},
                       {QStringLiteral("label"), fieldLabelOf(finding)}};
    if (finding.row >= 0)
        object.insert(QStringLiteral("row"), finding.row + 1);
    // A run of rows with the same finding: its last row too.
    if (finding.lastRow > finding.row)
        object.insert(QStringLiteral("lastRow"), finding.lastRow + 1);
    if (!finding.replacement.isEmpty())
        object.insert(QStringLiteral("replacement"), finding.replacement);
    return object;
}

// One line a finding: its page, the field's label (its name with --names)
// and the message. Names and labels come from the catalogue; the messages
// hold the file's texts, which go out with their control characters escaped.
QByteArray findingLine(const Finding &finding, bool names)
{
    const int field = finding.fields.front();
    const QString where = names ? QString::fromLatin1(catalogue()[size_t(field)].name)
                                : u'"' + fieldLabelOf(finding) + u'"';
    const int page = pageNumberOf(finding);
    const QString place = page > 0 ? QStringLiteral("page %1, %2").arg(page).arg(where) : where;
    return (place + QStringLiteral(": ") + visibleText(finding.message)).toUtf8() + '\n';
}

// Exit status 1 when the check finds anything, as grep answers "found".
int runLint(const QStringList &arguments, const QStringList &options, Output &out, Output &err)
{
    const bool names = options.contains(QStringLiteral("--names"));
    const bool json = options.contains(QStringLiteral("--json"));
    Questionnaire questionnaire;
    questionnaire.openBytes(readQuestionnaire(arguments[0], err));
    const std::vector<Finding> findings = checkQuestionnaire(questionnaire);
    if (json) {
        QJsonArray array;
        for (const Finding &finding : findings)
            array.append(findingJson(finding));
        out.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    } else {
        for (const Finding &finding : findings)
            out.write(findingLine(finding, names));
    }
    return findings.empty() ? 0 : 1;
}

// The help text of show says the count of document fields in words.
static_assert(DocumentFieldCount == 48, "the summary of show counts the document fields");

constexpr CommandOption ExportOptions[] = {
    {"--no-latin", "leave out the Latin lines under Russian texts"},
};
constexpr CommandOption LintOptions[] = {
    {"--names", "name each field by its component name instead of its label"},
    {"--json", "print the findings as a JSON array"},
};

constexpr Command Commands[] = {
    {"show", "FILE", 1, "print the 48 document fields of FILE as JSON", runShow},
    {"check", "FILE", 1, "open FILE as the program does; print the record count", runCheck},
    {"new", "OUT", 1, "write a fresh questionnaire, as saved right after start", runNew},
    {"build", "JSON OUT", 2, "write to OUT the questionnaire that JSON describes", runBuild},
    {"records", "FILE", 1, "list FILE's records one a line, without applying them", runRecords},
    {"export", "[--no-latin] FILE OUT", 2, "write a printable copy of FILE to OUT (.html or .pdf)",
     runExport, 0, ExportOptions},
    {"lint", "[--names] [--json] FILE", 1,
     "check FILE's content; print each finding; exit 1 when there is one", runLint, 0, LintOptions},
    {"latin",
     "TEXT...",
     1,
     "print TEXT in Latin letters, as the printable copy does",
     runLatin,
     -1,
     {},
     true},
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
