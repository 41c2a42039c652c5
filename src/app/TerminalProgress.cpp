// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TerminalProgress.h"

#include <cstdio>
#include <unistd.h>

namespace saegimteul {

namespace {

// How long a job runs before its progress is shown.
constexpr std::chrono::seconds kQuietStart(1);

} // namespace

CTerminalProgress::CTerminalProgress()
    : m_terminal(isatty(STDERR_FILENO) == 1), m_start(std::chrono::steady_clock::now())
{
}

void CTerminalProgress::Report(int64_t done, int64_t total)
{
    // The job tells its last count again once the document has gone out: said once is enough.
    if (!m_terminal || done == m_done || std::chrono::steady_clock::now() - m_start < kQuietStart)
        return;
    m_done = done;
    // The numbers only grow, so each line covers the one before.
    std::fprintf(stderr, "\rpage %lld/%lld", static_cast<long long>(done),
                 static_cast<long long>(total));
    m_shown = true;
}

void CTerminalProgress::End()
{
    if (m_shown)
        std::fputc('\n', stderr);
    m_shown = false;
}

} // namespace saegimteul
