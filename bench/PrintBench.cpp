// SPDX-License-Identifier: GPL-3.0-or-later
// Group "print": 2 pages × 3 copies at 600 dpi into a PDF file of images, against rendering the
// same six pages alone; the job's peak memory and what it writes. Beside it, 6 pages × 1 copy,
// where no copy can reuse the images of another. Then a list of 1,000 cards, each Hanja once (20
// pages), into a vector PDF against the same into one of images; and the whole process of the
// tool making a vector PDF of 1,000 and of 10,000 cards against its run for a one-card list.

#include "Figures.h"
#include "OffscreenGui.h"
#include "print/DeviceSettings.h"
#include "print/PrintJob.h"
#include "print/PrinterMetrics.h"
#include "render/PageCanvas.h"
#include "render/PageRenderer.h"
#include "toolkit/PosixFile.h"
#include "wordlist/HanjaReadings.h"
#include "wordlist/ListMaker.h"
#include "wordlist/UnihanTable.h"
#include "wordlist/WordList.h"

#include <QPrinter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace saegimteul;

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCopies = 3;
constexpr size_t kThousand = 1000;
constexpr size_t kTenThousand = 10000;
// Each whole-process figure is the median of this many runs, the lists' runs taken in turn so
// that all meet the same load of a shared machine.
constexpr int kProcessRuns = 7;
// The three lists are loaded in main before any benchmark runs, and are only read after that.
CWordList g_list;
CWordList g_sixPages;
CWordList g_thousand; // 1,000 distinct Hanja with their readings
const PageStyle g_style{PrintContent::HanjaAndHangul, u"궁서"};
// Each print benchmark has its own output file, because main measures some of them after all the
// runs are over.
fs::path g_pdf;
fs::path g_sixPagesPdf;
fs::path g_vectorPdf;
fs::path g_rasterPdf;

// Prints `list` into the PDF file `pdf` at 600 dpi, drawn as asked.
void PrintPdf(benchmark::State& state, const CWordList& list, int32_t copies, const fs::path& pdf,
              PdfDrawing drawing)
{
    for (auto _ : state) {
        const auto printer = MakePdfPrinter(QString::fromStdString(pdf.string()), 600);
        if (PrintAll(printer.get(), ReadMetrics(printer.get()), list, g_style, copies, {}, {},
                     drawing) != PrintResult::Sent)
            state.SkipWithError("the PDF was not written");
    }
}

void BM_Print6(benchmark::State& state)
{
    PrintPdf(state, g_list, kCopies, g_pdf, PdfDrawing::Raster);
}
BENCHMARK(BM_Print6)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(11);

void BM_Print6Pages(benchmark::State& state)
{
    PrintPdf(state, g_sixPages, 1, g_sixPagesPdf, PdfDrawing::Raster);
}
BENCHMARK(BM_Print6Pages)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(11);

void BM_PdfVector(benchmark::State& state)
{
    PrintPdf(state, g_thousand, 1, g_vectorPdf, PdfDrawing::Vector);
}
BENCHMARK(BM_PdfVector)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_PdfRaster(benchmark::State& state)
{
    PrintPdf(state, g_thousand, 1, g_rasterPdf, PdfDrawing::Raster);
}
BENCHMARK(BM_PdfRaster)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

