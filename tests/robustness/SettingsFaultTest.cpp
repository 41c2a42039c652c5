// SPDX-License-Identifier: GPL-3.0-or-later
// AppSettings::Save under faults: killed at a thousand random moments, on a full file system and
// on a read-only one. Every time the store must read back as the old values or as the new ones,
// with everything else in it as it was: nothing already saved is ever lost.

#include "settings/AppSettings.h"
#include "support/Process.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using namespace saegimteul;

namespace {

namespace fs = std::filesystem;

constexpr int kCannotMount = 77;

std::u16string Digits(int n)
{
    std::u16string text;
    for (const char c : std::to_string(n))
        text.push_back(char16_t(c));
    return text;
}

auto Fields(const AppSettings& settings)
{
    return std::tie(settings.toPrint, settings.shuffle, settings.fontName);
}

// What Load makes of the store, starting from values that no save writes.
AppSettings Loaded()
{
    AppSettings settings{99, 99, u"?"};
    settings.Load();
    return settings;
}

// Another program's key, a long remark and our own values: what a save must keep around the
// three values it writes. The remark makes writing a good part of a save.
std::string StoreText(const std::string& foreign)
{
    return "Windows Registry Editor Version 5.00\n\n" + foreign +
           "\n[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n\"toPrint\"=dword:00000001\n"
           "\"shuffle\"=dword:00000004\n\"fontName\"=\"궁서\"\n";
}

std::string ForeignText()
{
    std::string foreign = "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n";
    for (int i = 0; i < 40; ++i)
        foreign += "\"v" + std::to_string(i) + "\"=hex:00,11,22,33,44,55,66,77\n";
    return foreign + "; " + std::string(20'000, 'x') + "\n";
}

const AppSettings kStored{1, 4, u"궁서"};

class SettingsFaultTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_scratch.Path().empty());
        if (const char* xdg = std::getenv("XDG_CONFIG_HOME"))
            m_savedXdg = xdg;
        m_config = m_scratch.Make("config");
        ::setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_savedXdg)
            ::setenv("XDG_CONFIG_HOME", m_savedXdg->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    fs::path Folder() const { return m_config / "Saegimteul"; }
    fs::path Store() const { return Folder() / "settings.reg"; }
    void WriteStore(std::string_view text) const
    {
        fs::create_directories(Folder());
        WriteFile(Store(), text);
    }
    // The names in the folder other than the store: temporary files of saves.
    size_t OtherNames() const
    {
        size_t count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
            count += entry.path().filename() != "settings.reg";
        return count;
    }

    // In memory where there is such a file system: a save's fsync then costs nothing, and a
    // thousand kills take seconds. Kills stop a process between system calls all the same.
    CScratchFolder m_scratch{fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                          : fs::temp_directory_path()};
    fs::path m_config;

private:
    std::optional<std::string> m_savedXdg;
};

AppSettings RoundSettings(int round)
{
    return {uint32_t(round % 3), uint32_t(1000 + round), u"글꼴" + Digits(round)};
}

