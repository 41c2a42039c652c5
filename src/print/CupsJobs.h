// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace saegimteul {

// This user's jobs on CUPS: sending one, and what the server holds of them.

// Sends the file `file` to `queue` as a job titled `title` with `options` (names and values):
// the job's id, or none when the server took none.
std::optional<int> SubmitFile(const QString& queue, const QString& file, const QString& title,
                              const QList<std::pair<QByteArray, QByteArray>>& options);

// What became of job `id`, which this user sent to `queue`.
enum class JobFate
{
    Accepted, // the queue holds it and will print it
    Stopped,  // the queue holds it but is stopped: it waits until the queue is started again
    Missing,  // the queue holds no such job and takes none
    Unknown,  // CUPS cannot be asked
};
JobFate FateOfJob(const QString& queue, int id);

// Cancels job `id` on `queue` where the queue still holds it unfinished.
void CancelJob(const QString& queue, int id);

} // namespace saegimteul
