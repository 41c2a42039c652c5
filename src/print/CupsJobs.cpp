// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/CupsJobs.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cups/cups.h>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

namespace saegimteul {

namespace {

using Clock = std::chrono::steady_clock;

// How long the server may keep an answer back before the caller is asked again whether it
// still wants it, in seconds.
constexpr double kAskAgainSeconds = 0.1;
// How long a server that keeps back the id of a job it is making, or its answer to a
// cancellation, is waited for once the caller has given up: a job made but never named could
// not be cancelled.
constexpr Clock::duration kGivenUpWait = std::chrono::seconds(5);
// The connection's own limit, as CUPS's default connection has.
constexpr int kConnectMs = 30000;

// A connection to the print server of one call's own, while in scope. Whenever the server has
// kept its answer back for a while, `keepWaiting` decides whether to wait on.
class CConnection
{
public:
    explicit CConnection(std::function<bool()> keepWaiting)
        : m_keepWaiting(std::move(keepWaiting)),
          m_http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kConnectMs, nullptr))
    {
        if (m_http != nullptr)
            httpSetTimeout(m_http, kAskAgainSeconds, &CConnection::WaitOn, this);
    }
    ~CConnection()
    {
        if (m_http != nullptr)
            httpClose(m_http);
    }
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // Null where the server cannot be reached.
    http_t* Http() const { return m_http; }

private:
    static int WaitOn(http_t*, void* connection)
    {
        return static_cast<CConnection*>(connection)->m_keepWaiting() ? 1 : 0;
    }

    std::function<bool()> m_keepWaiting;
    http_t* m_http;
};

// Waits on while `wanted` says yes and, once it has said no, for kGivenUpWait more while
// `stillNeeded` holds.
class CGivenUpWait
{
public:
    CGivenUpWait(const StillWanted& wanted, const bool& stillNeeded)
        : m_wanted(wanted), m_stillNeeded(stillNeeded)
    {
    }

    bool operator()()
    {
        if (!m_givenUp && m_wanted())
            return true;
        const Clock::time_point now = Clock::now();
        if (!m_givenUp)
            m_givenUp = now;
        return m_stillNeeded && now - *m_givenUp < kGivenUpWait;
    }

private:
    const StillWanted& m_wanted;
    const bool& m_stillNeeded;
    std::optional<Clock::time_point> m_givenUp;
};

// This user's jobs on the queue, all of them, while in scope.
class CJobs
{
public:
    CJobs(http_t* http, const QByteArray& queue)
        : m_count(cupsGetJobs2(http, &m_jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL)),
          m_status(cupsLastError())
    {
    }
    ~CJobs() { cupsFreeJobs(m_count, m_jobs); }
    CJobs(const CJobs&) = delete;
    CJobs& operator=(const CJobs&) = delete;

    // Whether the server answered: a queue without jobs answers with none, a server that cannot
    // be reached with an error.
    bool Answered() const { return m_count >= 0 && m_status <= IPP_STATUS_OK_CONFLICTING; }
    // Whether the server said that it knows no such queue.
    bool NoQueue() const { return m_status == IPP_STATUS_ERROR_NOT_FOUND; }
    const cups_job_t* begin() const { return m_jobs; }
    const cups_job_t* end() const { return m_jobs + std::max(m_count, 0); }

private:
    cups_job_t* m_jobs = nullptr;
    int m_count;
    ipp_status_t m_status;
};

// The queue the server knows: a queue's instance ("queue/instance") is a set of options on this
// side only.
QByteArray ServerQueue(const QString& queue)
{
    return queue.section(u'/', 0, 0).toUtf8();
}

// The server's resource and URI for `queue`, as libcups names a queue of the server it speaks to.
QByteArray QueueResource(const QByteArray& queue)
{
    return "/printers/" + queue;
}
QByteArray QueueUri(const QByteArray& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    return uri;
}

// A request about `queue`, from this user. The requests are made here, not by libcups's
// cupsGetNamedDest and cupsCreateJob, which ask the server for its default printer over their
// own connection, one that waits for a silent server without a limit.
ipp_t* QueueRequest(ipp_op_t operation, const QByteArray& queue)
{
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 QueueUri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// The queue's state as the server reports it, none when it did not answer or knows no such queue.
struct QueueState
{
    bool stopped = false;   // disabled: it holds jobs and prints none
    bool accepting = false; // it takes new jobs
};

std::optional<QueueState> StateOf(http_t* http, const QByteArray& queue)
{
    static const char* const kAsked[] = {"printer-state", "printer-is-accepting-jobs"};
    ipp_t* request = QueueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(kAsked)), nullptr, kAsked);
    ipp_t* response = cupsDoRequest(http, request, "/");
    std::optional<QueueState> state;
    if (response != nullptr && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) {
        ipp_attribute_t* printerState = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
        ipp_attribute_t* accepting =
            ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        state = QueueState{.stopped = printerState != nullptr &&
                                      ippGetInteger(printerState, 0) == IPP_PSTATE_STOPPED,
                           .accepting = accepting != nullptr && ippGetBoolean(accepting, 0) != 0};
    }
    ippDelete(response);
    return state;
}

