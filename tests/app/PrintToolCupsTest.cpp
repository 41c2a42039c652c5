// SPDX-License-Identifier: GPL-3.0-or-later
// saegimteul-print sending a job to a real CUPS queue (the tests' own cups-pdf printer).

#include "support/Process.h"
#include "support/ToolRun.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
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

    // The fixture's cupsd, stopped with SIGSTOP, so that it is alive but answers nothing, while
    // the object lives.
    class CSilentServer
    {
    public:
        explicit CSilentServer(const char* server)
            : m_pid(std::atoi(ReadFile(fs::path(server).parent_path() / "cupsd.pid").c_str()))
        {
            m_stopped = m_pid > 0 && ::kill(m_pid, SIGSTOP) == 0;
        }
        ~CSilentServer() { Resume(); }
        CSilentServer(const CSilentServer&) = delete;
        CSilentServer& operator=(const CSilentServer&) = delete;

        bool Stopped() const { return m_stopped; }
        void Resume()
        {
            if (m_stopped)
                ::kill(m_pid, SIGCONT);
            m_stopped = false;
        }

    private:
        pid_t m_pid;
        bool m_stopped = false;
    };

    // The queue's jobs, finished ones too, as lpstat lists them, one a line; "?" when the server
    // did not answer.
    std::string QueueJobs() const { return Lpstat("-W all -o"); }

    std::string Lpstat(const std::string& options) const
    {
        const std::string command = "lpstat " + options + " " + m_queue + " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return "?";
        std::string jobs;
        char piece[4096];
        for (size_t n; (n = std::fread(piece, 1, sizeof piece, pipe)) > 0;)
            jobs.append(piece, n);
        return ::pclose(pipe) == 0 ? jobs : "?";
    }

    // The queue's unfinished jobs, one a line; "?" when the server did not answer.
    std::string WaitingJobs() const { return Lpstat("-W not-completed -o"); }

    // Runs the CUPS command `command` on the tests' queue: whether it did what it says.
    bool OnQueue(const std::string& command) const
    {
        return std::system((command + " " + m_queue + " >/dev/null 2>&1").c_str()) == 0;
    }

    // How many PDF files cups-pdf has written.
    int PrintedFiles() const
    {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(m_out))
            n += entry.path().extension() == ".pdf";
        return n;
    }

    const char* m_queue = nullptr;
    const char* m_out = nullptr;
    const char* m_server = nullptr;
    fs::path m_list;
};

// Whether process `pid` blocks SIGINT, SIGTERM and SIGHUP: the tool hears them from then on.
bool BlocksStopSignals(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigBlk:")) {
            const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
            const unsigned long long wanted =
                1ULL << (SIGINT - 1) | 1ULL << (SIGTERM - 1) | 1ULL << (SIGHUP - 1);
            return (blocked & wanted) == wanted;
        }
    }
    return false;
}

// Whether started process `pid` has ended, its exit code then in `code` as ToolTest::Wait gives it.
bool Ended(pid_t pid, int& code)
{
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) != pid)
        return false;
    code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

TEST_F(PrintToolCupsTest, NamedAndDefaultPrinterReceiveTheDocument)
{
    const char* queue = m_queue;
    const fs::path& list = m_list;
    const int before = PrintedFiles();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--printer", queue, "--dpi", "150", list.string()},
          std::vector<std::string>{"--dpi", "150", list.string()}}) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    // cups-pdf writes one file per job once CUPS has handed it over.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (PrintedFiles() < before + 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(PrintedFiles(), before + 2);
}

// A quiz goes to the printer as its pages, on A4 upright: the three cards' questions, then the
// answers.
TEST_F(PrintToolCupsTest, ASheetGoesToThePrinterOnItsPaper)
{
    const int before = PrintedFiles();
    const ToolRun run = Run({"--printer", m_queue, "--dpi", "150", "--sheet", "quiz", m_list});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (PrintedFiles() < before + 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(PrintedFiles(), before + 1);
    fs::path newest;
    for (const auto& entry : fs::directory_iterator(m_out)) {
        if (entry.path().extension() == ".pdf" &&
            (newest.empty() || entry.last_write_time() > fs::last_write_time(newest)))
            newest = entry.path();
    }
    const std::string command = "pdfinfo '" + newest.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string info;
    char piece[4096];
    for (size_t n; (n = std::fread(piece, 1, sizeof piece, pipe)) > 0;)
        info.append(piece, n);
    ::pclose(pipe);
    int pages = 0;
    double width = 0, height = 0;
    if (const size_t at = info.find("Pages:"); at != std::string::npos)
        std::sscanf(info.c_str() + at, "Pages: %d", &pages);
    if (const size_t at = info.find("Page size:"); at != std::string::npos)
        std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height);
    EXPECT_EQ(pages, 2) << info;
    EXPECT_NEAR(width, 595, 1) << info;
    EXPECT_NEAR(height, 842, 1) << info;
}

