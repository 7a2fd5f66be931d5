/*
 * Turns each command line verb into one pass over a file: a handler reads its input, works on a
 * questionnaire of its own where it needs one, and hands the result to standard output or a file.
 * Handlers share no state. The table ties names to handlers, and findCommand looks a name up in
 * it.
 */
#include "commands.h"

#include "console.h"
#include "document_file.h"
#include "json_apply.h"
#include "json_view.h"
#include "questionnaire.h"
#include "record_listing.h"

namespace anketer {

namespace {

// Open as the program does it: all or nothing, with the same checks.
void runShow(const QStringList &arguments)
{
    Questionnaire questionnaire;
    questionnaire.openBytes(readQuestionnaireFile(arguments[0]));
    writeStandardOutput(questionnaireJsonText(questionnaire));
}

// Opening is itself the check: the questionnaire is dropped, and an error thrown by openBytes
// leaves no count printed.
void runCheck(const QStringList &arguments)
{
    Questionnaire questionnaire;
    const qint64 records = questionnaire.openBytes(readQuestionnaireFile(arguments[0]));
    writeStandardOutput(QByteArray::number(records) + " records\n");
}

// The program's start runs New before anything can be saved.
void runNew(const QStringList &arguments)
{
    Questionnaire questionnaire;
    questionnaire.newQuestionnaire();
    writeQuestionnaireFile(arguments[0], questionnaire.saveBytes());
}

void runBuild(const QStringList &arguments)
{
    const QJsonObject fields =
        parseQuestionnaireJson(readQuestionnaireFile(arguments[0]), arguments[0]);
    Questionnaire questionnaire;
    // The JSON goes on top of the state New leaves, so this must come first.
    questionnaire.newQuestionnaire();
    applyQuestionnaireJson(questionnaire, fields);
    writeQuestionnaireFile(arguments[1], questionnaire.saveBytes());
}

void runRecords(const QStringList &arguments)
{
    // Lines go out one by one, so an error midway does not take back those already written.
    listRecords(readQuestionnaireFile(arguments[0]), [](const QByteArray &line) {
        writeStandardOutput(line);
        writeStandardOutput("\n");
    });
}

// Handlers index their arguments unchecked, so the count must cover the highest index used: build
// reads arguments[1] and needs 2.
constexpr Command Commands[] = {
    {"show", "FILE", 1, "print the 48 document fields of FILE as JSON", runShow},
    {"check", "FILE", 1, "open FILE as the program does; print the record count", runCheck},
    {"new", "OUT", 1, "write a fresh questionnaire, as saved right after start", runNew},
    {"build", "JSON OUT", 2, "write to OUT the questionnaire that JSON describes", runBuild},
    {"records", "FILE", 1, "list FILE's records one a line, without applying them", runRecords},
};

} // namespace

std::span<const Command> commands()
{
    return Commands;
}

const Command *findCommand(QStringView name)
{
    // The match is exact and case-sensitive: "Show" does not find "show".
    for (const Command &command : Commands)
        if (name == QLatin1StringView(command.name))
            return &command;
    return nullptr;
}

} // namespace anketer
