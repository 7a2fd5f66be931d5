/*
 * Turns the program's arguments into one CommandLine and builds the help and version texts. The
 * first check that applies decides: a parse failure, too many files, an empty file name, then
 * help, version and last the file to open. Nothing here prints or exits; the caller acts on the
 * returned action.
 */
#include "app/command_line.h"

#include "store/licence.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace anketer {

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("print this help"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("print the version"));
    parser.addOption(help);
    parser.addOption(version);

    CommandLine result;
    // Unlike process(), parse() neither prints nor exits on an unknown option, so the problem can
    // be handed back as text.
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::Error;
        result.problem = parser.errorText();
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.action = CommandLine::Action::Error;
        result.problem = QStringLiteral("only one questionnaire can be opened at a time");
        return result;
    }
    // An empty file field means none was given, so an empty argument would pass for a start
    // without a questionnaire.
    if (files.size() == 1 && files.front().isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.problem = QStringLiteral("the file name is empty");
        return result;
    }
    // Help wins over version, and both over a file: "-v a.sha" gives Version with file left empty.
    // Two files beside --help are still an Error.
    if (parser.isSet(help))
        result.action = CommandLine::Action::Help;
    else if (parser.isSet(version))
        result.action = CommandLine::Action::Version;
    else if (!files.isEmpty())
        result.file = files.front();
    return result;
}

QString helpText()
{
    return QStringLiteral(
        "Usage: anketer [FILE]\n"
        "       anketer --help | --version\n"
        "\n"
        "Anketer collects, page by page, the data of a Schengen visa questionnaire\n"
        "and saves it to .sha questionnaire files. Given FILE, it starts with that\n"
        "questionnaire open, as the Open command opens it.\n"
        "\n"
        "Options:\n"
        "  -h, --help     print this help\n"
        "  -v, --version  print the version\n"
        "\n"
        "Exit status: 0 when the window was closed or the help or version was\n"
        "printed; 2 for a wrong command line. See also anketer-cli(1).\n");
}

QString versionText()
{
    // The literals are joined at compile time, so ANKETER_VERSION must expand to a string literal.
    return QStringLiteral("anketer (Anketer) " ANKETER_VERSION "\n") +
           QString::fromUtf8(LicenceNotice);
}

} // namespace anketer
