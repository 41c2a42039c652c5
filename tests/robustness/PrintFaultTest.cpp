// A print job whose printer fails between the moment its device settings were obtained and the
// moment it prints: the queue removed, or the CUPS server gone. The job must end with a result
// that says so, without hanging or crashing. The test runs a CUPS server of its own with one
// cups-pdf queue (tests/print/cups-fixture.sh), so the servers of other tests are left alone.

#include "DeviceSettings.h"
#include "Fonts.h"
#include "PageRenderer.h"
#include "PrintJob.h"
#include "PrinterMetrics.h"
#include "ProcessSupport.h"
#include "WordList.h"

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

namespace fs = std::filesystem;

void PrintTo(PrintResult result, std::ostream* out)
{
    static const char* const kNames[] = {"Sent", "NothingToPrint", "NoPrinter", "Refused",
                                         "PageNotPrepared"};
    const auto index = size_t(result);
    *out << (index < std::size(kNames) ? kNames[index] : "an unknown result");
}

namespace {

// Pages at 150 dpi are small enough for a whole job to take a fraction of a second.
constexpr int kDpi = 150;
// Well above the time a one-page job takes; a job still running then hangs.
constexpr unsigned kJobSeconds = 30;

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
    None,          // the printer is still there: the job goes out
    QueueRemoved,  // lpadmin -x removes the queue
    ServerStopped, // the server ends, its socket gone with it
};

void Inject(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return;
    case Fault::QueueRemoved:
        ASSERT_EQ(std::system(("lpadmin -x '" + QueueName() + "'").c_str()), 0);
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

        const fs::path words = g_scratch->Path() / "cards.txt";
        std::string text = "[data]\n";
        for (const char* card : {"天 하늘 천", "地 땅 지", "玄 검을 현", "黃 누를 황", "宇 집 우"})
            text += std::string(card) + "\n";
        WriteBytes(words, text);
        ASSERT_EQ(m_list.LoadWordList(words, 0), LoadResult::Ok);
    }

    void TearDown() override { EXPECT_EQ(RunFixture("stop"), 0); }

    CWordList m_list;
};

// The device settings come from the live queue; the fault strikes before "인쇄". The job runs in
// a child process under a watchdog, so that a hang or a crash shows as how the child ended.
TEST_P(PrintFaultTest, JobEndsWithItsResult)
{
    const FaultRow& row = GetParam();
    const std::unique_ptr<QPrinter> devMode = ObtainDevMode(QString::fromStdString(QueueName()));
    ASSERT_TRUE(devMode) << "the queue has no device settings";
    devMode->setResolution(kDpi);
    const PrinterMetrics metrics = ReadPrinterMetrics(devMode.get());

    Inject(row.fault);
    if (HasFatalFailure())
        return;

    const ChildEnd end = RunInChild([&] {
        const CWatchdog watchdog(kJobSeconds);
        return int(PrintAll(devMode.get(), metrics, m_list, PageStyle{2, {}}, 1));
    });
    ASSERT_TRUE(end.exited) << "the job was ended by signal " << end.signal
                            << (end.signal == SIGALRM ? " (it hung)" : "");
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
                                                  {PrintResult::NoPrinter, PrintResult::Refused}}),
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
