// SPDX-License-Identifier: GPL-3.0-or-later
// A word list that another process changes while it is loaded, in every way a file changes:
// rewritten in place with the same size, grown at its end, cut short, truncated and written
// again within one tick of the clock, and replaced by a rename. Each load must give the cards of
// one of the versions the writer writes, or fail; never a mix of two.

#include "support/Process.h"
#include "support/WordListOutput.h"
#include "wordlist/WordList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/prctl.h>
#include <vector>

using namespace saegimteul;

namespace {

namespace fs = std::filesystem;

// Lines of one length, each card its own, so that any mix of two versions shows in the cards.
// Some 600 KB: the reader takes it in three pieces, with time between them for a change.
std::string Lines(const char* hanja, char tag, int count)
{
    std::string lines;
    char line[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "%s %c%06d\n", hanja, tag, i);
        lines += line;
    }
    return lines;
}

const std::string kA = "[data]\n" + Lines("天", 'a', 50'000);
const std::string kB = "[data]\n" + Lines("地", 'b', 50'000); // as long as kA
const std::string kTail = Lines("人", 'c', 15'000);
const std::string kC = kA + kTail; // kA grown at its end

bool WriteAt(int fd, const std::string& bytes, off_t offset)
{
    return ::pwrite(fd, bytes.data(), bytes.size(), offset) == ssize_t(bytes.size());
}

// Changes `path`, which holds kA, from one version to the next until it is killed, through the
// states a change passes through on its way (empty, half written), with a pause of 0 to 8 ms
// after each change. After four seconds every other round pauses 250 ms after each change, so
// that a slow load (a sanitizer's build on a busy machine) also finds each version whole. Runs in
// a child process.
int KeepChanging(const fs::path& path)
{
    const fs::path spare = path.string() + ".new";
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const auto rewrite = [&fd](const std::string& bytes) {
        return ::ftruncate(fd, 0) == 0 && WriteAt(fd, bytes, 0);
    };
    const auto replace = [&] {
        WriteFile(spare, kB);
        if (::rename(spare.c_str(), path.c_str()) != 0)
            return false;
        ::close(fd);
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        return fd >= 0;
    };
    const std::function<bool()> steps[] = {
        // kB over kA in place: the same size, only the times tell.
        [&] { return WriteAt(fd, kB, 0); },
        [&] { return WriteAt(fd, kA, 0); },
        // Grown to kC, then cut back to kA.
        [&] { return WriteAt(fd, kTail, off_t(kA.size())); },
        [&] { return ::ftruncate(fd, off_t(kA.size())) == 0; },
        // Truncated and written again at once: within one tick the same size and times.
        [&] { return rewrite(kB); },
        [&] { return rewrite(kA); },
        // Another file of kB renamed over it, which then becomes kA in place.
        replace,
        [&] { return WriteAt(fd, kA, 0); },
    };
    unsigned seed = 1;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0;
         fd >= 0 && std::chrono::steady_clock::now() - start < std::chrono::minutes(1); ++round) {
        for (const auto& step : steps) {
            if (!step())
                return 1;
            seed = seed * 1103515245 + 12345;
            const bool patient = round % 2 == 1 &&
                                 std::chrono::steady_clock::now() - start > std::chrono::seconds(4);
            ::usleep(patient ? 250'000 : (seed >> 16) % 9 * 1000);
        }
    }
    return fd >= 0 ? 0 : 1;
}

// The cards of a load, each as its Hanja, a space and its reading.
std::vector<std::u16string> Cards(const CWordList& list)
{
    std::vector<std::u16string> cards;
    cards.reserve(list.Words().size());
    for (const WordEntry& card : list.Words())
        cards.push_back(std::u16string(card.hanja) + u' ' + std::u16string(card.hangul));
    return cards;
}

std::vector<std::u16string> CardsOf(const fs::path& path, const std::string& bytes)
{
    WriteFile(path, bytes);
    CWordList list;
    EXPECT_EQ(list.LoadWordList(path, 0), LoadResult::Ok);
    return Cards(list);
}

TEST(ChangingFileTest, LoadsOneVersionOrFailsWhileAnotherProcessWrites)
{
    const CWatchdog watchdog(120);
    const CScratchFolder scratch;
    const fs::path path = scratch.Path() / "changing.txt";
    ASSERT_EQ(kA.size(), kB.size());
    const std::vector<std::vector<std::u16string>> versions = {CardsOf(path, kA), CardsOf(path, kB),
                                                               CardsOf(path, kC)};
    WriteFile(path, kA);

    std::fflush(nullptr);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::_exit(KeepChanging(path));
    }

    std::vector<int> seen(versions.size());
    int failures = 0;
    int mixes = 0;
    // Four seconds, and on a busy machine on until both kA and kB were loaded (the writer's
    // versions last milliseconds, so a slow load may take many tries to catch kB whole).
    const auto start = std::chrono::steady_clock::now();
    const auto loading = [&] {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return elapsed < std::chrono::seconds(4) ||
               ((seen[0] == 0 || seen[1] == 0) && elapsed < std::chrono::seconds(50));
    };
    while (loading()) {
        CWordList list;
        if (list.LoadWordList(path, 0) != LoadResult::Ok) {
            ++failures;
            continue;
        }
        const std::vector<std::u16string> cards = Cards(list);
        size_t v = 0;
        while (v < versions.size() && cards != versions[v])
            ++v;
        if (v < versions.size()) {
            ++seen[v];
        } else if (mixes++ == 0) {
            const auto of = [&cards](char16_t hanja) {
                return std::count_if(
                    cards.begin(), cards.end(),
                    [hanja](const std::u16string& card) { return card[0] == hanja; });
            };
            ADD_FAILURE() << "a mix of " << cards.size() << " cards: " << of(u'天') << " of kA, "
                          << of(u'地') << " of kB, " << of(u'人') << " of kC's tail";
        }
    }
    int status = 0;
    const bool running = ::waitpid(writer, &status, WNOHANG) == 0;
    ::kill(writer, SIGKILL);
    ::waitpid(writer, &status, 0);

    EXPECT_TRUE(running) << "the writer stopped early";
    EXPECT_EQ(mixes, 0);
    // Loads got through while the file changed, and saw it change.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    std::printf("loads: kA %d, kB %d, kC %d, failed %d, mixed %d\n", seen[0], seen[1], seen[2],
                failures, mixes);
}

} // namespace