// Starts savers: a small process, forked while the test is still small, that forks one child per
// round to save that round's settings. Forking from the test itself would grow slower with every
// round, as its memory grows (much of it under AddressSanitizer).
class CSaverZygote
{
public:
    CSaverZygote()
    {
        int commands[2];
        int reports[2];
        if (::pipe(commands) != 0 || ::pipe(reports) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(commands[1]);
            ::close(reports[0]);
            Serve(commands[0], reports[1]);
        }
        ::close(commands[0]);
        ::close(reports[1]);
        m_commands = commands[1];
        m_reports = reports[0];
    }
    ~CSaverZygote()
    {
        ::close(m_commands);
        ::close(m_reports);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    CSaverZygote(const CSaverZygote&) = delete;
    CSaverZygote& operator=(const CSaverZygote&) = delete;

    // Has a saver start on `round`; gives its pid once it is about to save, or -1.
    pid_t Start(int round) const
    {
        pid_t saver = -1;
        if (!Send(round) || ::read(m_reports, &saver, sizeof saver) != sizeof saver)
            return -1;
        return saver;
    }
    // Waits for the saver to end, killed or done. Only then is its pid given back to the system,
    // so that a kill before can never reach another process.
    bool Reap() const
    {
        pid_t done = 0;
        return Send(kReap) && ::read(m_reports, &done, sizeof done) == sizeof done;
    }

private:
    static constexpr int kReap = -1;

    bool Send(int command) const
    {
        return ::write(m_commands, &command, sizeof command) == sizeof command;
    }

    [[noreturn]] static void Serve(int commands, int reports)
    {
        int command = 0;
        while (::read(commands, &command, sizeof command) == sizeof command) {
            if (command == kReap) {
                int status = 0;
                const pid_t done = ::wait(&status);
                if (::write(reports, &done, sizeof done) != sizeof done)
                    break;
                continue;
            }
            if (::fork() == 0) {
                const pid_t self = ::getpid();
                if (::write(reports, &self, sizeof self) != sizeof self)
                    ::_exit(1);
                RoundSettings(command).Save();
                ::_exit(0);
            }
        }
        ::_exit(0);
    }

    pid_t m_pid = -1;
    int m_commands = -1;
    int m_reports = -1;
};

TEST_F(SettingsFaultTest, ThousandKilledSavesLeaveTheOldValuesOrTheNew)
{
    const std::string foreign = ForeignText();
    WriteStore(StoreText(foreign));
    const CSaverZygote savers;

    // The kill moments spread over a little more than a saver takes from its start to its end.
    constexpr int kCalibration = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalibration; ++i)
        ASSERT_TRUE(savers.Start(0) > 0 && savers.Reap());
    const auto save = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start) /
                      kCalibration;
    const int64_t latest = std::max<int64_t>(save.count() * 5 / 4, 100);
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int64_t> delay(0, latest);

    AppSettings old = Loaded();
    int kept = 0;
    int replaced = 0;
    for (int i = 1; i <= 1000; ++i) {
        const pid_t saver = savers.Start(i);
        ASSERT_GT(saver, 0) << "round " << i;
        ::usleep(useconds_t(delay(random)));
        ::kill(saver, SIGKILL);
        ASSERT_TRUE(savers.Reap()) << "round " << i;

        const AppSettings now = Loaded();
        if (Fields(now) == Fields(old)) {
            ++kept;
        } else {
            ASSERT_EQ(Fields(now), Fields(RoundSettings(i))) << "round " << i;
            ++replaced;
            old = now;
        }
        ASSERT_NE(ReadFile(Store()).find(foreign), std::string::npos) << "round " << i;
    }
    std::printf("1000 killed saves: %d kept the old values, %d wrote the new ones, %zu "
                "temporary files left behind (kill moments 0 to %lld us into a save)\n",
                kept, replaced, OtherNames(), static_cast<long long>(latest));

    // One save that ends clears what the killed ones left.
    RoundSettings(1001).Save();
    EXPECT_EQ(OtherNames(), 0u);
    EXPECT_EQ(Fields(Loaded()), Fields(RoundSettings(1001)));
}

// Runs `work` in a child with a private mount table and a small file system of its own mounted
// on the configuration folder; the mount goes with the child. The child exits with what `work`
// returns, or kCannotMount.
template<typename Work>
ChildEnd WithOwnFileSystem(const fs::path& where, Work work)
{
    return RunInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=512k,mode=0700") != 0)
            return kCannotMount;
        return work();
    });
}

TEST_F(SettingsFaultTest, FullFileSystemLosesNothing)
{
    const std::string before = StoreText(ForeignText());
    const ChildEnd end = WithOwnFileSystem(m_config, [&] {
        WriteStore(before);
        // Fill what is left of the file system.
        const int filler = ::open((m_config / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string chunk(4096, 'f');
        while (::write(filler, chunk.data(), chunk.size()) > 0) {
        }
        AppSettings{2, 5, u"맑은 고딕"}.Save();
        if (ReadFile(Store()) != before)
            return 1;
        if (OtherNames() != 0)
            return 2;
        // With room again, the next save gets through: it was the space that lacked.
        ::close(filler);
        fs::remove(m_config / "filler");
        AppSettings{2, 5, u"맑은 고딕"}.Save();
        return Fields(Loaded()) == Fields(AppSettings{2, 5, u"맑은 고딕"}) ? 0 : 3;
    });
    if (end.exited && end.code == kCannotMount)
        GTEST_SKIP() << "cannot mount a file system here";
    ASSERT_TRUE(end.exited) << "signal " << end.signal;
    EXPECT_NE(end.code, 1) << "the store changed";
    EXPECT_NE(end.code, 2) << "a temporary file was left";
    EXPECT_NE(end.code, 3) << "a save with room failed";
    EXPECT_EQ(end.code, 0);
}

TEST_F(SettingsFaultTest, ReadOnlyFileSystemLosesNothing)
{
    const std::string before = StoreText(ForeignText());
    const ChildEnd end = WithOwnFileSystem(m_config, [&] {
        WriteStore(before);
        // Read-only for root as well, unlike a folder's permissions.
        if (::mount(nullptr, m_config.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return kCannotMount;
        AppSettings{2, 5, u"맑은 고딕"}.Save();
        if (ReadFile(Store()) != before)
            return 1;
        return Fields(Loaded()) == Fields(kStored) ? 0 : 2;
    });
    if (end.exited && end.code == kCannotMount)
        GTEST_SKIP() << "cannot mount a file system here";
    ASSERT_TRUE(end.exited) << "signal " << end.signal;
    EXPECT_NE(end.code, 1) << "the store changed";
    EXPECT_EQ(end.code, 0);
}

} // namespace
