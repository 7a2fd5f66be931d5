/*
 * Runs one command line from its arguments to an exit status. runCommandLine() deals with the
 * program's own options, finds the command, lets sortArguments() split and check the rest, and
 * only then calls the command's run function. Each path ends in one of three ways: usageError()
 * for status 2, failure() for status 1, or the output finished and the status returned. Usage and
 * help texts are built from the commands() table, so a command added there appears in them.
 */
#include "cli/run.h"

#include "cli/commands.h"
#include "store/console.h"
#include "store/errors.h"
#include "store/licence.h"
#include "store/visible_text.h"

#include <QString>

#include <algorithm>
#include <exception>

namespace anketer {

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// The options of the program itself and those every command takes, as the
// command line is read.
constexpr QLatin1StringView HelpOption("--help");
constexpr QLatin1StringView ShortHelpOption("-h");
constexpr QLatin1StringView VersionOption("--version");
constexpr QLatin1StringView EndOfOptions("--");

bool isHelp(QStringView argument)
{
    return argument == HelpOption || argument == ShortHelpOption;
}

QByteArray synopsis()
{
    QByteArray text = "Usage:\n";
    for (const Command &command : commands())
        text += QByteArray("  anketer-cli ") + command.name + ' ' + command.arguments + '\n';
    text += "  anketer-cli --help\n  anketer-cli --version\n";
    return text;
}

QByteArray help()
{
    QByteArray text = "anketer-cli shows, checks, builds and exports Anketer questionnaire files\n"
                      "(.sha) with the same rules as the program.\n\n";
    text += synopsis();
    text += "\nCommands:\n";
    const auto head = [](const Command &command) {
        return QByteArray("  ") + command.name + ' ' + command.arguments;
    };
    // The column starts at 20 characters and widens to the longest command head, so that the
    // summaries line up for the two fixed options as well.
    qsizetype width = 20;
    for (const Command &command : commands())
        width = std::max(width, head(command).size());
    for (const Command &command : commands())
        text += head(command).leftJustified(width, ' ') + ' ' + command.summary + '\n';
    text += QByteArray("  --help").leftJustified(width, ' ') + " print this help\n";
    text += QByteArray("  --version").leftJustified(width, ' ') + " print the version\n";
    text += "\nExit status: 0 success; 1 failure, with the message on standard error;\n"
            "2 wrong command line. See anketer-cli(1).\n";
    return text;
}

QByteArray versionText()
{
    // The literals join at compile time, so ANKETER_VERSION has to be defined as a quoted string.
    return QByteArray("anketer-cli (Anketer) " ANKETER_VERSION "\n") + LicenceNotice;
}

// What CMD --help prints: the command's usage, what it does, its options.
QByteArray commandHelp(const Command &command)
{
    // A copy, since its first letter is changed. The table's summaries are expected to be
    // non-empty and to lack a full stop: "print the file" would become "Print the file."
    QByteArray summary(command.summary);
    summary[0] = QChar::toUpper(summary[0]);
    QByteArray text = QByteArray("Usage: anketer-cli ") + command.name + ' ' + command.arguments +
                      "\n" + summary + ".\n\nOptions:\n";
    const auto line = [](const QByteArray &option, const char *summary) {
        return "  " + option.leftJustified(12, ' ') + ' ' + summary + '\n';
    };
    for (const CommandOption &option : command.options)
        text += line(option.name, option.summary);
    text += line("-h, --help", "print this help");
    text += line("--", "end the options: every argument after it is an operand");
    text += "\nSee anketer-cli(1).\n";
    return text;
}

int usageError(Output &err, const QString &problem)
{
    err.write("anketer-cli: " + problem.toUtf8() + '\n' + synopsis());
    return ExitUsage;
}

// The output written so far goes out before the message, as a terminal shows both.
int failure(Output &out, Output &err, const QString &message)
{
    // Finishing may fail again, often for the very reason being reported. That second exception is
    // dropped so that the first message still reaches err and the status stays 1.
    try {
        out.finish();
    } catch (const Exception &) {
    }
    err.write(errorBoxText(message).toUtf8() + '\n');
    return ExitFailure;
}

int printAndFinish(Output &out, Output &err, const QByteArray &text)
{
    // finish() belongs inside the try: output that fails only when it is completed must still give
    // status 1.
    try {
        out.write(text);
        out.finish();
    } catch (const Exception &error) {
        return failure(out, err, error.message());
    }
    return 0;
}

// A command's arguments sorted into its operands and its options, or what is
// wrong with them; help when one of them asks for the command's help.
struct CommandArguments {
    QStringList operands;
    QStringList options;
    bool help = false;
    QString problem; // empty for none
};

// An argument that begins with "-" is an option, up to "--"; a lone "-" is an
// operand. Options may stand before, between or after the operands.
CommandArguments sortArguments(const Command &command, const QStringList &arguments)
{
    const QLatin1StringView name(command.name), form(command.arguments);
    CommandArguments sorted;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // The size test lets a lone "-" and the empty string through as operands; after "--"
        // everything is one, even "--help".
        if (optionsEnded || argument.size() < 2 || !argument.startsWith(u'-')) {
            sorted.operands.append(argument);
        } else if (argument == EndOfOptions) {
            optionsEnded = true;
        } else if (isHelp(argument)) {
            // Returns at once, so what follows is not checked: "--help --bogus" shows the help,
            // while "--bogus --help" reports the unknown option, as the first of the two decides.
            sorted.help = true;
            return sorted;
        } else if (std::any_of(command.options.begin(), command.options.end(),
                               [&](const CommandOption &option) {
                                   return argument == QLatin1StringView(option.name);
                               })) {
            // A repeated option is refused, so a command's run function sees each option at most
            // once.
            if (sorted.options.contains(argument)) {
                sorted.problem = QStringLiteral("%1 takes %2, each option once").arg(name, form);
                return sorted;
            }
            sorted.options.append(argument);
        } else {
            sorted.problem =
                QStringLiteral("unknown option \"%1\" of %2").arg(visibleText(argument), name);
            return sorted;
        }
    }
    const qsizetype count = sorted.operands.size();
    // A negative extraArguments means no upper limit. With argumentCount 1 and extraArguments 1,
    // one or two operands pass and three are too many.
    const bool tooMany =
        command.extraArguments >= 0 && count > command.argumentCount + command.extraArguments;
    // The count is judged before the contents, so a wrong number of operands is what gets reported
    // even if one of them is also empty. QString() compares equal to any empty string, so the
    // search finds an argument given as "".
    if (count < command.argumentCount || tooMany)
        sorted.problem = QStringLiteral("%1 takes %2").arg(name, form);
    // Every operand but a text names a file, which no empty name does.
    else if (!command.takesTexts && sorted.operands.contains(QString()))
        sorted.problem =
            QStringLiteral("%1 takes %2, and a file name cannot be empty").arg(name, form);
    return sorted;
}

} // namespace

