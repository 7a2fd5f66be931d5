// The printable copy of questionnaires with 10^3 to 10^5 list rows, as HTML
// and as PDF, its layout in pages alone, and the print preview's first page.
// Each figure is also given against a floor measured in the same run, so that
// it holds from machine to machine:
// - ExportHtml, ExportPdf, ExportPages (the HTML's rows made as the writer
//   reaches them, the PDF's made first, as anketer-cli exports):
//   x_document, the time against building the copy's document with every
//   row's texts made, for the same rows;
// - PreviewFirstPage: x_1000, the time to lay out and paint the first page
//   against the same at 10^3 rows (the preview shows page 1 in about the same
//   time at any size); PreviewFirstPageWithDocument adds building the document
//   (rows on demand), which the preview does first.

#include "bench/bench_files.h"
#include "export/export_document.h"
#include "export/export_html.h"
#include "export/export_pdf.h"
#include "export/paginator.h"
#include "model/questionnaire.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

namespace {

using namespace anketer;
using Clock = std::chrono::steady_clock;

template <typename Work> double medianSeconds(int runs, Work work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 12),
                       QPageLayout::Millimeter);
}

QByteArray paginate(const ExportDocument &document)
{
    const Paginator pages(document, printableUnits(a4()));
    return QByteArray::number(pages.pageCount());
}

// The first page as the preview shows it: laid out as far as it goes and
// painted at a screen's size.
void firstPage(const ExportDocument &document)
{
    const Paginator pages(document, printableUnits(a4()));
    QImage image(794, 1123, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const qreal scale = image.width() / pages.printable().width();
    painter.scale(scale, scale);
    pages.paint(painter, 0);
}

template <QByteArray (*Write)(const ExportDocument &), bool OnDemand>
void exportRows(benchmark::State &state)
{
    Questionnaire questionnaire;
    questionnaire.openBytes(bench::questionnaireWithRows(state.range(0)));
    const double floor = medianSeconds(3, [&] {
        const ExportDocument document = exportDocument(questionnaire);
        benchmark::DoNotOptimize(document.pages.size());
    });
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const QByteArray bytes = Write(exportDocument(questionnaire, {.rowsOnDemand = OnDemand}));
        benchmark::DoNotOptimize(bytes.data());
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["per_row"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    state.counters["x_document"] = total / double(state.iterations()) / floor;
}

template <bool WithDocument> void previewFirstPage(benchmark::State &state)
{
    // The floor: the same at 10^3 rows, measured in this run.
    static std::map<bool, double> floors;
    if (!floors.count(WithDocument)) {
        Questionnaire small;
        small.openBytes(bench::questionnaireWithRows(1000));
        const ExportDocument document = exportDocument(small);
        floors[WithDocument] = medianSeconds(5, [&] {
            if (WithDocument)
                firstPage(exportDocument(small, {.rowsOnDemand = true}));
            else
                firstPage(document);
        });
    }
    Questionnaire questionnaire;
    questionnaire.openBytes(bench::questionnaireWithRows(state.range(0)));
    const ExportDocument document = exportDocument(questionnaire);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (WithDocument)
            firstPage(exportDocument(questionnaire, {.rowsOnDemand = true}));
        else
            firstPage(document);
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["x_1000"] = total / double(state.iterations()) / floors[WithDocument];
}

BENCHMARK(exportRows<exportHtml, true>)
    ->Name("ExportHtml")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(exportRows<exportPdf, false>)
    ->Name("ExportPdf")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(exportRows<paginate, false>)
    ->Name("ExportPages")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(previewFirstPage<false>)
    ->Name("PreviewFirstPage")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(previewFirstPage<true>)
    ->Name("PreviewFirstPageWithDocument")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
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
