// SPDX-License-Identifier: GPL-3.0-or-later
// A long print job counts its pages on a terminal, in place, and says nothing into a pipe.

#include "support/Process.h"
#include "support/ToolRun.h"

#include <regex>

using namespace saegimteul;

namespace {

constexpr int kPages = 150;

// Everything from `fd` until its other end is closed; a pseudo-terminal then says EIO.
std::string ReadToClose(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        bytes.append(buffer, size_t(n));
    }
    return bytes;
}

class ProgressToolTest : public ToolTest
{
protected:
    // 150 pages at 600 dpi into a PDF file of images: seconds of work, where progress shows after
    // one.
    std::vector<std::string> LongJob()
    {
        std::string cards = "[data]\n";
        for (int i = 0; i < 50 * kPages; ++i)
            cards += "天 하늘 천\n";
        return {"--pdf-raster", (m_dir / "long.pdf").string(), "--dpi", "600",
                List("long.txt", cards).string()};
    }
};

TEST_F(ProgressToolTest, ATerminalSeesThePagesCountedInPlace)
{
    int terminal = -1;
    int tool = -1;
    ASSERT_TRUE(OpenRawTerminal(terminal, tool));
    const pid_t pid = Start(LongJob(), tool);
    close(tool);
    const std::string shown = ReadToClose(terminal);
    close(terminal);
    ASSERT_EQ(Wait(pid), 0) << shown;

    // "\rpage N/150" for a rising N up to the last page, then one line end; nothing else.
    const std::regex count("\rpage ([0-9]+)/" + std::to_string(kPages));
    std::string rebuilt;
    int last = 0;
    for (auto it = std::sregex_iterator(shown.begin(), shown.end(), count);
         it != std::sregex_iterator(); ++it) {
        const int page = std::stoi((*it)[1]);
        EXPECT_GT(page, last) << shown;
        last = page;
        rebuilt += it->str();
    }
    EXPECT_EQ(last, kPages) << shown;
    EXPECT_EQ(rebuilt + "\n", shown);
}

TEST_F(ProgressToolTest, APipeSeesNothing)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    const pid_t pid = Start(LongJob(), pipeEnds[1]);
    close(pipeEnds[1]);
    const std::string said = ReadToClose(pipeEnds[0]);
    close(pipeEnds[0]);
    EXPECT_EQ(Wait(pid), 0);
    EXPECT_EQ(said, "");
    EXPECT_TRUE(fs::exists(m_dir / "long.pdf"));
}

} // namespace
