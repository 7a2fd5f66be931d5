// The printable copy of questionnaires with 10^3 to 10^6 list rows, in the
// friends' list alone (lists:1) or shared by the four lists (lists:4), as HTML
// and as PDF, its layout in pages alone, the print preview's first page and
// printing. Each figure is also given against a floor measured in the same
// run, so that it holds from machine to machine:
// - ExportHtml, ExportPdf, ExportPages (the HTML's rows made as the writer
//   reaches them, the PDF's made first, as anketer-cli exports):
//   x_document, the time against building the copy's document with every
//   row's texts made, for the same rows;
// - PreviewFirstPage: x_1000, the time to lay out and paint the first page
//   against the same at 10^3 rows (the preview shows page 1 in about the same
//   time at any size); PreviewFirstPageWithDocument adds building the document
//   (rows on demand), which the preview does first;
// - Print: the pages painted one after another on a PDF writer as printing
//   does, the copy laid out first for the footers' page count: first_page_s
//   (the time until the first page is painted), x_first_page (that against
//   the whole) and x_1000 (the first page against the same at 10^3 rows).

#include "bench/bench_files.h"
#include "export/export_document.h"
#include "export/export_html.h"
#include "export/export_pdf.h"
#include "export/paginator.h"
#include "model/questionnaire.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>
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

QByteArray benchFile(benchmark::State &state)
{
    return state.range(1) == 4 ? bench::questionnaireWithRowsInFourLists(state.range(0))
                               : bench::questionnaireWithRows(state.range(0));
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
    questionnaire.openBytes(benchFile(state));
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
    // The floor: the same at 10^3 rows in as many lists, measured in this run.
    static std::map<std::pair<bool, qint64>, double> floors;
    const auto key = std::pair(WithDocument, state.range(1));
    if (!floors.count(key)) {
        Questionnaire small;
        small.openBytes(state.range(1) == 4 ? bench::questionnaireWithRowsInFourLists(1000)
                                            : bench::questionnaireWithRows(1000));
        const ExportDocument document = exportDocument(small);
        floors[key] = medianSeconds(5, [&] {
            if (WithDocument)
                firstPage(exportDocument(small, {.rowsOnDemand = true}));
            else
                firstPage(document);
        });
    }
    Questionnaire questionnaire;
    questionnaire.openBytes(benchFile(state));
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
    state.counters["x_1000"] = total / double(state.iterations()) / floors[key];
}

// Printing: the copy laid out for the count, then painted page by page.
// Returns the seconds to the first page and to the end.
std::pair<double, double> print(const ExportDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(a4());
    pdf.setResolution(300);
    const auto start = Clock::now();
    double first = 0;
    const Paginator pages(document, printableUnits(pdf.pageLayout()));
    paintExport(pages, pdf, [&](int done, int) {
        if (done == 1)
            first = std::chrono::duration<double>(Clock::now() - start).count();
        return true;
    });
    return {first, std::chrono::duration<double>(Clock::now() - start).count()};
}

void printPages(benchmark::State &state)
{
    static std::map<qint64, double> floors;
    if (!floors.count(state.range(1))) {
        Questionnaire small;
        small.openBytes(state.range(1) == 4 ? bench::questionnaireWithRowsInFourLists(1000)
                                            : bench::questionnaireWithRows(1000));
        const ExportDocument document = exportDocument(small);
        std::vector<double> firsts;
        for (int run = 0; run < 5; ++run)
            firsts.push_back(print(document).first);
        std::sort(firsts.begin(), firsts.end());
        floors[state.range(1)] = firsts[firsts.size() / 2];
    }
    Questionnaire questionnaire;
    questionnaire.openBytes(benchFile(state));
    const ExportDocument document = exportDocument(questionnaire);
    double first = 0, total = 0;
    for (auto _ : state) {
        const auto [toFirst, toEnd] = print(document);
        first += toFirst;
        total += toEnd;
    }
    const double runs = double(state.iterations());
    state.counters["first_page_s"] = first / runs;
    state.counters["x_first_page"] = first / total;
    state.counters["x_1000"] = first / runs / floors[state.range(1)];
}

// Rows, and the lists that share them.
void sizes(benchmark::internal::Benchmark *b)
{
    b->ArgsProduct({{1000, 10000, 100000, 1000000}, {1, 4}})
        ->ArgNames({"rows", "lists"})
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(exportRows<exportHtml, true>)->Name("ExportHtml")->Apply(sizes);
BENCHMARK(exportRows<exportPdf, false>)->Name("ExportPdf")->Apply(sizes)->Iterations(1);
BENCHMARK(exportRows<paginate, false>)->Name("ExportPages")->Apply(sizes)->Iterations(1);
BENCHMARK(previewFirstPage<false>)->Name("PreviewFirstPage")->Apply(sizes);
BENCHMARK(previewFirstPage<true>)
    ->Name("PreviewFirstPageWithDocument")
    ->Apply(sizes)
    ->Iterations(1);
BENCHMARK(printPages)->Name("Print")->Apply(sizes)->Iterations(1);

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
