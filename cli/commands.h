#pragma once
// The commands of anketer-cli, one table from which the dispatch, the usage
// and the help are made. A command gets exactly its operands and the options
// it knows, writes its result to the output it is given and reports a failure
// by throwing the error whose message the program's error box would show. It
// returns the exit status of a run that worked: 0, or 1 from a command whose
// answer is "found something" (lint).

#include <QString>
#include <QStringList>
#include <QStringView>

#include <exception>
#include <span>
#include <utility>

namespace anketer {

class Output;

// An option of a command, e.g. "--no-latin", and what it does.
struct CommandOption {
    const char *name;
    const char *summary;
};

struct Command {
    const char *name;
    const char *arguments; // as usage shows them, e.g. "JSON OUT"
    int argumentCount;
    const char *summary;
    // The operands, then the options given (each one of those below).
    int (*run)(const QStringList &operands, const QStringList &options, Output &out, Output &err);
    // How many operands it takes beyond argumentCount; -1 for any number.
    int extraArguments = 0;
    // The options it takes besides --help.
    std::span<const CommandOption> options = {};
    // Its operands are texts, which may be empty, rather than file names.
    bool takesTexts = false;
};

// Thrown by a command whose arguments are of the right number but of a wrong
// form; reported as a wrong command line, before any file is touched.
class UsageError : public std::exception {
public:
    explicit UsageError(QString problem) : m_problem(std::move(problem)) {}
    const QString &problem() const noexcept { return m_problem; }
    const char *what() const noexcept override { return "wrong command line"; }

private:
    QString m_problem;
};

std::span<const Command> commands();
const Command *findCommand(QStringView name); // nullptr for none

} // namespace anketer
