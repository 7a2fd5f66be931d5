// Runs one headless command a fixed number of times, so that a profiler sees
// the same work on every run and a process's peak memory can be measured:
//
//   model_driver open|save|check FILE|ROWS [TIMES]
//
// open reads FILE (or makes a file of ROWS friends, -1 for the typical
// questionnaire) and opens it TIMES times; save opens it once and saves it
// TIMES times; check runs only the all-or-nothing check of Open.

#include "bench_files.h"
#include "component_store.h"
#include "document_file.h"
#include "errors.h"
#include "questionnaire.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace anketer;

QByteArray fileOf(const char *argument)
{
    char *end = nullptr;
    const long long rows = std::strtoll(argument, &end, 10);
    if (end != argument && *end == '\0')
        return rows < 0 ? bench::typicalQuestionnaire() : bench::questionnaireWithRows(rows);
    return readQuestionnaireFile(QString::fromLocal8Bit(argument));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        std::fputs("usage: model_driver open|save|check FILE|ROWS [TIMES]\n", stderr);
        return 2;
    }
    const char *command = argv[1];
    const int times = argc == 4 ? std::atoi(argv[3]) : 1;
    try {
        const QByteArray bytes = fileOf(argv[2]);
        anketer::Questionnaire q;
        qint64 done = 0;
        if (std::strcmp(command, "open") == 0) {
            for (int i = 0; i < times; ++i)
                done += q.openBytes(bytes);
        } else if (std::strcmp(command, "save") == 0) {
            q.openBytes(bytes);
            for (int i = 0; i < times; ++i)
                done += q.saveBytes().size();
        } else if (std::strcmp(command, "check") == 0) {
            for (int i = 0; i < times; ++i) {
                anketer::MemoryInStream in(bytes);
                done += anketer::CheckComponents(q, anketer::DocumentTag, in);
            }
        } else {
            std::fputs("model_driver: unknown command\n", stderr);
            return 2;
        }
        std::printf("%lld\n", static_cast<long long>(done));
    } catch (const anketer::Exception &error) {
        std::fprintf(stderr, "model_driver: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
