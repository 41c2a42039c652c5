// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ServerWatchdog.h"

#include <cstdio>
#include <unistd.h>

namespace saegimteul {

// A thread of its own ends the process once m_limit has passed since m_last, unless it is held or
// being destroyed. Progress() and Hold() move m_last under the mutex that Watch holds while it
// reads it. Hold() and the destructor also notify, because their flags change what Watch waits
// for.
CServerWatchdog::CServerWatchdog(std::chrono::seconds limit)
    : m_limit(limit), m_last(std::chrono::steady_clock::now()),
      m_thread(&CServerWatchdog::Watch, this)
{
}

CServerWatchdog::~CServerWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CServerWatchdog::Progress()
{
    const std::lock_guard lock(m_mutex);
    m_last = std::chrono::steady_clock::now();
}

void CServerWatchdog::Hold(bool held)
{
    {
        const std::lock_guard lock(m_mutex);
        m_held = held;
        m_last = std::chrono::steady_clock::now();
    }
    m_changed.notify_all();
}

void CServerWatchdog::Watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_done) {
        if (m_held) {
            m_changed.wait(lock, [this] { return m_done || !m_held; });
            continue;
        }
        if (m_changed.wait_until(lock, m_last + m_limit, [this] { return m_done || m_held; }))
            continue;
        // Progress() does not wake the wait, which runs to the old deadline, so m_last is looked
        // at again here. With a limit of 30 s and progress at 20 s, the thread wakes at 30 and
        // waits on until 50.
        if (std::chrono::steady_clock::now() >= m_last + m_limit) {
            std::fprintf(stderr,
                         "saegimteul-print: the print server has not answered for %lld s; given "
                         "up (--timeout S waits longer)\n",
                         static_cast<long long>(m_limit.count()));
            std::fflush(stderr);
            ::_exit(1); // the main thread may wait inside CUPS for good: nothing else can end it
        }
    }
}

} // namespace saegimteul
