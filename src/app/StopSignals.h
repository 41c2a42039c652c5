// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

namespace saegimteul {

// SIGINT, SIGTERM and SIGHUP, while the object lives, give the job up instead of ending the
// process where it stands, which would leave the job's staging and spool files behind and a job
// it sent on the print server. They are blocked from the object on, in this thread and every one
// started after it, and heard on a thread of its own (a signalfd), so create it before any other
// thread starts. Where that thread cannot be had they are left as they were.
//
// Until the job begins (BeginJob) a signal ends the process at once, from that thread: nothing is
// made yet that the job would undo, and the tool may be waiting on a print server that does not
// answer, asked for its printers or its queue, where it would never come to hear the signal.
class CStopSignals
{
public:
    CStopSignals();
    // The signals stay blocked: the process is on its way out, and one more that comes now must
    // not end it before it has cleaned up.
    ~CStopSignals();
    CStopSignals(const CStopSignals&) = delete;
    CStopSignals& operator=(const CStopSignals&) = delete;

    // The first of the signals that came, or 0 for none.
    int Heard() const { return m_heard.load(); }
    // A descriptor that polls readable once a signal has come, for a wait that is no job's
    // progress (a question on the terminal).
    int HeardFd() const { return m_told; }
    // From now on a signal gives the job up through its progress instead of ending the process;
    // one that has come already ended it.
    void BeginJob();

private:
    void Watch();

    sigset_t m_set;
    int m_signals = -1; // the signalfd
    int m_wake = -1;    // an eventfd that ends the watch
    int m_told = -1;    // an eventfd set once a signal has come
    std::atomic<int> m_heard{0};
    std::mutex m_begin; // held while a signal before the job ends the process
    bool m_begun = false;
    std::thread m_thread;
};

// The exit code of a process given up by signal `signal`, as a shell reports a process it ended.
constexpr int SignalExit(int signal)
{
    return 128 + signal;
}

} // namespace saegimteul
