// Whole processes, each run in turn with the minimal Qt program it is measured
// against, so that both see the same moment of a noisy machine:
// `anketer-cli check` against a Qt Core program that only reads the file, and
// the program's start-up to a painted main window against a Qt Widgets program
// with one window, with an empty state folder and with a working day's. Reports wall time, the
// median ratio to the yardstick and peak memory; the headless Open's peak memory is set against the
// file's size and the Qt Core program's own baseline; `anketer-cli show` and `export` (HTML and
// PDF) of 10^3 to 10^6 rows, in one list or four, have their peak memory set against the file's
// size over what `anketer-cli check` of the same file takes, run in turn with them.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

struct RunResult {
    double seconds = 0;
    long peakKilobytes = 0;
    int status = -1;
};

RunResult run(std::vector<std::string> arguments)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        rusage usage{};
        wait4(pid, &result.status, 0, &usage);
        result.peakKilobytes = usage.ru_maxrss;
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A questionnaire file with rows friends; -1 for the typical questionnaire.
std::string benchFile(qint64 rows)
{
    static QHash<qint64, std::string> files;
    auto it = files.find(rows);
    if (it == files.end()) {
        const std::string path =
            QDir(scratch().path()).filePath(QStringLiteral("rows-%1.sha").arg(rows)).toStdString();
        run({MAKE_BENCH_FILE, std::to_string(rows), path});
        it = files.insert(rows, path);
    }
    return *it;
}

// A questionnaire file whose four lists share rows rows.
std::string fourListFile(qint64 rows)
{
    static QHash<qint64, std::string> files;
    auto it = files.find(rows);
    if (it == files.end()) {
        const std::string path = QDir(scratch().path())
                                     .filePath(QStringLiteral("four-lists-%1.sha").arg(rows))
                                     .toStdString();
        run({MAKE_BENCH_FILE, "--four-lists", std::to_string(rows), path});
        it = files.insert(rows, path);
    }
    return *it;
}

// A questionnaire file whose friends list holds one row of subItems sub-items.
std::string longRowFile(qint64 subItems)
{
    static QHash<qint64, std::string> files;
    auto it = files.find(subItems);
    if (it == files.end()) {
        const std::string path = QDir(scratch().path())
                                     .filePath(QStringLiteral("sub-items-%1.sha").arg(subItems))
                                     .toStdString();
        run({MAKE_BENCH_FILE, "--sub-items", std::to_string(subItems), path});
        it = files.insert(subItems, path);
    }
    return *it;
}

