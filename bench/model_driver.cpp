// Runs one headless command a fixed number of times, so that a profiler sees
// the same work on every run and a process's peak memory can be measured:
//
//   model_driver open|save|check FILE|ROWS [TIMES]
//
// open reads FILE (or makes a file of ROWS friends, -1 for the typical
// questionnaire) and opens it TIMES times; save opens it once and saves it
// TIMES times; check runs only the all-or-nothing check of Open. Prints the
// records (open, check) or bytes (save) handled in all.

#include "bench/bench_files.h"
#include "store/component_store.h"
#include "model/document_file.h"
#include "store/errors.h"
#include "model/questionnaire.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace anketer {
namespace {

QByteArray fileOf(const char *argument)
{
    char *end = nullptr;
    const long long rows = std::strtoll(argument, &end, 10);
    if (end != argument && *end == '\0')
        return rows < 0 ? bench::typicalQuestionnaire() : bench::questionnaireWithRows(rows);
    return readQuestionnaireFile(QString::fromLocal8Bit(argument));
}

// -1 for an unknown command.
qint64 run(const char *command, const QByteArray &bytes, int times)
{
    Questionnaire q;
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
            MemoryInStream in(bytes);
            done += CheckComponents(q, DocumentTag, in);
        }
    } else {
        return -1;
    }
    return done;
}

} // namespace
} // namespace anketer

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        std::fputs("usage: model_driver open|save|check FILE|ROWS [TIMES]\n", stderr);
        return 2;
    }
    try {
        const qint64 done =
            anketer::run(argv[1], anketer::fileOf(argv[2]), argc == 4 ? std::atoi(argv[3]) : 1);
        if (done < 0) {
            std::fputs("model_driver: unknown command\n", stderr);
            return 2;
        }
        std::printf("%lld\n", static_cast<long long>(done));
    } catch (const anketer::Exception &error) {
        std::fprintf(stderr, "model_driver: %s\n", error.what());
        return 1;
    }
    return 0;
}
