// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

namespace saegimteul {

// A long job's progress on standard error, as "page 12/400" rewritten in place, when standard
// error is a terminal: from a second into the job on, so that a short job says nothing, and never
// into a file or a pipe, whose reader wants the messages alone.
class CTerminalProgress
{
public:
    CTerminalProgress();
    ~CTerminalProgress() { End(); }
    CTerminalProgress(const CTerminalProgress&) = delete;
    CTerminalProgress& operator=(const CTerminalProgress&) = delete;

    // `done` of the job's `total` pages are out.
    void Report(int64_t done, int64_t total);

    // Ends the line shown, if any, so that what follows starts a line of its own.
    void End();

private:
    bool m_terminal;
    std::chrono::steady_clock::time_point m_start;
    bool m_shown = false;
    int64_t m_done = -1; // the count shown last
};

} // namespace saegimteul
