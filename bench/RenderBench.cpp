// SPDX-License-Identifier: GPL-3.0-or-later
// Group "render": a 600 dpi page against a memset of its size, for the default page and for the
// 10-up business-card sheet, and the preview's refresh for a list of 50 cards and for one of
// 1,000,000 (20,000 pages).

#include "Figures.h"
#include "OffscreenGui.h"
#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "wordlist/WordList.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace saegimteul;

namespace fs = std::filesystem;

namespace {

// Pixels per millimetre: 600 dots an inch over 25.4 mm an inch is about 23.62.
const double kScale600 = 600.0 / 25.4;
const PageStyle g_style{PrintContent::HanjaAndHangul, u"궁서"};

// A word list and the times of its preview refreshes, milliseconds each.
struct PreviewList
{
    CWordList list;
    // Filled by BM_Preview, one entry per iteration, because the library's own figure would give
    // neither the median nor the worst refresh.
    std::vector<double> ms;
};
PreviewList g_small; // 50 cards, one page
PreviewList g_huge;  // 1,000,000 cards, 20,000 pages
CWordList g_cards10; // 50 cards in pages of the business-card sheet
PageStyle g_cards10Style = g_style;

// Writes a list of `cards` cards to a temp file and loads it into `list` in pages of `perPage`
// cards; false when the load fails or does not give that page count.
bool LoadList(CWordList& list, int32_t cards, int32_t perPage = CWordList::kCardsPerPage)
{
    static const char* const kCards[] = {"天 하늘 천", "地 땅 지", "玄 검을 현", "黃 누를 황",
                                         "宇 집 우",   "宙 집 주", "洪 넓을 홍", "荒 거칠 황",
                                         "日 날 일",   "月 달 월"};
    const fs::path path =
        fs::temp_directory_path() / ("saegimteul-render-" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream out(path, std::ios::binary);
        out << "[data]\n";
        for (int32_t i = 0; i < cards; ++i)
            out << kCards[i % 10] << "\n";
    }
    list.SetCardsPerPage(perPage);
    const LoadResult result = list.LoadWordList(path, 0);
    fs::remove(path);
    return result == LoadResult::Ok && list.PageCount() == (cards + perPage - 1) / perPage;
}

void BM_Page600(benchmark::State& state)
{
    for (auto _ : state) {
        CPageCanvas canvas;
        RenderPrintPage(g_small.list, g_style, kScale600, canvas, 0);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(BM_Page600)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(11);

// Ten large cards, their Hanja filled from outlines: the other end of the drawing's work.
void BM_Page600Cards10(benchmark::State& state)
{
    for (auto _ : state) {
        CPageCanvas canvas;
        RenderPrintPage(g_cards10, g_cards10Style, kScale600, canvas, 0);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(BM_Page600Cards10)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(11);

// An A4 sheet has the same pixels upright or turned: the one memset serves both pages.
void BM_Memset600(benchmark::State& state)
{
    const size_t size = size_t(PagePixels(kPageWidthMm, kScale600)) *
                        size_t(PagePixels(kPageHeightMm, kScale600)) * 4;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
    std::memset(buffer.get(), 0, size); // warm: every page is mapped before timing
    for (auto _ : state) {
        std::memset(buffer.get(), 0xFF, size);
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memset600)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(11);

// Both lists go through the same code and draw page 0, so a gap between their times comes from the
// length of the list.
void BM_Preview(benchmark::State& state, PreviewList* preview)
{
    CPageCanvas canvas;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RenderPrintPage(preview->list, g_style, kPreviewScale, canvas, 0);
        benchmark::DoNotOptimize(canvas.Bits());
        // The clock stops before push_back runs, so growth of the vector is not counted.
        preview->ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
}
// The fixed count gives 100 times for each list, and the pointer names the global that receives
// them.
BENCHMARK_CAPTURE(BM_Preview, cards50, &g_small)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_Preview, cards1m, &g_huge)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    const auto app = StartOffscreenGui(argc, argv);

    const CardLayout* const cards10 = FindLayout("a4-10-85x54");
    if (!cards10) {
        std::fprintf(stderr, "bench_render: no layout a4-10-85x54\n");
        return 1;
    }
    g_cards10Style.layout = *cards10;
    if (!LoadList(g_small.list, 50) || !LoadList(g_huge.list, 1000000) ||
        !LoadList(g_cards10, 50, cards10->CardsPerPage())) {
        std::fprintf(stderr, "bench_render: the word lists did not load\n");
        return 1;
    }

    const CFigures figures(argc, argv);
    const double page = figures.Ms("BM_Page600");
    const double memset = figures.Ms("BM_Memset600");
    CFigures::Print("page600_ms", page, "ms");
    CFigures::Print("memset600_ms", memset, "ms");
    CFigures::Print("page600_vs_memset", page / memset, "x");
    const double cards10Page = figures.Ms("BM_Page600Cards10");
    CFigures::Print("page600_a4-10-85x54_ms", cards10Page, "ms");
    CFigures::Print("page600_a4-10-85x54_vs_memset", cards10Page / memset, "x");
    const double preview = Median(g_small.ms);
    const double preview1m = Median(g_huge.ms);
    CFigures::Print("preview_median_ms", preview, "ms");
    CFigures::Print("preview_worst_ms", *std::max_element(g_small.ms.begin(), g_small.ms.end()),
                    "ms");
    CFigures::Print("preview_1m_median_ms", preview1m, "ms");
    CFigures::Print("preview_1m_vs_50", preview1m / preview, "x");
    return 0;
}
