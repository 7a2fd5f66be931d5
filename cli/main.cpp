// anketer-cli: shows, checks, builds and exports questionnaire files with the
// same store and model as the program, without a window.
//
// Exit status: 0 success; 1 a failure, reported on standard error with the
// text of the program's error box and nothing on standard output; 2 a wrong
// command line, reported with the usage.

#include "cli/commands.h"
#include "cli/console.h"
#include "store/errors.h"
#include "model/file_name.h"
#include "store/visible_text.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

namespace {

using namespace anketer;

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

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

int usageError(const QString &problem)
{
    writeStandardError("anketer-cli: " + problem.toUtf8() + '\n' + synopsis());
    return ExitUsage;
}

int failure(const QString &message)
{
    std::fflush(stdout);
    writeStandardError(errorBoxText(message).toUtf8() + '\n');
    return ExitFailure;
}

int printAndFinish(const QByteArray &text)
{
    try {
        writeStandardOutput(text);
        finishStandardOutput();
    } catch (const Exception &error) {
        return failure(error.message());
    }
    return 0;
}

int run(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString &name = arguments.front();
    const QStringList rest = arguments.mid(1);

    if (name == u"--help" || name == u"--version") {
        if (!rest.isEmpty())
            return usageError(name + QStringLiteral(" takes no arguments"));
        if (name == u"--help")
            return printAndFinish(help());
        return printAndFinish("anketer-cli (Anketer) " ANKETER_VERSION "\n");
    }

    const Command *command = findCommand(name);
    if (command == nullptr) {
        if (name.startsWith(u'-'))
            return usageError(QStringLiteral("unknown option \"%1\"").arg(visibleText(name)));
        return usageError(QStringLiteral("unknown command \"%1\"").arg(visibleText(name)));
    }
    const bool tooMany = command->extraArguments >= 0 &&
                         rest.size() > command->argumentCount + command->extraArguments;
    if (rest.size() < command->argumentCount || tooMany)
        return usageError(
            QStringLiteral("%1 takes %2")
                .arg(QLatin1StringView(command->name), QLatin1StringView(command->arguments)));
    // Every argument of a command names a file, which no empty name does.
    if (rest.contains(QString()))
        return usageError(
            QStringLiteral("%1 takes %2, and a file name cannot be empty")
                .arg(QLatin1StringView(command->name), QLatin1StringView(command->arguments)));

    try {
        command->run(rest);
        finishStandardOutput();
    } catch (const UsageError &error) {
        return usageError(error.problem());
    } catch (const Exception &error) {
        return failure(error.message());
    } catch (const std::bad_alloc &) {
        return failure(QStringLiteral("Out of memory"));
    } catch (const std::exception &error) {
        return failure(QString::fromUtf8(error.what()));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A file size limit then fails the write that passes it (a save reports
    // "Stream write error" and the old file stays) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(fileNameFromNative(argv[i]));
    return run(arguments);
}