double kilobytesOf(const std::string &path)
{
    return double(QFileInfo(QString::fromStdString(path)).size()) / 1024;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration runs the yardstick, then the subject; the subject's time is
// the iteration's time.
void measureAgainst(benchmark::State &state, const std::vector<std::string> &subject,
                    const std::vector<std::string> &yardstick)
{
    std::vector<double> ratios;
    std::vector<double> yardstickSeconds;
    long peak = 0;
    long yardstickPeak = 0;
    for (auto _ : state) {
        const RunResult base = run(yardstick);
        const RunResult result = run(subject);
        if (base.status != 0 || result.status != 0) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(result.seconds);
        ratios.push_back(result.seconds / base.seconds);
        yardstickSeconds.push_back(base.seconds);
        peak = std::max(peak, result.peakKilobytes);
        yardstickPeak = std::max(yardstickPeak, base.peakKilobytes);
    }
    state.counters["x_yardstick"] = median(ratios);
    state.counters["yardstick_ms"] = median(yardstickSeconds) * 1000;
    state.counters["peak_KiB"] = double(peak);
    state.counters["yardstick_peak_KiB"] = double(yardstickPeak);
}

void BM_CliCheck(benchmark::State &state)
{
    const std::string file = benchFile(state.range(0));
    measureAgainst(state, {ANKETER_CLI, "check", file}, {YARDSTICK_READ, file});
}

// `anketer-cli show` of one row of 10^4 to 10^6 sub-items: the time per
// sub-item stays flat when the row's cells are reached directly.
void BM_CliShowLongRow(benchmark::State &state)
{
    const std::string file = longRowFile(state.range(0));
    measureAgainst(state, {ANKETER_CLI, "show", file}, {YARDSTICK_READ, file});
    state.counters["per_sub_item"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// A state folder of its own for the start-up: empty, or as a working day
// leaves it (3 drafts, 20 versions) when range(0) is 1.
std::string startUpStateFolder(bool workingDay)
{
    const QString folder = QDir(scratch().path())
                               .filePath(workingDay ? QStringLiteral("state-working-day")
                                                    : QStringLiteral("state-empty"));
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        if (workingDay)
            run({MAKE_BENCH_FILE, "--state-folder", "3", "20",
                 QDir(folder).filePath(QStringLiteral("anketer")).toStdString()});
    }
    return folder.toStdString();
}

void BM_AppStartUp(benchmark::State &state)
{
    if (std::string(ANKETER_APP).empty()) {
        state.SkipWithError("the program was not built");
        return;
    }
    // Both programs see the folder; only the program reads it.
    setenv("XDG_STATE_HOME", startUpStateFolder(state.range(0) == 1).c_str(), 1);
    measureAgainst(state, {ANKETER_APP}, {YARDSTICK_WINDOW});
    unsetenv("XDG_STATE_HOME");
}

// The program's start-up to its first painted window with a file given
// (the typical questionnaire, or one of 10^6 friends): the file opens once
// the window is on the screen, so the first frame comes as soon as with no
// file; compare x_yardstick with BM_AppStartUp's.
void BM_AppStartUpWithFile(benchmark::State &state)
{
    if (std::string(ANKETER_APP).empty()) {
        state.SkipWithError("the program was not built");
        return;
    }
    setenv("XDG_STATE_HOME", startUpStateFolder(false).c_str(), 1);
    measureAgainst(state, {ANKETER_APP, benchFile(state.range(0))}, {YARDSTICK_WINDOW});
    unsetenv("XDG_STATE_HOME");
}

// Peak memory of a process that reads the file and opens it headless, set
// against twice the file's size plus the peak of the Qt Core yardstick on the
// typical questionnaire (what a Qt Core process takes before any data).
void BM_HeadlessOpenMemory(benchmark::State &state)
{
    const std::string file = benchFile(state.range(0));
    const std::string typical = benchFile(-1);
    long peak = 0;
    long baseline = 0;
    for (auto _ : state) {
        const RunResult base = run({YARDSTICK_READ, typical});
        const RunResult result = run({MODEL_DRIVER, "open", file});
        if (base.status != 0 || result.status != 0) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(result.seconds);
        peak = std::max(peak, result.peakKilobytes);
        baseline = std::max(baseline, base.peakKilobytes);
    }
    const double fileKilobytes = kilobytesOf(file);
    state.counters["peak_KiB"] = double(peak);
    state.counters["file_KiB"] = fileKilobytes;
    state.counters["baseline_KiB"] = double(baseline);
    // At most 1 meets the target of twice the file plus the baseline.
    state.counters["x_limit"] = double(peak) / (2 * fileKilobytes + double(baseline));
}

// Peak memory of `anketer-cli show` or `export` of range(0) rows in range(1)
// lists, and of `anketer-cli check` of the same file before it: x_file is
// the peak over check's peak in file sizes (2 at most is the target).
enum class Command { Show, ExportHtml, ExportPdf };
template <Command Which> void cliPeakMemory(benchmark::State &state)
{
    const std::string file =
        state.range(1) == 4 ? fourListFile(state.range(0)) : benchFile(state.range(0));
    const std::string out = QDir(scratch().path())
                                .filePath(Which == Command::ExportPdf ? QStringLiteral("copy.pdf")
                                                                      : QStringLiteral("copy.html"))
                                .toStdString();
    std::vector<std::string> subject = {ANKETER_CLI, "show", file};
    if (Which != Command::Show)
        subject = {ANKETER_CLI, "export", file, out};
    long peak = 0, checkPeak = 0;
    for (auto _ : state) {
        const RunResult base = run({ANKETER_CLI, "check", file});
        const RunResult result = run(subject);
        if (base.status != 0 || result.status != 0) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(result.seconds);
        peak = std::max(peak, result.peakKilobytes);
        checkPeak = std::max(checkPeak, base.peakKilobytes);
    }
    const double fileKilobytes = kilobytesOf(file);
    state.counters["peak_KiB"] = double(peak);
    state.counters["check_peak_KiB"] = double(checkPeak);
    state.counters["file_KiB"] = fileKilobytes;
    state.counters["x_file"] = double(peak - checkPeak) / fileKilobytes;
}

void listSizes(benchmark::internal::Benchmark *b)
{
    b->ArgsProduct({{1000, 10000, 100000, 1000000}, {1, 4}})
        ->ArgNames({"rows", "lists"})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void rows(benchmark::internal::Benchmark *b)
{
    b->Arg(-1)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CliCheck)->Apply(rows);
BENCHMARK(BM_CliShowLongRow)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppStartUp)
    ->ArgName("working_day")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppStartUpWithFile)
    ->Arg(-1)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessOpenMemory)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(cliPeakMemory<Command::Show>)->Name("CliShowMemory")->Apply(listSizes);
BENCHMARK(cliPeakMemory<Command::ExportHtml>)->Name("CliExportHtmlMemory")->Apply(listSizes);
BENCHMARK(cliPeakMemory<Command::ExportPdf>)->Name("CliExportPdfMemory")->Apply(listSizes);

} // namespace

int main(int argc, char **argv)
{
    // Both start-up programs quit as soon as their window has been painted.
    setenv("ANKETER_QUIT_WHEN_SHOWN", "1", 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
