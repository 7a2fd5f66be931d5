/*
 * Splits the argument list in two: Qt's own options are set aside for the application object, and
 * the rest goes to a QCommandLineParser that knows help and version alone. The outcome is a single
 * CommandLine value; the first fault found ends the reading and is returned in it as an Error with
 * its text, not printed or thrown. A caller therefore has to look at the action before it uses the
 * file or Qt's arguments. The help and version texts are returned as strings too, which leaves
 * printing and the exit status to main.
 */
#include "app/command_line.h"

#include "store/licence.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace anketer {

namespace {

// Qt's own options that take a value ("-platform offscreen"), and those
// that stand alone: the application object reads them.
constexpr const char *QtValueOptions[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "style",           "stylesheet",         "display",       "name",
    "title",
};
constexpr const char *QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The option's word without its dashes when argument is one of Qt's, with
// "=value" where it carries its value; empty for any other argument.
QString qtOptionOf(const QString &argument, bool &takesValue)
{
    // The size test also guards argument[0] against an empty argument. A lone "-" is no option and
    // stays with the program's arguments.
    if (argument.size() < 2 || argument[0] != u'-')
        return {};
    QString word = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    // "-platform=offscreen" gives the name "platform" and needs nothing more; "-platform
    // offscreen" gives the same name, and takesValue tells the caller to fetch the next argument.
    const qsizetype equals = word.indexOf(u'=');
    const QString name = equals >= 0 ? word.left(equals) : word;
    for (const char *option : QtValueOptions)
        if (name == QLatin1StringView(option)) {
            takesValue = equals < 0;
            return word;
        }
    for (const char *option : QtFlagOptions)
        if (equals < 0 && name == QLatin1StringView(option)) {
            takesValue = false;
            return word;
        }
    return {};
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    CommandLine result;
    // Qt's options go to the application object; the rest are the program's.
    QStringList own;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        bool takesValue = false;
        // The program's name stays first because the parser skips the first entry. From "--" on
        // everything is copied, "--" included, so the parser takes "-- -style" as a file named
        // "-style".
        if (i == 0 || argument == u"--") {
            own.append(arguments.mid(i, argument == u"--" ? -1 : 1));
            if (argument == u"--")
                break;
            continue;
        }
        const QString word = qtOptionOf(argument, takesValue);
        if (word.isEmpty()) {
            own.append(argument);
            continue;
        }
        // One dash or two, the option is passed on with one: "--style=fusion" becomes
        // "-style=fusion".
        result.qtArguments.append(u'-' + word);
        if (takesValue) {
            if (i + 1 >= arguments.size()) {
                result.action = CommandLine::Action::Error;
                result.problem = QStringLiteral("Missing value after '%1'.").arg(argument);
                return result;
            }
            // The next argument is taken as the value whatever it looks like, and the increment
            // keeps the loop from reading it again as an option or a file.
            result.qtArguments.append(arguments[++i]);
        }
    }

    QCommandLineParser parser;
    // "-platfrom" is one unknown word, not eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("print this help"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("print the version"));
    parser.addOption(help);
    parser.addOption(version);

    // parse() reports an unknown option by returning false, where process() would print the
    // message and end the program itself; it also works before an application object exists.
    if (!parser.parse(own)) {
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
    // An empty file name in the result means that no file was given, so an explicit "" has to be
    // refused here or it would pass for a plain start.
    if (files.size() == 1 && files.front().isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.problem = QStringLiteral("the file name is empty");
        return result;
    }
    // The help and the version take no file, as anketer-cli's take none.
    if ((parser.isSet(help) || parser.isSet(version)) && !files.isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.problem =
            QStringLiteral("%1 takes no arguments")
                .arg(parser.isSet(help) ? QStringLiteral("--help") : QStringLiteral("--version"));
        return result;
    }
    // Help wins when both options are given. With neither, the action keeps its default, Run, and
    // the file stays empty unless one was named.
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
        "Qt's own options are taken too: -platform NAME, -style NAME, -reverse...\n"
        "\n"
        "Exit status: 0 when the window was closed or the help or version was\n"
        "printed; 1 when there is no display to show the window on; 2 for a wrong\n"
        "command line. See also anketer-cli(1).\n");
}

QString versionText()
{
    // The version is joined to its neighbours as adjacent string literals, so ANKETER_VERSION must
    // be a macro that expands to a quoted literal.
    return QStringLiteral("anketer (Anketer) " ANKETER_VERSION "\n") +
           QString::fromUtf8(LicenceNotice);
}

} // namespace anketer
