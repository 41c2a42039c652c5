// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CupsJobs.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cups/cups.h>

namespace saegimteul {

namespace {

// This user's jobs on the queue, all of them, while in scope.
class CJobs
{
public:
    explicit CJobs(const QByteArray& queue)
        : m_count(
              cupsGetJobs2(CUPS_HTTP_DEFAULT, &m_jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL))
    {
    }
    ~CJobs() { cupsFreeJobs(m_count, m_jobs); }
    CJobs(const CJobs&) = delete;
    CJobs& operator=(const CJobs&) = delete;

    // Whether the server answered: a queue without jobs answers with none, a server that cannot
    // be reached with an error.
    bool Answered() const { return m_count >= 0 && cupsLastError() <= IPP_STATUS_OK_CONFLICTING; }
    const cups_job_t* begin() const { return m_jobs; }
    const cups_job_t* end() const { return m_jobs + std::max(m_count, 0); }

private:
    cups_job_t* m_jobs = nullptr;
    int m_count;
};

// The queue's state as CUPS reports it with the queue.
struct QueueState
{
    bool stopped = false;   // disabled: it holds jobs and prints none
    bool accepting = false; // it takes new jobs
};

QueueState StateOf(const QByteArray& queue)
{
    QueueState state;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (dest == nullptr)
        return state;
    const char* printerState = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    state.stopped = printerState != nullptr && std::atoi(printerState) == IPP_PSTATE_STOPPED;
    state.accepting = accepting != nullptr && std::strcmp(accepting, "true") == 0;
    cupsFreeDests(1, dest);
    return state;
}

// The queue the server knows: a queue's instance ("queue/instance") is a set of options on this
// side only.
QByteArray ServerQueue(const QString& queue)
{
    return queue.section(u'/', 0, 0).toUtf8();
}

} // namespace

std::optional<int> SubmitFile(const QString& queue, const QString& file, const QString& title,
                              const QList<std::pair<QByteArray, QByteArray>>& options)
{
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, ServerQueue(queue).constData(),
                                   QFile::encodeName(file).constData(), title.toUtf8().constData(),
                                   count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    return job > 0 ? std::optional(job) : std::nullopt; // CUPS's 0 is no job
}

JobFate FateOfJob(const QString& queue, int id)
{
    const QByteArray name = queue.toUtf8();
    const CJobs jobs(ServerQueue(queue));
    if (!jobs.Answered())
        return JobFate::Unknown;
    for (const cups_job_t& job : jobs) {
        if (job.id == id)
            return StateOf(name).stopped && job.state <= IPP_JSTATE_HELD ? JobFate::Stopped
                                                                         : JobFate::Accepted;
    }
    // A server that keeps no history of finished jobs has none to show for a job that printed
    // at once: only a queue that takes no jobs refused it.
    return StateOf(name).accepting ? JobFate::Accepted : JobFate::Missing;
}

void CancelJob(const QString& queue, int id)
{
    cupsCancelJob2(CUPS_HTTP_DEFAULT, ServerQueue(queue).constData(), id, 0);
}

} // namespace saegimteul
