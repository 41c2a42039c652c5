// SPDX-License-Identifier: GPL-3.0-or-later
// Group "dialog": start-up to the first painted preview, an arrow-key move to the next file
// until its preview is painted, and the preview of the last page of a 1,000,000-card list
// (20,000 pages) against that of its first, each until painted.

#include "Figures.h"

#include "render/Fonts.h"
#include "settings/AppSettings.h"
#include "ui/MainDlg.h"

#include <QApplication>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace saegimteul;

// POSIX leaves this declaration to the program. BM_Startup passes it on so that the child runs
// with the same environment as the parent.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The child and its parent both read this clock, and their readings are subtracted from each
// other. That works because CLOCK_MONOTONIC has one starting point for the whole system on Linux.
// 12 s and 345,000,000 ns give 12345.0.
double MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The dialog, telling when its preview has been painted with a drawn page.
class CTimedDlg : public CMainDlg
{
public:
    CTimedDlg(AppSettings& settings, const fs::path& folder) : CMainDlg(settings, folder)
    {
        findChild<QWidget*>(QStringLiteral("preview"))->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The paint itself follows at once, before the event loop runs again.
        if (event->type() == QEvent::Paint && PreviewRenderCount() > 0)
            ++paints;
        return CMainDlg::eventFilter(watched, event);
    }
};

