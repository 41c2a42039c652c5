// SPDX-License-Identifier: GPL-3.0-or-later
// Word lists of a gigabyte. One that is mostly a hole loads its few cards; one whose head has no
// section is refused by the probe; one dense with cards loads when memory suffices and otherwise
// ends in std::bad_alloc, never with the process killed. Each load runs in a child process, whose
// memory is capped so that running out is an allocation failure rather than the kernel's
// out-of-memory killer. The files are removed as soon as they have been read.

#include "support/Process.h"
#include "support/WordListOutput.h"
#include "wordlist/WordList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace saegimteul;

namespace {

namespace fs = std::filesystem;

constexpr off_t kGigabyte = off_t(1) << 30;
constexpr int kOutOfMemory = 10; // a child's outcome besides the LoadResult values
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves more address space than any cap would leave.
constexpr bool kAddressSpaceCaps = false;
#else
constexpr bool kAddressSpaceCaps = true;
#endif

// What a child's load ended with, as it reports it through a pipe.
struct LoadReport
{
    int outcome = -1; // a LoadResult, or kOutOfMemory
    uint64_t cards = 0;
    long peakKilobytes = 0;
    double seconds = 0;
};

// Loads `path` in a child process whose address space is capped at `limit` bytes (none if 0).
// Fails the test when the child does not come back with a report.
LoadReport LoadInChild(const fs::path& path, uint64_t limit)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const ChildEnd end = RunInChild([&] {
        ::close(fds[0]);
        if (limit != 0) {
            const rlimit cap{limit, limit};
            if (::setrlimit(RLIMIT_AS, &cap) != 0)
                return 2;
        }
        LoadReport report;
        const auto start = std::chrono::steady_clock::now();
        try {
            CWordList list;
            report.outcome = int(list.LoadWordList(path, 0));
            report.cards = list.Words().size();
        } catch (const std::bad_alloc&) {
            report.outcome = kOutOfMemory;
        }
        report.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        report.peakKilobytes = usage.ru_maxrss;
        return ::write(fds[1], &report, sizeof report) == ssize_t(sizeof report) ? 0 : 3;
    });
    ::close(fds[1]);
    LoadReport report;
    const bool reported = ::read(fds[0], &report, sizeof report) == ssize_t(sizeof report);
    ::close(fds[0]);
    EXPECT_TRUE(end.exited && end.code == 0)
        << "the load ended the process (signal " << end.signal << ", code " << end.code << ")";
    EXPECT_TRUE(reported);
    std::printf("load of %s: outcome %d, %llu cards, peak %ld MB, %.1f s\n",
                path.filename().c_str(), report.outcome,
                static_cast<unsigned long long>(report.cards), report.peakKilobytes / 1024,
                report.seconds);
    return report;
}

// Memory the system can still give, in bytes (MemAvailable).
uint64_t AvailableMemory()
{
    std::ifstream info("/proc/meminfo");
    std::string field;
    uint64_t kilobytes = 0;
    std::string unit;
    while (info >> field >> kilobytes >> unit) {
        if (field == "MemAvailable:")
            return kilobytes * 1024;
    }
    return 0;
}

class LargeInputTest : public testing::Test
{
protected:
    fs::path Path() const { return m_scratch.Path() / "big.txt"; }
    CScratchFolder m_scratch;
};

TEST_F(LargeInputTest, GigabyteWithAHeaderThenAHoleLoads)
{
    ASSERT_NO_FATAL_FAILURE(WriteSparse(Path(), "[data]\n天하늘\n地 땅\n", kGigabyte));
    // Its text ends at the first zero byte of the hole and takes next to nothing: the load
    // needs far less memory than the file's size.
    const LoadReport report = LoadInChild(Path(), kAddressSpaceCaps ? uint64_t(kGigabyte) : 0);
    EXPECT_EQ(report.outcome, int(LoadResult::Ok));
    EXPECT_EQ(report.cards, 2u);
}

TEST_F(LargeInputTest, GigabyteWithoutAHeaderInItsHeadIsRefusedByTheProbe)
{
    std::string head;
    while (head.size() <= CIniFile::kProbeBytes)
        head += "天하늘\n";
    head += "[data]\n天하늘\n";
    ASSERT_NO_FATAL_FAILURE(WriteSparse(Path(), head, kGigabyte));
    const uint64_t readBefore = BytesRead();
    CWordList list;
    EXPECT_EQ(list.LoadWordList(Path(), 0), LoadResult::OpenFailed);
    // Refused before more than the probe threshold has been read.
    EXPECT_LE(BytesRead() - readBefore, uint64_t(CIniFile::kProbeThreshold) + 4096);
}

// 107 million cards. The child's memory is capped at 2 GB (too little) and at three quarters of
// what the system has free (enough on most machines): either way the load must end.
TEST_F(LargeInputTest, GigabyteOfCardsLoadsOrRunsOutOfMemory)
{
    if (!kAddressSpaceCaps)
        GTEST_SKIP() << "without a cap on its memory the load could only be killed";
    const std::string line = "天하늘\n";
    std::string block;
    while (block.size() + line.size() <= (1u << 20))
        block += line;
    block.resize(block.size() / line.size() * line.size());
    {
        std::ofstream out(Path(), std::ios::binary);
        out << "[data]\n";
        for (off_t written = 7; written + off_t(block.size()) <= kGigabyte; written += block.size())
            out.write(block.data(), std::streamsize(block.size()));
        ASSERT_TRUE(out.good());
    }
    const uint64_t lines = (fs::file_size(Path()) - 7) / line.size();

    const uint64_t roomy = AvailableMemory() / 4 * 3;
    for (const uint64_t limit : {uint64_t(2) << 30, roomy}) {
        SCOPED_TRACE("address space capped at " + std::to_string(limit >> 20) + " MB");
        const LoadReport report = LoadInChild(Path(), limit);
        EXPECT_TRUE(report.outcome == int(LoadResult::Ok) || report.outcome == kOutOfMemory ||
                    report.outcome == int(LoadResult::OpenFailed) ||
                    report.outcome == int(LoadResult::NoData))
            << "outcome " << report.outcome;
        if (report.outcome == int(LoadResult::Ok)) {
            EXPECT_EQ(report.cards, lines);
        }
    }
}

} // namespace
