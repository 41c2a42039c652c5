// Group "print": 2 pages × 3 copies at 600 dpi into a PDF file, against rendering the same six
// pages alone; the job's peak memory and what it writes. Beside it, 6 pages × 1 copy, where no
// copy can reuse the images of another.

#include "DeviceSettings.h"
#include "Figures.h"
#include "OffscreenGui.h"
#include "PageCanvas.h"
#include "PageRenderer.h"
#include "PrintJob.h"
#include "PrinterMetrics.h"
#include "WordList.h"

#include <QPrinter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCopies = 3;
CWordList g_list;
CWordList g_sixPages;
const PageStyle g_style{PrintContent::HanjaAndHangul, u"궁서"};
fs::path g_pdf;
fs::path g_sixPagesPdf;

void BM_Print6(benchmark::State& state)
{
    for (auto _ : state) {
        const auto printer = MakePdfPrinter(QString::fromStdString(g_pdf.string()), 600);
        if (PrintAll(printer.get(), ReadMetrics(printer.get()), g_list, g_style, kCopies) !=
            PrintResult::Sent)
            state.SkipWithError("the PDF was not written");
    }
}
BENCHMARK(BM_Print6)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

void BM_Print6Pages(benchmark::State& state)
{
    for (auto _ : state) {
        const auto printer = MakePdfPrinter(QString::fromStdString(g_sixPagesPdf.string()), 600);
        if (PrintAll(printer.get(), ReadMetrics(printer.get()), g_sixPages, g_style, 1) !=
            PrintResult::Sent)
            state.SkipWithError("the PDF was not written");
    }
}
BENCHMARK(BM_Print6Pages)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

void BM_Render6(benchmark::State& state)
{
    const auto printer = MakePdfPrinter(QString::fromStdString(g_pdf.string()), 600);
    const PrinterMetrics metrics = ReadMetrics(printer.get());
    const double s = SheetScale(metrics);
    for (auto _ : state) {
        CPageCanvas canvas;
        for (int32_t copy = 0; copy < kCopies; ++copy)
            for (int32_t p = 0; p < g_list.PageCount(); ++p)
                RenderPrintPage(g_list, g_style, s, canvas, p);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(BM_Render6)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

double PeakOverBaseMb()
{
    ResetPeakRss();
    const long long base = CurrentRssBytes();
    const auto printer = MakePdfPrinter(QString::fromStdString(g_pdf.string()), 600);
    PrintAll(printer.get(), ReadMetrics(printer.get()), g_list, g_style, kCopies);
    return double(PeakRssBytes() - base) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = StartOffscreenGui(argc, argv);

    const fs::path folder =
        fs::temp_directory_path() / ("saegimteul-print-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const auto& [name, cards] : {std::pair{"list.txt", 100}, std::pair{"six.txt", 300}}) {
        std::ofstream list(folder / name, std::ios::binary);
        list << "[data]\n";
        for (int i = 0; i < cards; ++i)
            list << (i % 2 ? "天 하늘 천\n" : "地 땅 지\n");
    }
    g_list.LoadWordList(folder / "list.txt", 0);
    g_sixPages.LoadWordList(folder / "six.txt", 0);
    g_pdf = folder / "cards.pdf";
    g_sixPagesPdf = folder / "pages.pdf";

    const double peak = PeakOverBaseMb();
    const CFigures figures(argc, argv);
    const double print = figures.Ms("BM_Print6") / 1e3;
    const double render = figures.Ms("BM_Render6") / 1e3;
    const double sixPages = figures.Ms("BM_Print6Pages") / 1e3;
    std::ifstream pdf(g_pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(pdf)), {});
    size_t jpegs = 0;
    for (size_t at = bytes.find("/DCTDecode"); at != std::string::npos;
         at = bytes.find("/DCTDecode", at + 1))
        ++jpegs;
    const int pages = g_list.PageCount() * kCopies;

    CFigures::Print("print6_s", print, "s");
    CFigures::Print("render6_s", render, "s");
    CFigures::Print("print_vs_render", print / render, "x");
    CFigures::Print("print6_pages_s", sixPages, "s");
    CFigures::Print("print6_pages_vs_render", sixPages / render, "x");
    CFigures::Print("print_peak_over_base_mb", peak, "MB");
    CFigures::Print("pdf_bytes_per_page", double(bytes.size()) / pages, "B");
    CFigures::Print("pdf_jpeg_streams", double(jpegs), "");
    fs::remove_all(folder);
    return 0;
}
