// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>

namespace saegimteul {

// What the tests on the tests' CUPS server share beyond its fixture queue: a second queue whose
// driver prints on both sides, and what CUPS keeps of a job.

// The queue `name`, added beside the fixture's queue `fixtureQueue` while the object lives: the
// printer of tests/data/print/two-sided.ppd (two-sided printing, two trays, and the driver's own
// option TonerSave), printing through cups-pdf into the fixture queue's folder.
class CTwoSidedQueue
{
public:
    explicit CTwoSidedQueue(const QString& fixtureQueue);
    ~CTwoSidedQueue();
    CTwoSidedQueue(const CTwoSidedQueue&) = delete;
    CTwoSidedQueue& operator=(const CTwoSidedQueue&) = delete;

    // Empty when the server did not take the queue.
    const QString& Name() const { return m_name; }

private:
    QString m_name;
};

// The attributes CUPS holds of job `job`, each value as ippAttributeString writes it, by name;
// empty when the server cannot be asked or has no such job.
QMap<QString, QString> JobAttributes(int job);

} // namespace saegimteul
