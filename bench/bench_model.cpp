// Headless load and save, for a typical questionnaire and for files whose
// friends list holds 10^3 to 10^6 rows: through the questionnaire model (Open
// and Save as the program runs them) and through the component store alone,
// with a minimal owner. Reports records and bytes per second; the time per
// record should stay flat as the files grow.

#include "bench/bare_owner.h"
#include "bench/bench_files.h"
#include "store/component_store.h"
#include "model/questionnaire.h"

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
    // Shown as seconds per record with a unit prefix, e.g. "60.1ns".
    state.counters["per_record"] =
        benchmark::Counter(double(records), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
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

// The all-or-nothing check that Open runs before it changes anything.
void BM_StoreCheck(benchmark::State &state)
{
    const QByteArray &bytes = fileWithRows(state.range(0));
    bench::BareOwner owner;
    qint64 records = 0;
    for (auto _ : state) {
        MemoryInStream in(bytes);
        benchmark::DoNotOptimize(records = CheckComponents(owner, DocumentTag, in));
    }
    report(state, bytes, records);
}

void BM_StoreLoad(benchmark::State &state)
{
    const QByteArray &bytes = fileWithRows(state.range(0));
    bench::BareOwner owner;
    for (auto _ : state) {
        ClearComponents(owner, DocumentTag);
        MemoryInStream in(bytes);
        LoadComponents(owner, DocumentTag, in);
    }
    MemoryInStream count(bytes);
    report(state, bytes, CheckComponents(owner, DocumentTag, count));
}

void BM_StoreSave(benchmark::State &state)
{
    const QByteArray &bytes = fileWithRows(state.range(0));
    bench::BareOwner owner;
    MemoryInStream in(bytes);
    LoadComponents(owner, DocumentTag, in);
    for (auto _ : state) {
        MemoryOutStream out;
        SaveComponents(owner, DocumentTag, out);
        benchmark::DoNotOptimize(out.bytes().size());
    }
    MemoryInStream count(bytes);
    report(state, bytes, CheckComponents(owner, DocumentTag, count));
}

// One row of 10^4 to 10^6 sub-items: Open and Save take time linear in the
// row's length, so the time per sub-item stays flat.
const QByteArray &fileWithSubItems(qsizetype subItems)
{
    static QHash<qsizetype, QByteArray> files;
    auto it = files.find(subItems);
    if (it == files.end())
        it = files.insert(subItems, bench::questionnaireWithSubItems(subItems));
    return *it;
}

void reportSubItems(benchmark::State &state)
{
    state.counters["per_sub_item"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_OpenLongRow(benchmark::State &state)
{
    const QByteArray &bytes = fileWithSubItems(state.range(0));
    Questionnaire q;
    for (auto _ : state)
        benchmark::DoNotOptimize(q.openBytes(bytes));
    reportSubItems(state);
}

void BM_SaveLongRow(benchmark::State &state)
{
    Questionnaire q;
    q.openBytes(fileWithSubItems(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(q.saveBytes());
    reportSubItems(state);
}

void subItems(benchmark::internal::Benchmark *b)
{
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_OpenLongRow)->Apply(subItems);
BENCHMARK(BM_SaveLongRow)->Apply(subItems);

// -1 stands for the typical questionnaire.
void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(-1)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Open)->Apply(sizes);
BENCHMARK(BM_Save)->Apply(sizes);
BENCHMARK(BM_StoreCheck)->Apply(sizes);
BENCHMARK(BM_StoreLoad)->Apply(sizes);
BENCHMARK(BM_StoreSave)->Apply(sizes);

} // namespace
