// Group "render": a 600 dpi page against a memset of its size, and the preview's refresh.

#include "Figures.h"

#include "Fonts.h"
#include "PageCanvas.h"
#include "PageRenderer.h"
#include "PreviewConstants.h"
#include "WordList.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const double kScale600 = 600.0 / 25.4;
CWordList g_list;
const PageStyle g_style{2, u"궁서"};
std::vector<double> g_previewMs;

void MakeList(const fs::path& path)
{
    static const char* const kCards[] = {"天 하늘 천", "地 땅 지", "玄 검을 현", "黃 누를 황",
                                         "宇 집 우",   "宙 집 주", "洪 넓을 홍", "荒 거칠 황",
                                         "日 날 일",   "月 달 월"};
    std::ofstream out(path, std::ios::binary);
    out << "[data]\n";
    for (int i = 0; i < 50; ++i)
        out << kCards[i % 10] << "\n";
}

void BM_Page600(benchmark::State& state)
{
    for (auto _ : state) {
        CPageCanvas canvas;
        canvas.Create(int32_t(kScale600 * 297.0), int32_t(kScale600 * 210.0), 32);
        canvas.Clear();
        RenderPage(g_list, g_style, kScale600, canvas, 0);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(BM_Page600)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_Memset600(benchmark::State& state)
{
    const size_t size = size_t(int32_t(kScale600 * 297.0)) * size_t(int32_t(kScale600 * 210.0)) * 4;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
    std::memset(buffer.get(), 0, size); // warm: every page is mapped before timing
    for (auto _ : state) {
        std::memset(buffer.get(), 0xFF, size);
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memset600)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_Preview(benchmark::State& state)
{
    CPageCanvas canvas;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        canvas.Destroy();
        canvas.Create(kPreviewWidth, kPreviewHeight, kPreviewBitsPerPixel);
        canvas.Clear();
        RenderPage(g_list, g_style, kPreviewScale, canvas, kPreviewPage);
        benchmark::DoNotOptimize(canvas.Bits());
        g_previewMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFontSubstitutions();

    const fs::path list = fs::temp_directory_path() / ("saegimteul-render-" + std::to_string(getpid()) + ".txt");
    MakeList(list);
    g_list.LoadWordList(list, 0);
    fs::remove(list);

    const CFigures figures(argc, argv);
    const double page = figures.Ms("BM_Page600");
    const double memset = figures.Ms("BM_Memset600");
    CFigures::Print("page600_ms", page, "ms");
    CFigures::Print("memset600_ms", memset, "ms");
    CFigures::Print("page600_vs_memset", page / memset, "x");
    std::sort(g_previewMs.begin(), g_previewMs.end());
    CFigures::Print("preview_median_ms", g_previewMs[g_previewMs.size() / 2], "ms");
    CFigures::Print("preview_worst_ms", g_previewMs.back(), "ms");
    return 0;
}
