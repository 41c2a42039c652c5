// SPDX-License-Identifier: GPL-3.0-or-later
// Group "load": reading a 100 MB word list against the memchr floor and inih, in this process
// and as whole processes (the tool against a program that parses the list with inih), and the
// peak memory of the tool on that list and on a dense 1 GB one.

#include "Figures.h"
#include "wordlist/WordList.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ini.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace saegimteul;

namespace fs = std::filesystem;

namespace {

constexpr size_t kTargetBytes = 100'000'000;
constexpr size_t kDenseBytes = 1'000'000'000;
// Each whole-process figure is the median of this many runs, the tool's and inih's taken in
// turn so that both meet the same load of a shared machine.
constexpr int kProcessRuns = 5;
const char* const kHanjaTable = "/usr/share/libhangul/hanja/hanja.txt";

fs::path g_list;
std::string g_bytes;

// Card lines from the Hanja table ("reading:hanja:meaning"): the Hanja, a space, and the
// meaning with its sound, or the reading when the table gives no meaning.
std::vector<std::string> CardLines()
{
    std::ifstream table(kHanjaTable);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t firstColon = line.find(':');
        const size_t secondColon = line.find(':', firstColon + 1);
        if (firstColon == std::string::npos || secondColon == std::string::npos ||
            secondColon == firstColon + 1)
            continue;
        const std::string reading = line.substr(0, firstColon);
        const std::string hanja = line.substr(firstColon + 1, secondColon - firstColon - 1);
        const std::string meaning = line.substr(secondColon + 1);
        lines.push_back(hanja + " " + (meaning.empty() ? reading : meaning) + "\n");
    }
    if (lines.empty())
        throw std::runtime_error(std::string("no Hanja table at ") + kHanjaTable);
    return lines;
}

// The shortest card lines the Hanja table gives: one Hanja, a space and its one-syllable
// reading ("天 천"), about 8 bytes a card.
std::vector<std::string> DenseLines()
{
    std::ifstream table(kHanjaTable);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(table, line)) {
        const size_t firstColon = line.find(':');
        const size_t secondColon = line.find(':', firstColon + 1);
        // One Hangul syllable and one Hanja of the basic plane: 3 bytes each in UTF-8.
        if (line.empty() || line[0] == '#' || firstColon != 3 || secondColon != 7)
            continue;
        lines.push_back(line.substr(4, 3) + " " + line.substr(0, 3) + "\n");
    }
    if (lines.empty())
        throw std::runtime_error(std::string("no Hanja table at ") + kHanjaTable);
    return lines;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void MakeList(const fs::path& folder)
{
    const std::vector<std::string> lines = CardLines();
    g_bytes = "[data]\n";
    g_bytes.reserve(kTargetBytes + 4096);
    for (size_t i = 0; g_bytes.size() < kTargetBytes; i = (i + 1) % lines.size())
        g_bytes += lines[i];
    g_list = folder / "large.txt";
    WriteFile(g_list, g_bytes);
}

fs::path MakeDenseList(const fs::path& folder)
{
    const std::vector<std::string> lines = DenseLines();
    const fs::path path = folder / "dense.txt";
    std::ofstream out(path, std::ios::binary);
    std::string piece = "[data]\n";
    size_t written = 0;
    for (size_t i = 0; written < kDenseBytes; i = (i + 1) % lines.size()) {
        piece += lines[i];
        if (piece.size() >= (1 << 20) || written + piece.size() >= kDenseBytes) {
            out.write(piece.data(), std::streamsize(piece.size()));
            written += piece.size();
            piece.clear();
        }
    }
    if (!out.flush())
        throw std::runtime_error("cannot write the dense list");
    return path;
}

// The medians of kProcessRuns runs of `tool` and of the inih program on `list`, in turn.
struct ProcessFigures
{
    double toolSeconds;
    double toolPeakBytes;
    double inihSeconds;
};
ProcessFigures MeasureProcesses(const std::vector<std::string>& tool, const fs::path& list,
                                const fs::path& configFolder)
{
    std::vector<double> toolSeconds, toolPeaks, inihSeconds;
    for (int run = 0; run < kProcessRuns; ++run) {
        const ProcessRun t = RunProcess(tool, configFolder);
        toolSeconds.push_back(t.seconds);
        toolPeaks.push_back(t.peakBytes);
        inihSeconds.push_back(
            RunProcess({INIH_PARSE_PROGRAM, list.string()}, configFolder).seconds);
    }
    return {Median(toolSeconds), Median(toolPeaks), Median(inihSeconds)};
}

