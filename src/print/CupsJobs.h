// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace saegimteul {

// This user's jobs on CUPS: sending one, and what the server holds of them. Each call speaks
// over a connection of its own, so that a server that keeps its answer back holds only the
// caller that still wants it.

// Asked again and again while the server keeps its answer back: whether the caller still
// wants it. No is the caller's giving up.
using StillWanted = std::function<bool()>;

// Sends the file `file` to `queue` as a job titled `title` with `options` (names and values):
// the job's id, or none when the server took none. Given up on (`wanted` says no), nothing goes
// out: a job the server has made meanwhile is cancelled, after waiting a few seconds at most for
// a silent server to name it.
std::optional<int> SubmitFile(const QString& queue, const QString& file, const QString& title,
                              const QList<std::pair<QByteArray, QByteArray>>& options,
                              const StillWanted& wanted);

// Whether the server knows `queue` (an instance's by its queue's name); asked while `wanted`
// holds, and no where the server cannot be asked.
bool QueueKnown(const QString& queue, const StillWanted& wanted);

// What became of job `id`, which this user sent to `queue`.
enum class JobFate
{
    Accepted, // the queue holds it and will print it
    Stopped,  // the queue holds it but is stopped: it waits until the queue is started again
    Missing,  // the queue holds no such job and takes none
    NoQueue,  // the server knows no such queue
    Unknown,  // CUPS cannot be asked, or the caller gave up asking
};
JobFate FateOfJob(const QString& queue, int id, const StillWanted& wanted);

// Cancels job `id` on `queue` where the queue still holds it unfinished; a server silent for a
// few seconds is given up on.
void CancelJob(const QString& queue, int id);

} // namespace saegimteul
