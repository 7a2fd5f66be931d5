#pragma once
// The commands of anketer-cli, one table from which the dispatch, the usage
// and the help are made. A command gets exactly its arguments, writes its
// result to the output it is given and reports a failure by throwing the error whose
// message the program's error box would show. It returns the exit status of
// a run that worked: 0, or 1 from a command whose answer is "found something"
// (lint).

#include <QString>
#include <QStringList>
#include <QStringView>

#include <exception>
#include <span>
#include <utility>

namespace anketer {

class Output;

struct Command {
    const char *name;
    const char *arguments; // as usage shows them, e.g. "JSON OUT"
    int argumentCount;
    const char *summary;
    int (*run)(const QStringList &arguments, Output &out, Output &err);
    // How many arguments it takes beyond argumentCount (options, further
    // texts); -1 for any number.
    int extraArguments = 0;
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