void BM_Render6(benchmark::State& state)
{
    const auto printer = MakePdfPrinter(QString::fromStdString(g_pdf.string()), 600);
    const PrinterMetrics metrics = ReadMetrics(printer.get());
    const double pixelsPerMm = SheetScale(metrics);
    for (auto _ : state) {
        CPageCanvas canvas;
        for (int32_t copy = 0; copy < kCopies; ++copy)
            for (int32_t page = 0; page < g_list.PageCount(); ++page)
                RenderPrintPage(g_list, g_style, pixelsPerMm, canvas, page);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(BM_Render6)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(11);

double PeakOverBaseMb()
{
    ResetPeakRss();
    const long long base = CurrentRssBytes();
    const auto printer = MakePdfPrinter(QString::fromStdString(g_pdf.string()), 600);
    PrintAll(printer.get(), ReadMetrics(printer.get()), g_list, g_style, kCopies, {}, {},
             PdfDrawing::Raster);
    return double(PeakRssBytes() - base) / 1e6;
}

// The first kThousand Hanja of the reading table that have a reading, each with it, into
// `thousand.txt` and g_thousand; into `tenthousand.txt` kTenThousand cards, every Hanja with a
// reading once and then from the first again; into `one.txt` the first card alone. False when the
// table cannot be read.
bool MakeLists(const fs::path& folder)
{
    std::error_code cause;
    const std::optional<std::string> table =
        ReadWholeFile(kHanjaTablePath, size_t(64) << 20, cause);
    CHanjaReadings readings;
    if (!table || !readings.Load(kHanjaTablePath, cause))
        return false;
    std::vector<char32_t> hanja;
    for (const char32_t character : HanjaOfText(*table)) {
        if (!readings.LinesOf(character).empty())
            hanja.push_back(character);
    }
    if (hanja.size() < kThousand)
        return false;
    // The readings of libhangul's table alone: the list's size is what counts here.
    const CUnihanTable noUnihan;
    const std::string made = MakeWordList(hanja, noUnihan, readings).bytes;
    std::vector<std::string> cards; // the lines after "[data]"
    std::istringstream lines(made);
    for (std::string line; std::getline(lines, line);) {
        if (line != "[data]")
            cards.push_back(line);
    }
    const auto write = [&](const char* name, size_t count) {
        std::ofstream out(folder / name, std::ios::binary);
        out << "[data]\n";
        for (size_t card = 0; card < count; ++card)
            out << cards[card % cards.size()] << '\n';
    };
    write("one.txt", 1);
    write("thousand.txt", kThousand);
    write("tenthousand.txt", kTenThousand);
    return g_thousand.LoadWordList(folder / "thousand.txt", 0) == LoadResult::Ok &&
           g_thousand.Words().size() == kThousand;
}

// Gives 0 for a file that is not there, where the overload without an error code would throw.
size_t FileBytes(const fs::path& path)
{
    std::error_code error;
    const uintmax_t bytes = fs::file_size(path, error);
    return error ? 0 : size_t(bytes);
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
    g_vectorPdf = folder / "vector.pdf";
    g_rasterPdf = folder / "raster.pdf";
    if (!MakeLists(folder)) {
        std::fprintf(stderr, "bench: cannot read %s\n", kHanjaTablePath);
        fs::remove_all(folder);
        return 1;
    }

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
    const double vector = figures.Ms("BM_PdfVector") / 1e3;
    CFigures::Print("pdf_vector_s", vector, "s");
    CFigures::Print("pdf_raster_s", figures.Ms("BM_PdfRaster") / 1e3, "s");
    CFigures::Print("pdf_vector_vs_raster", figures.Ms("BM_PdfVector") / figures.Ms("BM_PdfRaster"),
                    "x");
    CFigures::Print("pdf_vector_bytes_per_page",
                    double(FileBytes(g_vectorPdf)) / g_thousand.PageCount(), "B");

    // The tool as a user runs it, with the settings of an empty configuration folder.
    const fs::path config = folder / "config";
    fs::create_directories(config);
    const std::string out = (folder / "process.pdf").string();
    std::vector<double> one, thousand, tenThousand;
    for (int run = 0; run < kProcessRuns; ++run) {
        for (auto& [list, seconds] :
             {std::pair{"one.txt", &one}, std::pair{"thousand.txt", &thousand},
              std::pair{"tenthousand.txt", &tenThousand}})
            seconds->push_back(
                RunProcess({SAEGIMTEUL_PRINT_PROGRAM, "--pdf", out, (folder / list).string()},
                           config)
                    .seconds);
    }
    CFigures::Print("pdf_vector_1card_process_s", Median(one), "s");
    CFigures::Print("pdf_vector_1k_process_s", Median(thousand), "s");
    CFigures::Print("pdf_vector_10k_process_s", Median(tenThousand), "s");
    CFigures::Print("pdf_vector_1k_process_vs_1card", Median(thousand) / Median(one), "x");
    CFigures::Print("pdf_vector_10k_process_vs_1card", Median(tenThousand) / Median(one), "x");
    fs::remove_all(folder);
    return 0;
}
