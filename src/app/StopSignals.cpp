// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StopSignals.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <system_error>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace saegimteul {

namespace {

// Makes the eventfd `fd` poll readable.
void Set(int fd)
{
    const uint64_t one = 1;
    // Only an interrupted write is tried again; any other failure ends the loop.
    while (::write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

} // namespace

CStopSignals::CStopSignals()
{
    sigemptyset(&m_set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&m_set, signal);
    sigset_t before;
    // Blocked before the thread starts, because threads inherit the mask. A thread started before
    // this would still take the signals in the default way.
    pthread_sigmask(SIG_BLOCK, &m_set, &before);
    m_signals = signalfd(-1, &m_set, SFD_CLOEXEC);
    m_wake = eventfd(0, EFD_CLOEXEC);
    m_told = eventfd(0, EFD_CLOEXEC);
    if (m_signals >= 0 && m_wake >= 0 && m_told >= 0) {
        try {
            m_thread = std::thread(&CStopSignals::Watch, this);
        } catch (const std::system_error&) {
        }
    }
    // Nobody to hear them: the signals end the process as they did before, rather than not at all.
    if (!m_thread.joinable())
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

CStopSignals::~CStopSignals()
{
    // Watch polls these descriptors, so it is woken and joined before they are closed.
    if (m_thread.joinable()) {
        Set(m_wake);
        m_thread.join();
    }
    for (const int fd : {m_signals, m_wake, m_told}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void CStopSignals::BeginJob()
{
    // Watch holds this lock from its test of m_begun to the exit, so once BeginJob returns a
    // signal no longer ends the process from there.
    const std::lock_guard lock(m_begin);
    m_begun = true;
}

void CStopSignals::Watch()
{
    pollfd watched[2] = {{m_signals, POLLIN, 0}, {m_wake, POLLIN, 0}};
    while (true) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Tested first: when the destructor and a signal come together, the signal is left unread.
        if (watched[1].revents != 0)
            return;
        signalfd_siginfo info;
        if (::read(m_signals, &info, sizeof info) == ssize_t(sizeof info)) {
            {
                const std::lock_guard lock(m_begin);
                if (!m_begun)
                    ::_exit(SignalExit(int(info.ssi_signo)));
            }
            int none = 0;
            // Only the first signal is kept: after SIGINT a SIGTERM leaves m_heard as it is. It is
            // stored before m_told is set, so whoever that wakes finds the number there.
            m_heard.compare_exchange_strong(none, int(info.ssi_signo));
            Set(m_told);
        }
    }
}

} // namespace saegimteul
