// anketer-cli: shows, checks, builds and exports questionnaire files with the
// same store and model as the program, without a window. See cli/run.h.

#include "cli/run.h"
#include "model/file_name.h"
#include "store/console.h"

#include <QStringList>

#include <csignal>

int main(int argc, char **argv)
{
    // A file size limit then fails the write that passes it (a save reports
    // "Stream write error" and the old file stays) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(anketer::fileNameFromNative(argv[i]));
    return anketer::runCommandLine(arguments, anketer::standardOutput(), anketer::standardError());
}
