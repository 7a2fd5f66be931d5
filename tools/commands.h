#pragma once
// The commands of anketer-cli, one table from which the dispatch, the usage
// and the help are made. A command gets exactly its arguments, writes its
// result to standard output and reports a failure by throwing the error whose
// message the program's error box would show.

#include <QStringList>
#include <QStringView>

#include <span>

namespace anketer {

struct Command {
    const char *name;
    const char *arguments; // as usage shows them, e.g. "JSON OUT"
    int argumentCount;
    const char *summary;
    void (*run)(const QStringList &arguments);
};

std::span<const Command> commands();
const Command *findCommand(QStringView name); // nullptr for none

} // namespace anketer
