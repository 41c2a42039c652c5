// Group "load": reading a 100 MB word list against the memchr floor and inih.

#include "Figures.h"

#include "WordList.h"

#include <benchmark/benchmark.h>
#include <ini.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kTargetBytes = 100'000'000;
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
        const size_t a = line.find(':');
        const size_t b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos || b == a + 1)
            continue;
        const std::string reading = line.substr(0, a);
        const std::string hanja = line.substr(a + 1, b - a - 1);
        const std::string meaning = line.substr(b + 1);
        lines.push_back(hanja + " " + (meaning.empty() ? reading : meaning) + "\n");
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

void BM_Load(benchmark::State& state)
{
    for (auto _ : state) {
        CWordList list;
        if (list.LoadWordList(g_list, 0) != LoadResult::Ok)
            state.SkipWithError("the generated list did not load");
        benchmark::DoNotOptimize(list.Words().data());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_Memchr(benchmark::State& state)
{
    for (auto _ : state) {
        size_t lines = 0;
        const char* p = g_bytes.data();
        const char* end = p + g_bytes.size();
        while (const void* lf = std::memchr(p, '\n', size_t(end - p))) {
            ++lines;
            p = static_cast<const char*>(lf) + 1;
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
        benchmark::DoNotOptimize(list.Words().data());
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
    const fs::path folder = fs::temp_directory_path() / ("saegimteul-bench-" + std::to_string(getpid()));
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
    fs::remove_all(folder);
    return 0;
}