// Child mode: the program's own start-up, up to the first painted preview; prints when.
int RunStartupChild(int argc, char** argv, const fs::path& data)
{
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    AppSettings settings;
    settings.Load();
    CTimedDlg dialog(settings, data);
    dialog.show();
    // WaitForMoreEvents sleeps until an event arrives, so the wait does not spin and take
    // processor time from the work being timed.
    while (dialog.paints == 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A point in time, not a duration: the child does not know when it was spawned, so BM_Startup
    // subtracts its own start.
    std::printf("%.3f\n", MonotonicMs());
    return 0;
}

fs::path g_data;
fs::path g_self;
std::vector<double> g_startupMs;
std::vector<double> g_switchMs;

// Starts this same executable once per iteration and takes the time from just before the spawn to
// the child's printed paint time. The child's shutdown and the wait for it are thus left out of
// g_startupMs, though not out of the library's own timing.
void BM_Startup(benchmark::State& state)
{
    for (auto _ : state) {
        const fs::path out = fs::temp_directory_path() / ("saegimteul-startup-" + std::to_string(getpid()));
        // posix_spawn wants writable char pointers, so the arguments live in local strings that
        // outlast the call.
        std::string self = g_self.string(), mode = "--startup-child", data = g_data.string();
        char* argv[] = {self.data(), mode.data(), data.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 is the child's standard output; O_TRUNC matters because every iteration
        // uses the same file name.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const double start = MonotonicMs();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the dialog");
            break;
        }
        int status = 0;
        // The child's output is buffered until it exits, so the file is read only after this wait.
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        // Stays 0 when the file is missing or holds no number, which the check below turns into an
        // error.
        double painted = 0;
        if (FILE* f = std::fopen(out.c_str(), "r")) {
            if (std::fscanf(f, "%lf", &painted) != 1)
                painted = 0;
            std::fclose(f);
        }
        fs::remove(out);
        if (painted <= 0) {
            state.SkipWithError("the dialog did not paint its preview");
            break;
        }
        // A start at 5000.0 and a printed 5180.250 give 180.25 ms.
        g_startupMs.push_back(painted - start);
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Switch(benchmark::State& state)
{
    AppSettings settings;
    CTimedDlg dialog(settings, g_data);
    dialog.show();
    while (dialog.paints == 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("fileList"));
    int step = 0;
    for (auto _ : state) {
        const int renders = dialog.PreviewRenderCount();
        const int paints = dialog.paints;
        const double start = MonotonicMs();
        QTest::keyClick(files, (step++ % 2 == 0) ? Qt::Key_Down : Qt::Key_Up);
        while (dialog.PreviewRenderCount() == renders || dialog.paints == paints)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        g_switchMs.push_back(MonotonicMs() - start);
    }
}
BENCHMARK(BM_Switch)->Unit(benchmark::kMillisecond)->Iterations(40);

// A folder of its own beside g_data, so that the other two benchmarks do not meet the huge list.
fs::path g_hugeData;
std::vector<double> g_page1Ms;
std::vector<double> g_pageNMs;

// Writes a list of `cards` cards as the only file of `folder`.
void WriteList(const fs::path& folder, int32_t cards)
{
    static const char* const kCards[] = {"天 하늘 천", "地 땅 지", "玄 검을 현", "黃 누를 황",
                                         "宇 집 우",   "宙 집 주", "洪 넓을 홍", "荒 거칠 황",
                                         "日 날 일",   "月 달 월"};
    fs::create_directories(folder);
    std::ofstream out(folder / "huge.txt", std::ios::binary);
    out << "[data]\n";
    for (int32_t i = 0; i < cards; ++i)
        out << kCards[i % 10] << "\n";
}

// Shows `page` in the dialog's preview; the milliseconds until it is painted.
double ShowUntilPainted(CTimedDlg& dialog, int32_t page)
{
    // Noted before the page is asked for; a paint during that call would otherwise be missed and
    // the loop could wait on.
    const int paints = dialog.paints;
    const double start = MonotonicMs();
    dialog.ShowPreviewPage(page);
    while (dialog.paints == paints)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return MonotonicMs() - start;
}

// Page 1 and the last page in turn, so that both meet the same state of the machine.
void BM_PreviewPages(benchmark::State& state)
{
    AppSettings settings;
    settings.toPrint = 2;
    CTimedDlg dialog(settings, g_hugeData);
    dialog.show();
    while (dialog.paints == 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const int32_t last = dialog.WordList().PageCount() - 1;
    // Pages count from 0, so 1,000,000 cards at 50 a page end at 19,999. Any other number would
    // time a different page than the figure claims.
    if (last != 19999) {
        state.SkipWithError("the list did not load as 20,000 pages");
        return;
    }
    for (auto _ : state) {
        g_page1Ms.push_back(ShowUntilPainted(dialog, 0));
        g_pageNMs.push_back(ShowUntilPainted(dialog, last));
    }
}
BENCHMARK(BM_PreviewPages)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    // Comes before all set-up, so a child neither copies files nor runs benchmarks, and creates
    // the one QApplication its process may have.
    if (argc == 3 && std::string(argv[1]) == "--startup-child")
        return RunStartupChild(argc, argv, argv[2]);

    // Two copies of the bundled list, so that an arrow key always finds another file.
    g_self = fs::canonical("/proc/self/exe");
    g_data = fs::temp_directory_path() / ("saegimteul-dialog-" + std::to_string(getpid()));
    fs::create_directories(g_data);
    // Two levels up from the executable: /b/bench/prog looks in /b/Data.
    const fs::path bundled = g_self.parent_path().parent_path() / "Data";
    for (const auto& entry : fs::directory_iterator(bundled)) {
        fs::copy_file(entry.path(), g_data / ("a-" + entry.path().filename().string()));
        fs::copy_file(entry.path(), g_data / ("b-" + entry.path().filename().string()));
    }

    g_hugeData = g_data.string() + "-huge";
    WriteList(g_hugeData, 1000000);

    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    // The constructor runs all the benchmarks, so the vectors printed below are filled only after
    // this line.
    const CFigures figures(argc, argv);
    CFigures::Print("startup_median_ms", Median(g_startupMs), "ms");
    CFigures::Print("switch_median_ms", Median(g_switchMs), "ms");
    CFigures::Print("preview_page1_median_ms", Median(g_page1Ms), "ms");
    CFigures::Print("preview_pageN_median_ms", Median(g_pageNMs), "ms");
    // Near 1 when the last page is shown as fast as the first.
    CFigures::Print("preview_pageN_vs_page1", Median(g_pageNMs) / Median(g_page1Ms), "x");
    fs::remove_all(g_data);
    fs::remove_all(g_hugeData);
    return 0;
}
