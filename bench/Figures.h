// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace saegimteul {

// Runs the benchmarks registered in this program without Google Benchmark's own table and
// keeps each one's real time per iteration, so that the program can print its figures as
// `NAME VALUE UNIT` lines, ratios included, for scripts to read.
class CFigures
{
public:
    CFigures(int argc, char** argv);

    // Milliseconds per iteration of the benchmark `name` (its median when repeated).
    double Ms(const std::string& name) const;

    static void Print(const std::string& name, double value, const char* unit);

private:
    std::map<std::string, double> m_ms;
};

// A child process's wall time and its peak resident set (ru_maxrss).
struct ProcessRun
{
    double seconds;
    double peakBytes;
};

// Runs `args` as a child with its standard output on /dev/null and the settings of the
// configuration folder `configFolder`; throws unless it exits 0.
ProcessRun RunProcess(const std::vector<std::string>& args,
                      const std::filesystem::path& configFolder);

// The middle of `values`; 0 for none.
double Median(std::vector<double> values);

// The peak resident set of this process in bytes since the last ResetPeakRss().
long long PeakRssBytes();
long long CurrentRssBytes();
void ResetPeakRss();

} // namespace saegimteul
