// The main window, shown on the headless platform: Open of a questionnaire
// with many friends until the event loop is idle, and selecting, adding and
// deleting a row of that list the way the user does it, each until idle.
// Times are wall-clock, as the user waits for them.

#include "bench/bench_files.h"
#include "gui/dialogs.h"
#include "gui/list_view.h"
#include "gui/main_window.h"
#include "gui/page_control.h"
#include "gui/print_preview_dialog.h"
#include "model/document_file.h"
#include "model/draft_keeper.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace anketer;
using Clock = std::chrono::steady_clock;

// Every question is answered Yes; a file dialog or an error box ends the run.
// The print preview runs preview when one is given.
class YesDialogs final : public Dialogs {
public:
    std::function<bool(PrintJob &, QWidget *)> preview;

    std::optional<QString> chooseFile(const FileDialog &, QWidget *) override { std::abort(); }
    bool askYesNo(const QString &, const QString &, QWidget *) override { return true; }
    void showError(const QString &text, const QString &, QWidget *) override
    {
        qFatal("error box: %s", qPrintable(text));
    }
    bool printPreview(PrintJob &job, QWidget *parent) override
    {
        return preview ? preview(job, parent) : false;
    }
};

// Runs the event loop until it has nothing more to do: posted events, layout
// requests and the paints that follow them.
void runUntilIdle()
{
    QCoreApplication::sendPostedEvents();
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
    }
}

// One window for every benchmark, shown and painted.
struct Window {
    YesDialogs dialogs;
    MainWindow window{dialogs};

    Window()
    {
        window.showCentred();
        runUntilIdle();
    }
    ReportListView &friends() const { return *window.component<ReportListView>("lvFriends"); }
    void showFriendsPage()
    {
        window.setActivePage(window.pages().indexOf(window.component<QWidget>("tsFriends")));
        runUntilIdle();
    }
};

// Made on first use and closed before the application object goes.
std::unique_ptr<Window> theWindow;

Window &window()
{
    if (!theWindow)
        theWindow = std::make_unique<Window>();
    return *theWindow;
}

const QString &fileWithRows(qsizetype rows)
{
    static QTemporaryDir folder;
    static QHash<qsizetype, QString> files;
    auto it = files.find(rows);
    if (it == files.end()) {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("rows-%1.sha").arg(rows));
        writeFileAtomically(path, rows < 0 ? bench::typicalQuestionnaire()
                                           : bench::questionnaireWithRows(rows));
        it = files.insert(rows, path);
    }
    return *it;
}

