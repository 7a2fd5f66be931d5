// anketer-cli: shows, checks, builds and exports questionnaire files with the
// same store and model as the program, without a window. See cli/run.h.

#include "cli/run.h"
#include "store/console.h"

#include <QFile>
#include <QStringList>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    return anketer::runCommandLine(arguments, anketer::standardOutput(), anketer::standardError());
}
