// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Processes and their limits: a watchdog against hangs, a bound Unix socket, the bytes this
// process has read, work run in a child process, a limit to the size of the files a child
// writes, a wait for a condition, sparse files, and a terminal for a child.

#include "support/ScratchFolder.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pty.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace saegimteul {

// Ends the process with SIGALRM if it is still alive after `seconds`: a hang fails the test
// run instead of blocking it.
class CWatchdog
{
public:
    explicit CWatchdog(unsigned seconds) { ::alarm(seconds); }
    ~CWatchdog() { ::alarm(0); }
    CWatchdog(const CWatchdog&) = delete;
    CWatchdog& operator=(const CWatchdog&) = delete;
};

// A Unix stream socket bound to `path`, listening, for as long as the object lives.
class CUnixSocket
{
public:
    explicit CUnixSocket(const std::filesystem::path& path)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string& name = path.native();
        m_bound =
            m_fd >= 0 && name.size() < sizeof address.sun_path &&
            (std::memcpy(address.sun_path, name.c_str(), name.size() + 1),
             ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) &&
            ::listen(m_fd, 1) == 0;
    }
    ~CUnixSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CUnixSocket(const CUnixSocket&) = delete;
    CUnixSocket& operator=(const CUnixSocket&) = delete;

    bool Bound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};

// Bytes this process has read through read-like system calls so far (rchar of /proc/self/io).
inline uint64_t BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string field;
    uint64_t value = 0;
    while (io >> field >> value) {
        if (field == "rchar:")
            return value;
    }
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

// What a child process ended with.
struct ChildEnd
{
    bool exited = false;
    int code = 0;   // the exit code when it exited
    int signal = 0; // the signal that ended it otherwise
};

// Runs `work` in a child process, which exits with what `work` returns; the child never returns
// into the test runner.
template<typename Work>
ChildEnd RunInChild(Work work)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work());
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ChildEnd end;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : 0;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

// While the object lives, no file this process or a child started meanwhile writes grows beyond
// `bytes`: a write past it fails with EFBIG, as a full disk fails one with ENOSPC, where a test
// cannot mount a small file system. SIGXFSZ is ignored meanwhile, so that the write fails instead
// of ending the writer.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_was);
        const rlimit limit{bytes, m_was.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        m_action = ::signal(SIGXFSZ, SIG_IGN);
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_was);
        ::signal(SIGXFSZ, m_action);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool Set() const { return m_set; }

private:
    rlimit m_was{};
    bool m_set = false;
    void (*m_action)(int) = SIG_DFL;
};

// Whether `condition` came to hold within `limit`, asked every few milliseconds: a wait that ends
// as soon as it holds, whatever the machine's speed.
template<typename Condition>
bool PollUntil(Condition condition, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A pseudo-terminal for a child to be started on: `terminal` the test's side, `tool` the child's,
// both closed on exec; raw, so that the bytes arrive as written (no "\r" added before a "\n").
// Whether it could be had.
inline bool OpenRawTerminal(int& terminal, int& tool)
{
    if (openpty(&terminal, &tool, nullptr, nullptr, nullptr) != 0)
        return false;
    termios mode{};
    if (tcgetattr(tool, &mode) != 0)
        return false;
    cfmakeraw(&mode);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    fcntl(tool, F_SETFD, FD_CLOEXEC);
    return tcsetattr(tool, TCSANOW, &mode) == 0;
}

// A file of `size` bytes that holds `head` and then a hole, so that it takes no disk space.
inline void WriteSparse(const std::filesystem::path& path, std::string_view head, off_t size)
{
    WriteFile(path, head);
    ASSERT_EQ(::truncate(path.c_str(), size), 0) << std::strerror(errno);
}

} // namespace saegimteul
