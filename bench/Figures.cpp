// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace saegimteul {

namespace {

// Puts one millisecond figure per benchmark into the caller's map and prints only errors. The key
// is the bare function name, so suffixes such as the iteration count don't have to be known for a
// lookup.
class CollectingReporter : public benchmark::BenchmarkReporter
{
public:
    explicit CollectingReporter(std::map<std::string, double>& ms) : m_ms(ms) {}

    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::fprintf(stderr, "bench: %s failed: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // With repetitions, the single runs are reported before their aggregates: the first
            // run fills the entry and the median then overwrites it. Without repetitions that
            // first run stays the figure.
            if (run.run_type == Run::RT_Iteration && m_ms.count(run.run_name.function_name) == 0)
                m_ms[run.run_name.function_name] = ToMs(run);
            else if (median)
                m_ms[run.run_name.function_name] = ToMs(run);
        }
    }

private:
    static double ToMs(const Run& run)
    {
        // The adjusted time is already per iteration but in the benchmark's own unit, so 2.5 from
        // a kSecond benchmark becomes 2500.
        const double t = run.GetAdjustedRealTime();
        switch (run.time_unit) {
        case benchmark::kNanosecond:
            return t / 1e6;
        case benchmark::kMicrosecond:
            return t / 1e3;
        case benchmark::kMillisecond:
            return t;
        case benchmark::kSecond:
            return t * 1e3;
        }
        return t;
    }

    std::map<std::string, double>& m_ms;
};

// Finds a line such as "VmRSS:   1234 kB" and gives 1234: stoll skips the leading blanks and stops
// at the unit. A field that isn't there gives 0.
long long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size()));
    return 0;
}

} // namespace

CFigures::CFigures(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter(m_ms);
    // The benchmarks run inside the constructor, so m_ms is complete once the object exists.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

double CFigures::Ms(const std::string& name) const
{
    const auto it = m_ms.find(name);
    // A benchmark left out by a filter, or whose runs all failed, has no entry.
    if (it == m_ms.end())
        throw std::runtime_error("no figure for " + name);
    return it->second;
}

void CFigures::Print(const std::string& name, double value, const char* unit)
{
    std::printf("%s %.3f %s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

ProcessRun RunProcess(const std::vector<std::string>& args,
                      const std::filesystem::path& configFolder)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // execv needs the closing null. The other pointers borrow from `args`, which outlives the
    // call.
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("cannot start " + args[0]);
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
        execv(argv[0], argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and stdio buffers copied from
        // the parent, and 127 makes the parent throw.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so earlier children don't affect its peak.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " " + args[1] + " failed");
    const auto end = std::chrono::steady_clock::now();
    // Linux gives ru_maxrss in kilobytes.
    return {std::chrono::duration<double>(end - start).count(), double(usage.ru_maxrss) * 1024};
}

// Sorts its own copy. An even count gives the upper middle: 3 for {1, 2, 3, 4}.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// VmHWM is a high-water mark, so an earlier, larger peak hides later work unless it is reset
// first.
long long PeakRssBytes()
{
    return StatusKb("VmHWM") * 1024;
}
long long CurrentRssBytes()
{
    return StatusKb("VmRSS") * 1024;
}

void ResetPeakRss()
{
    // Writing 5 to clear_refs resets the peak resident set to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace saegimteul