// Times action and the event loop's work that follows it.
template <typename Action> double timed(Action &&action)
{
    const auto start = Clock::now();
    action();
    runUntilIdle();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_WindowOpen(benchmark::State &state)
{
    const QString &path = fileWithRows(state.range(0));
    Window &w = window();
    for (auto _ : state)
        state.SetIterationTime(timed([&] { w.window.openFile(path); }));
    state.counters["rows"] = double(w.friends().model()->rowCount());
    state.counters["peak_KiB"] = double(peakKilobytes());
}

// The list operations run on a list of this many friends, on its page.
constexpr qsizetype FriendRows = 100'000;

void openForListWork(Window &w)
{
    w.window.openFile(fileWithRows(FriendRows));
    runUntilIdle();
    w.showFriendsPage();
}

void BM_WindowSelectRow(benchmark::State &state)
{
    Window &w = window();
    openForListWork(w);
    int row = int(FriendRows / 2);
    for (auto _ : state) {
        row = row == int(FriendRows / 2) ? row + 1 : int(FriendRows / 2);
        state.SetIterationTime(timed([&] { w.friends().selectRow(row); }));
    }
}

void BM_WindowAddRow(benchmark::State &state)
{
    Window &w = window();
    openForListWork(w);
    w.window.questionnaire().field("lbedFriendName").setText(QStringLiteral("Сидоров Иван"));
    auto *add = w.window.component<QAbstractButton>("bbFriendAdd");
    for (auto _ : state)
        state.SetIterationTime(timed([&] { add->click(); }));
    state.counters["rows"] = double(w.friends().model()->rowCount());
}

void BM_WindowDeleteRow(benchmark::State &state)
{
    Window &w = window();
    openForListWork(w);
    auto *remove = w.window.component<QAbstractButton>("bbFriendDelete");
    for (auto _ : state) {
        w.friends().selectRow(int(w.friends().model()->rowCount() / 2));
        runUntilIdle();
        state.SetIterationTime(timed([&] { remove->click(); }));
    }
    state.counters["rows"] = double(w.friends().model()->rowCount());
}

// The first showing of a page in a fresh window, once the window has been
// painted and the event loop has done what waits for idle time: the page
// change and its paint, as the user waits for them. Under a frame (16 ms) is
// the mark.
void BM_WindowFirstShowingOfPage(benchmark::State &state)
{
    const int page = int(state.range(0));
    for (auto _ : state) {
        YesDialogs dialogs;
        MainWindow fresh(dialogs);
        fresh.buildPagesInIdleTime();
        fresh.showCentred();
        runUntilIdle();
        state.SetIterationTime(timed([&] {
            fresh.setActivePage(page);
            fresh.repaint();
        }));
    }
}

// One turn of the event loop's idle-time building after the first paint:
// step 1 to 7 build pages 2 to 8, step 8 completes the window. Input waits for
// at most one step.
void BM_WindowIdleBuildingStep(benchmark::State &state)
{
    const int step = int(state.range(0));
    for (auto _ : state) {
        YesDialogs dialogs;
        MainWindow fresh(dialogs);
        fresh.showCentred();
        runUntilIdle();
        for (int before = 1; before < step; ++before)
            fresh.buildNextPage();
        const auto start = Clock::now();
        fresh.buildNextPage();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// A letter typed into a text field until idle, without (0) and with (1)
// drafts kept: a draft's timer starts on the first change and its writing
// falls into the keystrokes of the seconds that follow, as for a user.
void BM_WindowKeystroke(benchmark::State &state)
{
    QTemporaryDir stateFolder; // outlives the window, which holds a draft's lock
    YesDialogs dialogs;
    MainWindow fresh(dialogs);
    if (state.range(0) != 0)
        fresh.keepCopiesIn(stateFolder.path());
    fresh.showCentred();
    runUntilIdle();
    auto *surname = fresh.component<QLineEdit>("lbedSurname");
    surname->setFocus();
    int typed = 0;
    for (auto _ : state) {
        if (++typed % 30 == 0) {
            state.PauseTiming();
            surname->clear();
            state.ResumeTiming();
        }
        state.SetIterationTime(timed([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
            QApplication::sendEvent(surname, &press);
            QApplication::sendEvent(surname, &release);
        }));
    }
}

// Writing the draft of a questionnaire of 100 000 friends: the time it takes,
// and the share of the time it takes at the pace the keeper allows itself.
void BM_DraftOfManyRows(benchmark::State &state)
{
    Window &w = window();
    static QTemporaryDir stateFolder; // outlives the window, which holds a draft's lock
    w.window.keepCopiesIn(stateFolder.path());
    w.window.openFile(fileWithRows(FriendRows));
    runUntilIdle();
    int change = 0;
    for (auto _ : state) {
        w.window.questionnaire().field("lbedName").setText(QString::number(++change));
        const auto start = Clock::now();
        w.window.drafts().flush();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double ms = double(w.window.drafts().lastWriteMs());
    state.counters["share_percent"] = 100.0 * ms / std::max(1000.0, 20.0 * ms);
}

// Typing steadily, a key every 50 ms for three seconds, in a window that
// keeps drafts of a questionnaire of rows rows shared by four lists: the
// longest turn of the event loop meanwhile (the window answers no later), the
// drafts that fall due included. The time is that worst pause.
void BM_TypingPauseWithDrafts(benchmark::State &state)
{
    static std::map<qsizetype, QString> files;
    static QTemporaryDir folder;
    QString &file = files[state.range(0)];
    if (file.isEmpty()) {
        file = QDir(folder.path()).filePath(QStringLiteral("rows-%1.sha").arg(state.range(0)));
        writeFileAtomically(file, bench::questionnaireWithRowsInFourLists(state.range(0)));
    }
    double worstOfAll = 0;
    for (auto _ : state) {
        QTemporaryDir stateFolder; // outlives the window, which holds a draft's lock
        YesDialogs dialogs;
        MainWindow window(dialogs);
        window.keepCopiesIn(stateFolder.path());
        window.showCentred();
        window.openFile(file);
        runUntilIdle();
        auto *surname = window.component<QLineEdit>("lbedSurname");
        surname->setFocus();
        runUntilIdle();
        double worst = 0;
        const auto begin = Clock::now();
        auto due = begin;
        int typed = 0;
        while (Clock::now() - begin < std::chrono::seconds(3)) {
            const auto turn = Clock::now();
            if (turn >= due) {
                if (++typed % 30 == 0)
                    surname->clear();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier,
                                  QStringLiteral("а"));
                QApplication::sendEvent(surname, &press);
                QApplication::sendEvent(surname, &release);
                due += std::chrono::milliseconds(50);
            }
            QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
            worst = std::max(worst, std::chrono::duration<double>(Clock::now() - turn).count());
        }
        state.SetIterationTime(worst);
        worstOfAll = std::max(worstOfAll, worst);
        state.PauseTiming();
        window.drafts().flush();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstOfAll * 1000;
}

// The print preview as the user meets it: from Ctrl+P in a window holding a
// questionnaire of rows rows (in one list or shared by four) to the first
// frame of the dialog with its first page painted, and the longest turn of
// the event loop while the dialog lays out the rest of the copy (the window
// answers no sooner). x_1000 is the first frame's time over that of 1000
// rows in the same list count, measured first in the same run.
void BM_PreviewFirstFrame(benchmark::State &state)
{
    static std::map<std::pair<qsizetype, qsizetype>, QString> files;
    static QTemporaryDir folder;
    const auto fileOf = [](qsizetype rows, qsizetype lists) {
        QString &path = files[{rows, lists}];
        if (path.isEmpty()) {
            path =
                QDir(folder.path()).filePath(QStringLiteral("rows-%1-%2.sha").arg(rows).arg(lists));
            writeFileAtomically(path, lists == 4 ? bench::questionnaireWithRowsInFourLists(rows)
                                                 : bench::questionnaireWithRows(rows));
        }
        return path;
    };
    struct Run {
        double firstFrame = 0;
        double longestTurn = 0;
    };
    const auto previewOnce = [&](qsizetype rows, qsizetype lists) {
        YesDialogs dialogs;
        MainWindow window(dialogs);
        window.showCentred();
        window.openFile(fileOf(rows, lists));
        runUntilIdle();
        Run run;
        Clock::time_point start;
        dialogs.preview = [&](PrintJob &job, QWidget *parent) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
            PrintPreviewDialog dialog(job, printer, parent);
            dialog.show();
            while (!dialog.pagePainted(0))
                QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
            run.firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
            while (!dialog.pagesCounted()) {
                const auto turn = Clock::now();
                QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
                run.longestTurn = std::max(
                    run.longestTurn, std::chrono::duration<double>(Clock::now() - turn).count());
            }
            return false;
        };
        auto *print = window.findChild<QAction *>(QStringLiteral("miPrint"));
        start = Clock::now();
        print->trigger();
        return run;
    };
    static std::map<qsizetype, double> floors;
    const qsizetype lists = state.range(1);
    if (!floors.count(lists)) {
        std::vector<double> firsts;
        for (int i = 0; i < 5; ++i)
            firsts.push_back(previewOnce(1000, lists).firstFrame);
        std::sort(firsts.begin(), firsts.end());
        floors[lists] = firsts[firsts.size() / 2];
    }
    double longest = 0, first = 0;
    for (auto _ : state) {
        const Run run = previewOnce(state.range(0), lists);
        state.SetIterationTime(run.firstFrame);
        first += run.firstFrame;
        longest = std::max(longest, run.longestTurn);
    }
    state.counters["longest_turn_ms"] = longest * 1000;
    state.counters["x_1000"] = first / double(state.iterations()) / floors[lists];
}

BENCHMARK(BM_WindowKeystroke)
    ->Arg(0)
    ->Arg(1)
    ->MinTime(3.0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DraftOfManyRows)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingPauseWithDrafts)
    ->Arg(0)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowIdleBuildingStep)
    ->DenseRange(1, 8)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFirstShowingOfPage)
    ->DenseRange(1, 7)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOpen)
    ->Arg(-1)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFirstFrame)
    ->ArgsProduct({{1000, 100'000, 1'000'000}, {1, 4}})
    ->ArgNames({"rows", "lists"})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSelectRow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowAddRow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowDeleteRow)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    theWindow.reset();
    benchmark::Shutdown();
    return 0;
}
