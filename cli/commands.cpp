#include "cli/commands.h"

#include "cli/font_session.h"
#include "cli/json_apply.h"
#include "cli/json_view.h"
#include "cli/record_listing.h"
#include "export/export_document.h"
#include "export/export_html.h"
#include "export/export_pdf.h"
#include "export/family_copy.h"
#include "export/transliteration.h"
#include "model/catalogue.h"
#include "model/check_rules.h"
#include "model/component_name.h"
#include "model/date_text.h"
#include "model/document_file.h"
#include "model/family_check.h"
#include "model/questionnaire.h"
#include "model/state_folder.h"
#include "model/version_store.h"
#include "store/console.h"
#include "store/visible_text.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <vector>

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

// Writes a questionnaire as the window's Save does: what the file held is
// kept as an earlier version once the new content is written; that it could
// not be kept, or that a save of the file cut short was undone first, is
// told on standard error.
void saveQuestionnaire(const QString &path, const QByteArray &bytes, Output &err)
{
    QString notice;
    QString why;
    VersionStore(QDir(stateFolder()).filePath(u"versions"_qs)).save(path, bytes, &notice, &why);
    if (!notice.isEmpty())
        err.write(notice.toUtf8() + '\n');
    if (!why.isEmpty())
        err.write(QStringLiteral("Прежняя версия файла не сохранена: %1\n").arg(why).toUtf8());
}

// The program's start runs New before anything can be saved.
int runNew(const QStringList &arguments, const QStringList &, Output &, Output &err)
{
    Questionnaire questionnaire;
    questionnaire.newQuestionnaire();
    saveQuestionnaire(arguments[0], questionnaire.saveBytes(), err);
    return 0;
}

