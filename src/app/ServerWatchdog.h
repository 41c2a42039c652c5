// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace saegimteul {

// Ends the tool when the print server stops answering: every CUPS call can wait without a limit
// on a server that is alive but does not answer. While watched, work that goes on calls
// Progress(); when `limit` passes without it, the reason is said on standard error and the process
// ends with exit code 1, wherever the work waits.
class CServerWatchdog
{
public:
    explicit CServerWatchdog(std::chrono::seconds limit);
    ~CServerWatchdog();
    CServerWatchdog(const CServerWatchdog&) = delete;
    CServerWatchdog& operator=(const CServerWatchdog&) = delete;

    void Progress();
    // While held the tool waits for its user (the stack turned over), not for the server: no
    // answer is due, and the limit starts again once released.
    void Hold(bool held);

private:
    void Watch();

    std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_last;
    bool m_done = false;
    bool m_held = false;
    std::thread m_thread;
};

} // namespace saegimteul
