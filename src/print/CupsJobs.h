#pragma once

#include <QString>
#include <optional>

// What CUPS itself holds of this user's jobs. Qt's CUPS engine submits a document when its
// painter ends and says nothing of what the server answered, so a job is looked for afterwards.

// The id of this user's newest job on `queue`, finished or not; 0 when there is none, nothing
// when CUPS cannot be asked.
std::optional<int> LatestJobId(const QString& queue);

// What became of the job titled `title` that this user sent to `queue` after job `after`.
enum class JobFate
{
    Accepted, // the queue holds it and will print it
    Stopped,  // the queue holds it but is stopped: it waits until the queue is started again
    Missing,  // the queue took no such job and takes none
    Unknown,  // CUPS cannot be asked
};
JobFate FateOfJob(const QString& queue, int after, const QString& title);

// Cancels the job titled `title` that this user sent to `queue` after job `after`, where the
// queue still holds it unfinished; nothing when there is none or CUPS cannot be asked.
void CancelJob(const QString& queue, int after, const QString& title);
