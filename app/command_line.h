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
};

// arguments as main receives them, the program's name first.
CommandLine readCommandLine(const QStringList &arguments);

QString helpText();
QString versionText();

} // namespace anketer
