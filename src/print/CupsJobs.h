#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// This user's jobs on CUPS: sending one, and what the server holds of them.

// Sends the file `file` to `queue` as a job titled `title` with `options` (names and values):
// the job's id, or 0 when the server took none.
int SubmitFile(const QString& queue, const QString& file, const QString& title,
               const QList<std::pair<QByteArray, QByteArray>>& options);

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

// Cancels job `id` on `queue` where the queue still holds it unfinished.
void CancelJob(const QString& queue, int id);
