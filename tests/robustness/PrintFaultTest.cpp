// SPDX-License-Identifier: GPL-3.0-or-later
// A print job whose printer fails between the moment its device settings were obtained and the
// moment it prints: the queue removed, or the CUPS server gone. The job must end with a result
// that says so, without hanging or crashing. The test runs a CUPS server of its own with one
// cups-pdf queue (tests/print/cups-fixture.sh), so the servers of other tests are left alone.

#include "print/DeviceSettings.h"
#include "print/PrintJob.h"
#include "print/PrinterMetrics.h"
#include "render/Fonts.h"
#include "render/PageRenderer.h"
#include "support/Process.h"
#include "support/TestOutput.h"
#include "wordlist/WordList.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace saegimteul;

namespace fs = std::filesystem;

namespace saegimteul {

// Beside the enum, where gtest's printer finds it, and by value, so that no result is misnamed.
void PrintTo(PrintResult result, std::ostream* out)
{
    switch (result) {
    case PrintResult::Sent:
        *out << "Sent";
        return;
    case PrintResult::NothingToPrint:
        *out << "NothingToPrint";
        return;
    case PrintResult::NoPrinter:
        *out << "NoPrinter";
        return;
    case PrintResult::Refused:
        *out << "Refused";
        return;
    case PrintResult::Stopped:
        *out << "Stopped";
        return;
    case PrintResult::PageNotPrepared:
        *out << "PageNotPrepared";
        return;
    case PrintResult::Cancelled:
        *out << "Cancelled";
        return;
    case PrintResult::OutOfMemory:
        *out << "OutOfMemory";
        return;
    }
    *out << "PrintResult(" << int(result) << ')';
}

} // namespace saegimteul

namespace {

// Pages at 150 dpi are small enough for a whole job to take a fraction of a second.
constexpr int kDpi = 150;
// Well above the time a one-page job takes; a job still running then hangs.
constexpr unsigned kJobSeconds = 30;
// The child's exit code when the job never was mid-way for the fault to strike.
constexpr int kNeverStruck = 99;

// The server's folder and queue, named after this process so that runs side by side never share
// them. CUPS reads CUPS_SERVER once, so main sets it before anything can ask.
CScratchFolder* g_scratch = nullptr;
fs::path StateFolder()
{
    return g_scratch->Path() / "cups";
}
std::string QueueName()
{
    return "saegimteul-fault-" + std::to_string(::getpid());
}

int RunFixture(const char* action)
{
    const std::string command = "bash '" SAEGIMTEUL_CUPS_FIXTURE "' " + std::string(action) + " '" +
                                StateFolder().string() + "' '" + QueueName() + "'";
    return std::system(command.c_str());
}

// The pid of the server the fixture started; nothing when it recorded none.
std::optional<pid_t> ServerPid()
{
    std::ifstream in(StateFolder() / "cupsd.pid");
    pid_t pid = 0;
    if (!(in >> pid) || pid <= 0)
        return std::nullopt;
    return pid;
}

// Whether `pid` has ended: no longer there, or a zombie that nobody has reaped yet.
bool Ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const size_t name_end = line.rfind(')');
    return name_end == std::string::npos || line.compare(name_end + 2, 1, "Z") == 0;
}

// What goes wrong between obtaining the device settings and printing.
enum class Fault
{
    None,                        // the printer is still there: the job goes out
    QueueRemoved,                // lpadmin -x removes the queue
    ServerStopped,               // the server ends, its socket gone with it
    QueueRemovedWhilePrinting,   // the queue goes while the job's pages are drawn
    QueueRejectingWhilePrinting, // cupsreject: the queue takes no more jobs
    QueueDisabledWhilePrinting,  // cupsdisable: the queue takes jobs but prints none
};

// The command that strikes while the job's pages are drawn; none for the other faults.
std::string WhilePrinting(Fault fault, const std::string& queue)
{
    switch (fault) {
    case Fault::QueueRemovedWhilePrinting:
        return "lpadmin -x '" + queue + "'";
    case Fault::QueueRejectingWhilePrinting:
        return "cupsreject '" + queue + "'";
    case Fault::QueueDisabledWhilePrinting:
        return "cupsdisable '" + queue + "'";
    default:
        return {};
    }
}

// Removes the queue; true when lpadmin did. A child process passes its parent's queue name, as
// QueueName() there would name another.
bool RemoveQueue(const std::string& queue = QueueName())
{
    return std::system(("lpadmin -x '" + queue + "'").c_str()) == 0;
}