// Makes a job titled `title` with `count` options on `queue`: its id, or 0 for none.
int CreateJob(http_t* http, const QByteArray& queue, const QString& title, int count,
              cups_option_t* options)
{
    ipp_t* request = QueueRequest(IPP_OP_CREATE_JOB, queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 title.toUtf8().constData());
    cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    ipp_t* response = cupsDoRequest(http, request, QueueResource(queue).constData());
    ipp_attribute_t* id =
        response != nullptr ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int job = id != nullptr ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    return job;
}

// Sends `file` as the one document of job `job`, as CUPS's own cupsPrintFile does: whether the
// server took it whole.
bool SendDocument(http_t* http, const QByteArray& queue, int job, const QString& file,
                  const char* format)
{
    QFile document(file);
    if (!document.open(QIODevice::ReadOnly))
        return false;
    if (cupsStartDocument(http, queue.constData(), job,
                          QFile::encodeName(QFileInfo(file).fileName()).constData(), format,
                          1) != HTTP_STATUS_CONTINUE)
        return false;
    char piece[64 * 1024];
    qint64 read = 0;
    while ((read = document.read(piece, sizeof piece)) > 0) {
        if (cupsWriteRequestData(http, piece, size_t(read)) != HTTP_STATUS_CONTINUE)
            return false;
    }
    return read == 0 && cupsFinishDocument(http, queue.constData()) == IPP_STATUS_OK;
}

} // namespace

std::optional<int> SubmitFile(const QString& queue, const QString& file, const QString& title,
                              const QList<std::pair<QByteArray, QByteArray>>& options,
                              const StillWanted& wanted)
{
    bool naming = true; // the server is making the job and has not named it yet
    CConnection server(CGivenUpWait(wanted, naming));
    if (server.Http() == nullptr)
        return std::nullopt;
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    const char* format = cupsGetOption("document-format", count, cupsOptions);
    const QByteArray name = ServerQueue(queue);
    const int job = CreateJob(server.Http(), name, title, count, cupsOptions);
    naming = false;
    const bool sent =
        job > 0 && wanted() &&
        SendDocument(server.Http(), name, job, file, format != nullptr ? format : CUPS_FORMAT_AUTO);
    cupsFreeOptions(count, cupsOptions);
    if (job <= 0) // CUPS's 0 is no job
        return std::nullopt;
    if (!sent) {
        CancelJob(queue, job);
        return std::nullopt;
    }
    return job;
}

bool QueueKnown(const QString& queue, const StillWanted& wanted)
{
    const CConnection server(wanted);
    if (server.Http() == nullptr)
        return false;
    return StateOf(server.Http(), ServerQueue(queue)).has_value();
}

JobFate FateOfJob(const QString& queue, int id, const StillWanted& wanted)
{
    const CConnection server(wanted);
    if (server.Http() == nullptr)
        return JobFate::Unknown;
    const QByteArray name = ServerQueue(queue);
    const CJobs jobs(server.Http(), name);
    if (jobs.NoQueue())
        return JobFate::NoQueue;
    if (!jobs.Answered())
        return JobFate::Unknown;
    for (const cups_job_t& job : jobs) {
        if (job.id == id) {
            const std::optional<QueueState> state = StateOf(server.Http(), name);
            return state && state->stopped && job.state <= IPP_JSTATE_HELD ? JobFate::Stopped
                                                                           : JobFate::Accepted;
        }
    }
    // A server that keeps no history of finished jobs has none to show for a job that printed
    // at once: only a queue that takes no jobs refused it.
    const std::optional<QueueState> state = StateOf(server.Http(), name);
    if (!state)
        return JobFate::Unknown;
    return state->accepting ? JobFate::Accepted : JobFate::Missing;
}

void CancelJob(const QString& queue, int id)
{
    const bool needed = true;
    const StillWanted no = [] { return false; };
    const CConnection server(CGivenUpWait(no, needed));
    if (server.Http() != nullptr)
        cupsCancelJob2(server.Http(), ServerQueue(queue).constData(), id, 0);
}

} // namespace saegimteul
