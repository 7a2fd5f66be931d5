#pragma once
// anketer-cli as a function: runs one command line, writes its results to out
// and its messages to err, and returns the exit status.
//
// Exit status: 0 success; 1 a failure, reported on err with the text of the
// program's error box and nothing more on out; 2 a wrong command line,
// reported with the usage.

#include <QStringList>

namespace anketer {

class Output;

int runCommandLine(const QStringList &arguments, Output &out, Output &err);

} // namespace anketer