void Inject(Fault fault)
{
    switch (fault) {
    case Fault::None:
    case Fault::QueueRemovedWhilePrinting:
    case Fault::QueueRejectingWhilePrinting:
    case Fault::QueueDisabledWhilePrinting:
        return;
    case Fault::QueueRemoved:
        ASSERT_TRUE(RemoveQueue());
        return;
    case Fault::ServerStopped: {
        const std::optional<pid_t> pid = ServerPid();
        ASSERT_TRUE(pid) << "the fixture recorded no cupsd pid";
        ASSERT_EQ(::kill(*pid, SIGTERM), 0) << std::strerror(errno);
        for (int i = 0; i < 100 && !Ended(*pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(Ended(*pid)) << "cupsd " << *pid << " did not end";
        return;
    }
    }
}

struct FaultRow
{
    std::string name;
    Fault fault;
    std::vector<PrintResult> allowed;
};

void PrintTo(const FaultRow& row, std::ostream* out)
{
    *out << row.name;
}

class PrintFaultTest : public testing::TestWithParam<FaultRow>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RunFixture("start"), 0) << "cups-fixture.sh could not start the server";
        std::ifstream unavailable(StateFolder() / "unavailable");
        std::string reason;
        if (std::getline(unavailable, reason))
            GTEST_SKIP() << reason;

        std::string cards;
        for (const char* card : {"天 하늘 천", "地 땅 지", "玄 검을 현", "黃 누를 황", "宇 집 우"})
            cards += std::string(card) + "\n";
        const fs::path words = g_scratch->Path() / "cards.txt";
        WriteFile(words, "[data]\n" + cards);
        ASSERT_EQ(m_list.LoadWordList(words, 0), LoadResult::Ok);
        // Three pages: a job with sheets still to come after its first, for a fault to strike.
        std::string many = "[data]\n";
        for (int i = 0; i < 30; ++i)
            many += cards;
        const fs::path manyWords = g_scratch->Path() / "many.txt";
        WriteFile(manyWords, many);
        ASSERT_EQ(m_longList.LoadWordList(manyWords, 0), LoadResult::Ok);
    }

    void TearDown() override { EXPECT_EQ(RunFixture("stop"), 0); }

    CWordList m_list;
    CWordList m_longList;
};

// The device settings come from the live queue; the fault strikes before "인쇄", or while the
// job's pages are drawn. The job runs in a child process under a watchdog, so that a hang or a
// crash shows as how the child ended.
TEST_P(PrintFaultTest, JobEndsWithItsResult)
{
    const FaultRow& row = GetParam();
    const std::unique_ptr<QPrinter> printer = MakePrinter(QString::fromStdString(QueueName()));
    ASSERT_TRUE(printer) << "the queue has no device settings";
    const std::string strike = WhilePrinting(row.fault, QueueName());
    const bool whilePrinting = !strike.empty();
    printer->setResolution(kDpi);
    const PrinterMetrics metrics = ReadMetrics(printer.get());

    Inject(row.fault);
    if (HasFatalFailure())
        return;

    const ChildEnd end = RunInChild([&] {
        const CWatchdog watchdog(kJobSeconds);
        // Strikes once the first sheet has gone out and before the last, so that the job is
        // surely under way, whatever the machine's speed. (The child's own QueueName() would
        // name another queue: the command is the parent's.)
        bool struck = false;
        const auto strikeMidJob = [&](int64_t sheets, int64_t total) {
            if (whilePrinting && !struck && sheets > 0 && sheets < total)
                struck = std::system(strike.c_str()) == 0; // a failed command tries again
            return true;
        };
        const PrintResult result =
            PrintAll(printer.get(), metrics, whilePrinting ? m_longList : m_list,
                     PageStyle{PrintContent::HanjaAndHangul, {}}, 1, {}, strikeMidJob);
        return whilePrinting && !struck ? kNeverStruck : int(result);
    });
    ASSERT_TRUE(end.exited) << "the job was ended by signal " << end.signal
                            << (end.signal == SIGALRM ? " (it hung)" : "");
    ASSERT_NE(end.code, kNeverStruck) << "the job ended before the fault could strike";
    const auto result = PrintResult(end.code);
    EXPECT_NE(std::find(row.allowed.begin(), row.allowed.end(), result), row.allowed.end())
        << "the job ended with " << testing::PrintToString(result);
}

INSTANTIATE_TEST_SUITE_P(Faults, PrintFaultTest,
                         testing::Values(FaultRow{"NoFault", Fault::None, {PrintResult::Sent}},
                                         FaultRow{"QueueRemoved",
                                                  Fault::QueueRemoved,
                                                  {PrintResult::NoPrinter, PrintResult::Refused}},
                                         FaultRow{"ServerStopped",
                                                  Fault::ServerStopped,
                                                  {PrintResult::NoPrinter, PrintResult::Refused}},
                                         FaultRow{"QueueRemovedWhilePrinting",
                                                  Fault::QueueRemovedWhilePrinting,
                                                  {PrintResult::NoPrinter, PrintResult::Refused}},
                                         // Reported sent before the job's fate was asked of CUPS.
                                         FaultRow{"QueueRejectingWhilePrinting",
                                                  Fault::QueueRejectingWhilePrinting,
                                                  {PrintResult::Refused}},
                                         FaultRow{"QueueDisabledWhilePrinting",
                                                  Fault::QueueDisabledWhilePrinting,
                                                  {PrintResult::Stopped}}),
                         RowName());

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    CScratchFolder scratch;
    if (scratch.Path().empty()) {
        std::fprintf(stderr, "PrintFaultTest: no scratch folder\n");
        return 1;
    }
    g_scratch = &scratch;
    ::setenv("CUPS_SERVER", (StateFolder() / "cups.sock").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch.Path() / "config").c_str(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFontSubstitutions();
    return RUN_ALL_TESTS();
}