// A print server alive but silent (stopped with SIGSTOP) ends the tool after --timeout seconds,
// with exit code 1 and the reason, where it would wait for good.
TEST_F(PrintToolCupsTest, ASilentServerEndsTheToolAfterItsTimeout)
{
    const CSilentServer silent(m_server);
    ASSERT_TRUE(silent.Stopped()) << "the fixture's cupsd could not be stopped";
    const ToolRun run =
        Run({"--printer", m_queue, "--timeout", "2", "--dpi", "150", m_list.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the print server has not answered for 2 s"), std::string::npos)
        << run.err;
}

// A signal while the tool waits on a silent server, before it has made anything, ends it at once
// with 128 + the signal, long before --timeout; once the server answers again it holds no job
// of the tool's and nothing is printed.
TEST_F(PrintToolCupsTest, ASignalEndsTheToolWaitingOnASilentServer)
{
    const struct
    {
        const char* name;
        int signal;
    } rows[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const auto& row : rows) {
        const std::string jobsBefore = QueueJobs();
        ASSERT_NE(jobsBefore, "?") << row.name;
        const int printedBefore = PrintedFiles();
        CSilentServer silent(m_server);
        ASSERT_TRUE(silent.Stopped()) << "the fixture's cupsd could not be stopped";
        const fs::path err = m_dir / "stderr";
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t pid = Start(
            {"--printer", m_queue, "--timeout", "600", "--dpi", "150", m_list.string()}, errFd);
        ::close(errFd);
        ASSERT_GT(pid, 0) << row.name;
        const bool listening =
            PollUntil([&] { return BlocksStopSignals(pid); }, std::chrono::seconds(60));
        ::kill(pid, listening ? row.signal : SIGKILL);
        int code = -1;
        const bool ended = PollUntil([&] { return Ended(pid, code); }, std::chrono::seconds(60));
        if (!ended)
            ::kill(pid, SIGKILL);
        silent.Resume();
        if (!ended)
            Wait(pid);
        ASSERT_TRUE(listening) << row.name;
        EXPECT_TRUE(ended) << row.name << ": still waiting on the server";
        EXPECT_EQ(code, 128 + row.signal) << row.name << ReadFile(err);
        EXPECT_EQ(QueueJobs(), jobsBefore) << row.name;
        EXPECT_EQ(PrintedFiles(), printedBefore) << row.name;
    }
}

// Whether the process `pid` holds a file open that has no name in `folder` (yet).
bool HoldsUnnamed(pid_t pid, const fs::path& folder)
{
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(fd.path(), error).string();
        if (target.starts_with(folder.string() + "/") && target.ends_with(" (deleted)"))
            return true;
    }
    return false;
}

// Whether `signal`, sent to process `pid`, still waits for the process to take it.
bool Pending(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("ShdPnd:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    }
    return false;
}

// A signal while the tool sends its finished document to a server that has fallen silent gives
// the job up there too: the tool ends with 128 + the signal, long before --timeout, and leaves no
// spool file; with the server silent for good it does not wait for it. A server silent only for
// a moment names the job it made meanwhile, and the tool cancels it there.
TEST_F(PrintToolCupsTest, ASignalWhileSendingToASilentServerGivesTheJobUp)
{
    std::string cards = "[data]\n";
    for (int i = 0; i < 50 * 200; ++i)
        cards += "天 하늘 천\n";
    const fs::path list = List("pages.txt", cards);
    const fs::path spool = m_dir / "tmp";
    fs::create_directory(spool);
    const auto spoolFile = [&] {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(spool, error))
            if (entry.path().filename().string().starts_with("saegimteul-spool-"))
                return entry.path();
        return fs::path();
    };
    for (const bool forGood : {true, false}) {
        const char* row = forGood ? "silent for good" : "silent for a moment";
        // Disabled, the queue holds a job it took rather than print it.
        ASSERT_TRUE(OnQueue("cupsdisable")) << row;
        const std::string waiting = WaitingJobs();
        ASSERT_NE(waiting, "?") << row;
        const fs::path err = m_dir / "stderr";
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t pid =
            Start({"--printer", m_queue, "--timeout", "600", "--dpi", "600", list.string()}, errFd,
                  -1, {"TMPDIR=" + spool.string()});
        ::close(errFd);
        ASSERT_GT(pid, 0) << row;
        // The server falls silent while the pages go into the spool file, which has no name
        // until the finished document goes to the server.
        const bool writing =
            PollUntil([&] { return HoldsUnnamed(pid, spool); }, std::chrono::seconds(60));
        CSilentServer silent(m_server);
        const bool sending =
            writing && silent.Stopped() &&
            PollUntil([&] { return !spoolFile().empty(); }, std::chrono::seconds(120));
        ::kill(pid, sending ? SIGINT : SIGKILL);
        int code = -1;
        bool ended = false;
        if (forGood) {
            ended = PollUntil([&] { return Ended(pid, code); }, std::chrono::seconds(60));
            silent.Resume();
        } else {
            // Once the tool has heard the signal.
            PollUntil([&] { return !Pending(pid, SIGINT); }, std::chrono::seconds(60));
            silent.Resume();
            ended = PollUntil([&] { return Ended(pid, code); }, std::chrono::seconds(60));
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            Wait(pid);
        }
        ASSERT_TRUE(sending) << row << ": the document was not sent" << ReadFile(err);
        EXPECT_TRUE(ended) << row << ": still waiting on the server";
        EXPECT_EQ(code, 128 + SIGINT) << row << ReadFile(err);
        EXPECT_TRUE(spoolFile().empty()) << row;
        if (!forGood) {
            EXPECT_EQ(WaitingJobs(), waiting) << row;
        }
        // What a server silent for good makes of the request it never answered is its own.
        OnQueue("cancel -a");
        ASSERT_TRUE(OnQueue("cupsenable")) << row;
    }
}

// The calibration sheet on the fixture's queue, which prints one side: once the fronts have gone
// out the tool asks on its terminal for the stack to go back as it came out, turned over the
// edge asked for, and "q" gives the backs up.
TEST_F(PrintToolCupsTest, TheTerminalIsToldWhichEdgeToTurn)
{
    for (const std::string edge : {"long", "short"}) {
        const int printedBefore = PrintedFiles();
        int terminal = -1;
        int tool = -1;
        ASSERT_TRUE(OpenRawTerminal(terminal, tool));
        const pid_t pid =
            Start({"--calibration-sheet", "--printer", m_queue, "--flip", edge, "--dpi", "150"},
                  tool, tool);
        ::close(tool);
        ASSERT_GT(pid, 0) << edge;
        // What the tool says up to its question, or until it ends without one.
        std::string said;
        int code = -1;
        bool ended = false;
        const bool asked = PollUntil(
            [&] {
                pollfd ready{terminal, POLLIN, 0};
                char piece[4096];
                if (::poll(&ready, 1, 100) > 0)
                    if (const ssize_t n = ::read(terminal, piece, sizeof piece); n > 0)
                        said.append(piece, size_t(n));
                ended = ended || Ended(pid, code);
                return said.ends_with("): ") || ended;
            },
            std::chrono::seconds(120));
        if (!ended) {
            if (!asked || ::write(terminal, "q\n", 2) != 2)
                ::kill(pid, SIGKILL);
            // Until the tool has closed its end of the terminal.
            for (char piece[4096]; ::read(terminal, piece, sizeof piece) > 0;) {
            }
            code = Wait(pid);
        }
        ::close(terminal);
        ASSERT_TRUE(asked && !ended) << edge << said;
        EXPECT_NE(said.find("Take the printed stack as it came out, turn it over its " + edge +
                            " edge and put it back in the tray"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("--calibration-sheet"), std::string::npos) << said;
        EXPECT_EQ(code, 1) << edge;
        // The fronts' job written before the next test of the queue's folder.
        EXPECT_TRUE(
            PollUntil([&] { return PrintedFiles() > printedBefore; }, std::chrono::seconds(120)))
            << edge;
    }
}

} // namespace