int runCommandLine(const QStringList &arguments, Output &out, Output &err)
{
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("no command given"));
    const QString &name = arguments.front();
    const QStringList rest = arguments.mid(1);

    // Tested before the command lookup, and only in first place; a later --help belongs to the
    // command and is found by sortArguments().
    if (isHelp(name) || name == VersionOption) {
        if (!rest.isEmpty())
            return usageError(err, name + QStringLiteral(" takes no arguments"));
        return printAndFinish(out, err, name == VersionOption ? versionText() : help());
    }

    const Command *command = findCommand(name);
    if (command == nullptr) {
        if (name.startsWith(u'-'))
            return usageError(err, QStringLiteral("unknown option \"%1\"").arg(visibleText(name)));
        return usageError(err, QStringLiteral("unknown command \"%1\"").arg(visibleText(name)));
    }
    const CommandArguments sorted = sortArguments(*command, rest);
    // Has to come before the operand count matters: a command asked for help is usually given no
    // operands, and sortArguments() returns before counting them.
    if (sorted.help)
        return printAndFinish(out, err, commandHelp(*command));
    if (!sorted.problem.isEmpty())
        return usageError(err, sorted.problem);

    int status = 0;
    try {
        status = command->run(sorted.operands, sorted.options, out, err);
        // Inside the try as well, so that a write that fails at the very end turns a successful
        // command into status 1.
        out.finish();
    } catch (const UsageError &error) {
        return usageError(err, error.problem());
    } catch (...) {
        // Comes after the UsageError handler, which would otherwise never be reached; everything
        // else thrown, of whatever type, ends as a message and status 1.
        return failure(out, err, messageOf(std::current_exception()));
    }
    return status;
}

} // namespace anketer
