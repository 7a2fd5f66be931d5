#pragma once
// What the program's command line asks for: the window, with or without a
// questionnaire to open, or only the help or the version on standard output.
// It is read before any window exists, so --help and --version need no display.

#include <QString>
#include <QStringList>

namespace anketer {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString file;    // Run: the questionnaire to open at start, or empty
    QString problem; // Error: what is wrong, for standard error
    // Run: Qt's own options ("-platform offscreen", "-style fusion", "-reverse"),
    // each with its value, in their order, for the application object.
    QStringList qtArguments;
};

// arguments as main receives them, the program's name first. Qt's own
// options, with one dash or two, go to qtArguments wherever they stand
// before "--"; after it every argument is a file name.
CommandLine readCommandLine(const QStringList &arguments);

QString helpText();
QString versionText();

} // namespace anketer
