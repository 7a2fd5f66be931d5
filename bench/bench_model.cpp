// Headless load and save through the questionnaire model, for a typical
// questionnaire and for files whose friends list holds 10^3 to 10^6 rows.
// Reports records and bytes per second; time per record should stay flat.

#include "bench_files.h"
#include "questionnaire.h"

#include <benchmark/benchmark.h>

#include <QHash>

namespace {

using namespace anketer;

const QByteArray &fileWithRows(qsizetype rows)
{
    static QHash<qsizetype, QByteArray> files;
    auto it = files.find(rows);
    if (it == files.end())
        it = files.insert(rows, rows < 0 ? bench::typicalQuestionnaire()
                                         : bench::questionnaireWithRows(rows));
    return *it;
}

void report(benchmark::State &state, const QByteArray &bytes, qint64 records)
{
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
    state.counters["records/s"] =
        benchmark::Counter(double(records), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns/record"] = benchmark::Counter(
        double(records), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = double(bytes.size());
}

void BM_Open(benchmark::State &state)
{
    const QByteArray &bytes = fileWithRows(state.range(0));
    Questionnaire q;
    qint64 records = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(records = q.openBytes(bytes));
    report(state, bytes, records);
}

void BM_Save(benchmark::State &state)
{
    const QByteArray &bytes = fileWithRows(state.range(0));
    Questionnaire q;
    const qint64 records = q.openBytes(bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(q.saveBytes());
    report(state, bytes, records);
}

// -1 stands for the typical questionnaire.
void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(-1)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Open)->Apply(sizes);
BENCHMARK(BM_Save)->Apply(sizes);

} // namespace
