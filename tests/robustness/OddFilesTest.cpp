// SPDX-License-Identifier: GPL-3.0-or-later
// Things in the Data folder that are named like word lists but are not files to read: the
// listing must pass them over and a load must fail at once, without waiting for a writer, a
// peer or the end of an endless device. And files at the size limit, refused before they are
// read whole.

#include "support/Process.h"
#include "support/TestOutput.h"
#include "support/WordListOutput.h"
#include "wordlist/DataFolder.h"
#include "wordlist/IniFile.h"
#include "wordlist/WordList.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

using namespace saegimteul;

namespace {

namespace fs = std::filesystem;

class OddFilesTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_data = m_scratch.Make("Data")); }

    CScratchFolder m_scratch;
    fs::path m_data;
};

TEST_F(OddFilesTest, ListingAndLoadingPassOverWhatIsNotAFile)
{
    // Whatever blocks, the watchdog ends the test instead of letting it hang.
    const CWatchdog watchdog(60);
    WriteFile(m_data / "good.txt", "[data]\n天하늘\n");
    ASSERT_EQ(::symlink("good.txt", (m_data / "good-link.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo((m_data / "fifo.txt").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("fifo.txt", (m_data / "fifo-link.txt").c_str()), 0);
    const CUnixSocket socket(m_data / "socket.txt");
    ASSERT_TRUE(socket.Bound());
    ASSERT_EQ(::symlink("/dev/zero", (m_data / "zero.txt").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/tty", (m_data / "tty.txt").c_str()), 0);
    ASSERT_EQ(::symlink("missing.txt", (m_data / "x.txt").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b.txt", (m_data / "loop-a.txt").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a.txt", (m_data / "loop-b.txt").c_str()), 0);
    fs::create_directory(m_data / "folder.txt");
    // A device node of its own (the numbers of /dev/zero) where the file system allows one;
    // elsewhere the link to /dev/zero stands in.
    const fs::path node = m_data / "device.txt";
    const bool device = ::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;

    const std::vector<fs::path> listed = ListFilesMatching(m_data, u"*.txt");
    EXPECT_EQ(std::set<fs::path>(listed.begin(), listed.end()),
              (std::set<fs::path>{m_data / "good.txt", m_data / "good-link.txt"}));

    std::vector<std::string> odd = {"fifo.txt", "fifo-link.txt", "socket.txt", "zero.txt",
                                    "tty.txt",  "x.txt",         "loop-a.txt", "folder.txt"};
    if (device)
        odd.push_back("device.txt");
    for (const std::string& name : odd) {
        SCOPED_TRACE(name);
        CIniFile reader;
        EXPECT_FALSE(reader.Load(m_data / name));
        EXPECT_TRUE(reader.Sections().empty());
        CWordList list;
        EXPECT_EQ(list.LoadWordList(m_data / name, 0), LoadResult::OpenFailed);
        EXPECT_TRUE(list.Words().empty());
    }
    CWordList list;
    EXPECT_EQ(list.LoadWordList(m_data / "good-link.txt", 0), LoadResult::Ok);
}

struct LimitCase
{
    const char* name;
    off_t size;
    std::string head;
    uint64_t maxBytesRead; // what the load may read of the file
};

// A file larger than the probe threshold is refused before more than that has been read.
constexpr uint64_t kHead = CIniFile::kProbeThreshold;

// Reads besides the file's: /proc/self/io itself.
constexpr uint64_t kReadSlack = 4096;

const LimitCase kLimitCases[] = {
    // Refused on its size alone, before a byte is read.
    {"TwoGigabytes", off_t(1) << 31, "[data]\n天하늘\n", 0},
    // The largest size that may load; its head has no section, so the probe refuses it.
    {"JustBelowTwoGigabytesWithoutHeader", (off_t(1) << 31) - 1, "", kHead},
};

void PrintTo(const LimitCase& row, std::ostream* out)
{
    *out << row.name;
}

class SizeLimitTest : public testing::TestWithParam<LimitCase>
{
protected:
    CScratchFolder m_scratch;
};

TEST_P(SizeLimitTest, RefusedBeforeReadingWhole)
{
    const LimitCase& row = GetParam();
    const fs::path path = m_scratch.Path() / "big.txt";
    ASSERT_NO_FATAL_FAILURE(WriteSparse(path, row.head, row.size));

    const uint64_t readBefore = BytesRead();
    CWordList list;
    const LoadResult result = list.LoadWordList(path, 0);
    const uint64_t read = BytesRead() - readBefore;
    fs::remove(path);

    EXPECT_EQ(result, LoadResult::OpenFailed);
    EXPECT_LE(read, row.maxBytesRead + kReadSlack);
}

INSTANTIATE_TEST_SUITE_P(WordList, SizeLimitTest, testing::ValuesIn(kLimitCases), RowName());

} // namespace