void BM_Load(benchmark::State& state)
{
    for (auto _ : state) {
        CWordList list;
        if (list.LoadWordList(g_list, 0) != LoadResult::Ok)
            state.SkipWithError("the generated list did not load");
        benchmark::DoNotOptimize(list.Words().size());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_Memchr(benchmark::State& state)
{
    for (auto _ : state) {
        size_t lines = 0;
        const char* at = g_bytes.data();
        const char* end = at + g_bytes.size();
        while (const void* lf = std::memchr(at, '\n', size_t(end - at))) {
            ++lines;
            at = static_cast<const char*>(lf) + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_Memchr)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// inih as a C/C++ user would use it: parse the file, keep every entry it hands over.
int KeepEntry(void* user, const char* section, const char* name, const char* value)
{
    auto* entries = static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
    (void)section;
    entries->emplace_back(name ? name : "", value ? value : "");
    return 1;
}

void BM_Inih(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::string>> entries;
        benchmark::DoNotOptimize(ini_parse(g_list.c_str(), KeepEntry, &entries));
    }
}
BENCHMARK(BM_Inih)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

double PeakVsFile()
{
    ResetPeakRss();
    const long long before = CurrentRssBytes();
    {
        CWordList list;
        list.LoadWordList(g_list, 0);
        benchmark::DoNotOptimize(list.Words().size());
    }
    return double(PeakRssBytes() - before) / double(g_bytes.size());
}

// A 1 GB list whose first header lies past the probe's 100,000 bytes: refused after one
// short read. The tail is sparse, so the file costs no disk.
double ProbeRefuseMs(const fs::path& folder)
{
    const fs::path path = folder / "no-header.txt";
    std::string head;
    for (size_t i = 0; head.size() < 200'000; ++i)
        head += "天 하늘 천\n";
    head += "[data]\n天 하늘 천\n";
    WriteFile(path, head);
    if (truncate(path.c_str(), 1LL << 30) != 0)
        throw std::runtime_error("cannot size the 1 GB file");
    const auto start = std::chrono::steady_clock::now();
    CWordList list;
    const LoadResult result = list.LoadWordList(path, 0);
    const auto end = std::chrono::steady_clock::now();
    fs::remove(path);
    if (result != LoadResult::OpenFailed)
        throw std::runtime_error("the 1 GB file without an early header was not refused");
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder =
        fs::temp_directory_path() / ("saegimteul-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    MakeList(folder);

    const CFigures figures(argc, argv);
    const double mb = double(g_bytes.size()) / 1e6;
    const double load = mb / (figures.Ms("BM_Load") / 1e3);
    const double inih = mb / (figures.Ms("BM_Inih") / 1e3);
    const double memchr = mb / (figures.Ms("BM_Memchr") / 1e3);
    CFigures::Print("load_file_mb", mb, "MB");
    CFigures::Print("load_mb_per_s", load, "MB/s");
    CFigures::Print("inih_mb_per_s", inih, "MB/s");
    CFigures::Print("memchr_mb_per_s", memchr, "MB/s");
    CFigures::Print("load_vs_inih", load / inih, "x");
    CFigures::Print("load_peak_vs_file", PeakVsFile(), "x");
    CFigures::Print("probe_refuse_ms", ProbeRefuseMs(folder), "ms");

    const fs::path config = folder / "config";
    fs::create_directories(config);
    const std::string png = (folder / "page.png").string();
    const ProcessFigures page =
        MeasureProcesses({SAEGIMTEUL_PRINT_PROGRAM, "--png", png, g_list.string()}, g_list, config);
    CFigures::Print("png_process_s", page.toolSeconds, "s");
    CFigures::Print("inih_process_s", page.inihSeconds, "s");
    CFigures::Print("png_process_vs_inih", page.inihSeconds / page.toolSeconds, "x");
    CFigures::Print("png_peak_vs_file", page.toolPeakBytes / double(g_bytes.size()), "x");
    const ProcessFigures listing =
        MeasureProcesses({SAEGIMTEUL_PRINT_PROGRAM, "--list", g_list.string()}, g_list, config);
    CFigures::Print("list_process_s", listing.toolSeconds, "s");
    CFigures::Print("list_process_vs_inih", listing.inihSeconds / listing.toolSeconds, "x");
    g_bytes = {};
    fs::remove(g_list);

    const fs::path dense = MakeDenseList(folder);
    const ProcessRun densePage =
        RunProcess({SAEGIMTEUL_PRINT_PROGRAM, "--png", png, dense.string()}, config);
    CFigures::Print("dense_png_peak_vs_file", densePage.peakBytes / double(fs::file_size(dense)),
                    "x");
    fs::remove_all(folder);
    return 0;
}
