// saegimteul-print sending a job to a real CUPS queue (the tests' own cups-pdf printer).

#include "support/ToolRun.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

using namespace saegimteul;

namespace {

// The tests' queue, its output folder and its server, from the fixture; a skip where the machine
// cannot run cups-pdf. Each test has a three-card list to print.
class PrintToolCupsTest : public ToolTest
{
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        const char* unavailable = std::getenv("SAEGIMTEUL_TEST_PRINTER_UNAVAILABLE");
        m_queue = std::getenv("SAEGIMTEUL_TEST_PRINTER");
        m_out = std::getenv("SAEGIMTEUL_TEST_PRINTER_OUT");
        m_server = std::getenv("CUPS_SERVER");
        ASSERT_TRUE(m_queue && m_out && m_server && unavailable);
        if (fs::exists(unavailable))
            GTEST_SKIP() << ReadFile(unavailable);
        m_list = m_dir / "three.txt";
        WriteFile(m_list, "[data]\n天하늘\n地 땅\n人  사람 \n");
    }

    const char* m_queue = nullptr;
    const char* m_out = nullptr;
    const char* m_server = nullptr;
    fs::path m_list;
};

TEST_F(PrintToolCupsTest, NamedAndDefaultPrinterReceiveTheDocument)
{
    const char* queue = m_queue;
    const char* out = m_out;
    const fs::path& list = m_list;
    const auto countPdfs = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(out))
            n += entry.path().extension() == ".pdf";
        return n;
    };
    const int before = countPdfs();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--printer", queue, "--dpi", "150", list.string()},
          std::vector<std::string>{"--dpi", "150", list.string()}}) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    // cups-pdf writes one file per job once CUPS has handed it over.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (countPdfs() < before + 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(countPdfs(), before + 2);
}

// A print server alive but silent (stopped with SIGSTOP) ends the tool after --timeout seconds,
// with exit code 1 and the reason, where it would wait for good.
TEST_F(PrintToolCupsTest, ASilentServerEndsTheToolAfterItsTimeout)
{
    const pid_t cupsd = std::atoi(ReadFile(fs::path(m_server).parent_path() / "cupsd.pid").c_str());
    ASSERT_GT(cupsd, 0) << "the fixture recorded no cupsd pid";
    ASSERT_EQ(::kill(cupsd, SIGSTOP), 0);
    struct Resume
    {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{cupsd};
    const ToolRun run =
        Run({"--printer", m_queue, "--timeout", "2", "--dpi", "150", m_list.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the print server has not answered for 2 s"), std::string::npos)
        << run.err;
}

} // namespace
