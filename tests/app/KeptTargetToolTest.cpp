// SPDX-License-Identifier: GPL-3.0-or-later
// A PDF file that is there stays as it was until a job's document replaces it whole: a job given
// up by a signal, or one that cannot write its document, leaves it and nothing beside it.

#include "support/Process.h"
#include "support/ToolRun.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>

using namespace saegimteul;

namespace {

constexpr char kLastGood[] = "%PDF-1.4 the last good document\n";

class KeptTargetToolTest : public ToolTest
{
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        m_target = m_dir / "keep.pdf";
        WriteFile(m_target, kLastGood);
    }

    // A list of `pages` pages.
    fs::path Pages(int pages)
    {
        std::string cards = "[data]\n";
        for (int i = 0; i < 50 * pages; ++i)
            cards += "天 하늘 천\n";
        return List("pages.txt", cards);
    }

    // Whether a staging file of the target is in its folder.
    bool Staged() const
    {
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (entry.path().filename().string().starts_with(".keep.pdf."))
                return true;
        return false;
    }

    fs::path m_target;
};

TEST_F(KeptTargetToolTest, ASignalGivesTheJobUpAndKeepsTheFile)
{
    const struct
    {
        const char* name;
        int signal;
        const char* drawing;
    } rows[] = {
        {"SIGINT, images", SIGINT, "--pdf-raster"},
        {"SIGTERM, images", SIGTERM, "--pdf-raster"},
        {"SIGHUP, images", SIGHUP, "--pdf-raster"},
        {"SIGINT, vectors", SIGINT, "--pdf"},
        {"SIGTERM, vectors", SIGTERM, "--pdf"},
        {"SIGHUP, vectors", SIGHUP, "--pdf"},
    };
    // Thousands of pages at 600 dpi: minutes of work, of which the test waits for the start.
    const fs::path list = Pages(4000);
    for (const auto& row : rows) {
        const fs::path err = m_dir / "stderr";
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t pid =
            Start({row.drawing, m_target.string(), "--dpi", "600", list.string()}, errFd);
        ::close(errFd);
        ASSERT_GT(pid, 0) << row.name;
        // The staging file is made as the job begins.
        const bool begun = PollUntil([&] { return Staged(); }, std::chrono::seconds(60));
        ::kill(pid, begun ? row.signal : SIGKILL);
        ASSERT_TRUE(begun) << row.name;
        EXPECT_EQ(Wait(pid), 128 + row.signal) << row.name << ReadFile(err);
        EXPECT_EQ(ReadFile(m_target), kLastGood) << row.name;
        EXPECT_FALSE(Staged()) << row.name;
        EXPECT_EQ(ReadFile(err), "") << row.name;
    }
}

// A file system that fills while the document is written (here a limit to a file's size, which
// fails a write as a full disk does, and which needs no privilege to set): the file is kept, and
// the message names it and the system's reason, once.
TEST_F(KeptTargetToolTest, AFullFileSystemKeepsTheFile)
{
    const fs::path list = Pages(20);
    for (const char* drawing : {"--pdf-raster", "--pdf"}) {
        ToolRun run;
        {
            const CFileSizeLimit limit(16 * 1024);
            ASSERT_TRUE(limit.Set());
            run = Run({drawing, m_target.string(), "--dpi", "600", list.string()});
        }
        EXPECT_EQ(run.exitCode, 1) << drawing;
        EXPECT_EQ(run.err, "saegimteul-print: cannot write '" + m_target.string() +
                               "': " + std::strerror(EFBIG) + "\n")
            << drawing;
        EXPECT_EQ(ReadFile(m_target), kLastGood) << drawing;
        EXPECT_FALSE(Staged()) << drawing;
    }
}

} // namespace