int runBuild(const QStringList &arguments, const QStringList &, Output &, Output &err)
{
    const QJsonObject fields = parseQuestionnaireJson(readFileBytes(arguments[0]), arguments[0]);
    Questionnaire questionnaire;
    questionnaire.newQuestionnaire();
    applyQuestionnaireJson(questionnaire, fields);
    saveQuestionnaire(arguments[1], questionnaire.saveBytes(), err);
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
// "FILE OUT" takes the kind of copy from OUT's ending; "--pdf OUT FILE..." and
// "--html OUT FILE..." name it, and with more than one FILE make one copy of
// them all behind a page listing the travellers.
int runExport(const QStringList &arguments, const QStringList &options, Output &, Output &err)
{
    const bool latin = !options.contains(QStringLiteral("--no-latin"));
    const bool pdfNamed = options.contains(QStringLiteral("--pdf"));
    const bool htmlNamed = options.contains(QStringLiteral("--html"));
    if (pdfNamed && htmlNamed)
        throw UsageError(QStringLiteral("export writes one copy: --pdf or --html, not both"));
    const bool named = pdfNamed || htmlNamed;
    if (!named && arguments.size() > 2)
        throw UsageError(QStringLiteral(
            "export of several files takes --pdf OUT FILE... or --html OUT FILE..."));
    const QString &target = named ? arguments[0] : arguments[1];
    const QStringList files = named ? arguments.mid(1) : arguments.mid(0, 1);
    const bool html = named ? htmlNamed : target.endsWith(u".html", Qt::CaseInsensitive);
    if (!named && !html && !target.endsWith(u".pdf", Qt::CaseInsensitive))
        throw UsageError(QStringLiteral("export writes OUT as .html or .pdf, not \"%1\"")
                             .arg(visibleText(target)));
    std::vector<std::unique_ptr<Questionnaire>> questionnaires;
    QList<ExportDocument> documents;
    std::vector<TravellerEntry> travellers;
    for (const QString &file : files) {
        questionnaires.push_back(std::make_unique<Questionnaire>());
        Questionnaire &questionnaire = *questionnaires.back();
        questionnaire.openBytes(readQuestionnaire(file, err));
        // The rows are made as the writers reach them, so that a long list's
        // text is held once, as the questionnaire holds it; the PDF reads
        // each row three times (columns, layout, drawing) and makes it each time.
        documents.append(exportDocument(questionnaire, {.latin = latin, .rowsOnDemand = true}));
        travellers.push_back({documents.back().traveller,
                              dateText(questionnaire.field("dtpBirthday"_component).date()), file});
    }
    // One traveller alone is the copy of today.
    if (html) {
        // Written to the file as it is made: the copy is never held whole.
        writeFileAtomically(target, [&](const ByteWriter &write) {
            if (documents.size() == 1)
                writeHtml(documents.front(), write);
            else
                writeHtml(travellersPage(travellers), documents, write);
        });
        return 0;
    }
    const FontSession fonts;
    writeFileAtomically(target, [&](const ByteWriter &write) {
        if (documents.size() == 1)
            writePdf(documents.front(), write);
        else
            writePdf(travellersPage(travellers), documents, write);
    });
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

QJsonObject familySideJson(const FamilySide &side, std::span<const FamilyMember> members)
{
    QJsonObject object{{QStringLiteral("file"), members[size_t(side.member)].file},
                       {QStringLiteral("field"),
                        QString::fromLatin1(catalogue()[size_t(side.field)].name)},
                       {QStringLiteral("page"), pageNumberOf(side)},
                       {QStringLiteral("label"), fieldLabelOf(side)},
                       {QStringLiteral("value"), side.value}};
    if (!side.whose.isEmpty())
        object.insert(QStringLiteral("whose"), side.whose);
    if (side.row >= 0)
        object.insert(QStringLiteral("row"), side.row + 1);
    return object;
}

QJsonObject familyFindingJson(const FamilyFinding &finding, std::span<const FamilyMember> members)
{
    return {{QStringLiteral("rule"), QString::fromLatin1(finding.rule)},
            {QStringLiteral("message"), finding.message},
            {QStringLiteral("files"), QJsonArray{familySideJson(finding.first, members),
                                                  familySideJson(finding.second, members)}}};
}

// Exit status 1 when the check finds anything, as grep answers "found".
// Each file is checked on its own, then the files against each other; with
// more than one file every finding says which file it lies in.
int runLint(const QStringList &arguments, const QStringList &options, Output &out, Output &err)
{
    const bool names = options.contains(QStringLiteral("--names"));
    const bool json = options.contains(QStringLiteral("--json"));
    const bool several = arguments.size() > 1;
    // A file given twice would be checked against itself and told twice.
    QStringList seen;
    for (const QString &file : arguments) {
        const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
        if (seen.contains(path))
            throw UsageError(
                QStringLiteral("lint takes each FILE once, not \"%1\" again").arg(visibleText(file)));
        seen.append(path);
    }
    std::vector<std::unique_ptr<Questionnaire>> questionnaires;
    std::vector<FamilyMember> members;
    for (const QString &file : arguments) {
        questionnaires.push_back(std::make_unique<Questionnaire>());
        questionnaires.back()->openBytes(readQuestionnaire(file, err));
        members.push_back({file, questionnaires.back().get()});
    }
    QJsonArray array;
    bool found = false;
    for (const FamilyMember &member : members) {
        const std::vector<Finding> findings = checkQuestionnaire(*member.questionnaire);
        found = found || !findings.empty();
        for (const Finding &finding : findings) {
            if (json) {
                QJsonObject object = findingJson(finding);
                if (several)
                    object.insert(QStringLiteral("file"), member.file);
                array.append(object);
            } else {
                out.write(several ? visibleText(member.file).toUtf8() + ": " +
                                        findingLine(finding, names)
                                  : findingLine(finding, names));
            }
        }
    }
    const std::vector<FamilyFinding> family = checkFamily(members);
    found = found || !family.empty();
    for (const FamilyFinding &finding : family) {
        if (json)
            array.append(familyFindingJson(finding, members));
        else
            out.write(visibleText(findingText(finding, members)).toUtf8() + '\n');
    }
    if (json)
        out.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    return found ? 1 : 0;
}

// The help text of show says the count of document fields in words.
static_assert(DocumentFieldCount == 48, "the summary of show counts the document fields");

constexpr CommandOption ExportOptions[] = {
    {"--no-latin", "leave out the Latin lines under Russian texts"},
    {"--pdf", "OUT FILE...: one PDF of every FILE, in order, behind a list of them"},
    {"--html", "OUT FILE...: the same as HTML"},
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
     runExport, -1, ExportOptions},
    {"lint", "[--names] [--json] FILE...", 1,
     "check each FILE's content, then the files of one family against each other; print each "
     "finding; exit 1 when there is one",
     runLint, -1, LintOptions},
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
