// Whole processes, each beside the minimal Qt program it is measured against,
// in the same run: `anketer-cli check` against a Qt Core program that only
// reads the file, and the program's start-up to a shown main window against a
// Qt Widgets program with one window. Reports wall time and peak memory.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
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

void measure(benchmark::State &state, const std::vector<std::string> &arguments)
{
    long peak = 0;
    for (auto _ : state) {
        const RunResult result = run(arguments);
        if (result.status != 0) {
            state.SkipWithError("the process failed");
            return;
        }
        state.SetIterationTime(result.seconds);
        peak = std::max(peak, result.peakKilobytes);
    }
    state.counters["peak_KiB"] = double(peak);
}

void BM_CliCheck(benchmark::State &state)
{
    measure(state, {ANKETER_CLI, "check", benchFile(state.range(0))});
}

void BM_YardstickRead(benchmark::State &state)
{
    measure(state, {YARDSTICK_READ, benchFile(state.range(0))});
}

void BM_AppStartUp(benchmark::State &state)
{
    if (std::string(ANKETER_APP).empty()) {
        state.SkipWithError("the program was not built");
        return;
    }
    measure(state, {ANKETER_APP});
}

void BM_YardstickStartUp(benchmark::State &state)
{
    measure(state, {YARDSTICK_WINDOW});
}

void rows(benchmark::internal::Benchmark *b)
{
    b->Arg(-1)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CliCheck)->Apply(rows);
BENCHMARK(BM_YardstickRead)->Apply(rows);
BENCHMARK(BM_AppStartUp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YardstickStartUp)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Both start-up programs quit as soon as their window has been shown.
    setenv("ANKETER_QUIT_WHEN_SHOWN", "1", 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
