// The printable copy of questionnaires with 10^3 to 10^5 list rows, as HTML
// and as PDF: the time per row should stay flat as the rows grow.

#include "bench/bench_files.h"
#include "export/export_document.h"
#include "export/export_html.h"
#include "export/export_pdf.h"
#include "model/questionnaire.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace anketer;

template <QByteArray (*Write)(const ExportDocument &)> void exportRows(benchmark::State &state)
{
    Questionnaire questionnaire;
    questionnaire.openBytes(bench::questionnaireWithRows(state.range(0)));
    for (auto _ : state) {
        const QByteArray bytes = Write(exportDocument(questionnaire));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["per_row"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

BENCHMARK(exportRows<exportHtml>)
    ->Name("ExportHtml")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(exportRows<exportPdf>)
    ->Name("ExportPdf")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
