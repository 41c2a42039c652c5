// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryFile>
#include <system_error>

namespace saegimteul {

// How putting a finished document in place went.
enum class DeliveryResult
{
    Delivered, // the document is where it was asked for
    Failed,    // what was there is left as it was, but for a FIFO or device written to in part
};

// A PDF job's file while it is made. Qt's PDF engine reports no failed write, and its vector file
// is read back to be mended, which a device or a FIFO cannot take; and a file left half written
// by a cancelled or failed job is no document. So the job writes into a staging file, beside the
// file it replaces where it can (a hidden one, which a crash leaves there), and only a finished
// document is put where it was asked for.
// Destroyed, it removes the staging file unless that became the document.
class CStagedPdf
{
public:
    // Makes a staging file for the document that goes to `destination`.
    explicit CStagedPdf(const QString& destination);
    CStagedPdf(const CStagedPdf&) = delete;
    CStagedPdf& operator=(const CStagedPdf&) = delete;

    // Whether the staging file could be made; without it nothing should be printed.
    bool Ready() const { return m_ready; }
    // Why it could not be made: the system's reason, or empty when the system gave none.
    const std::error_code& Cause() const { return m_cause; }
    // The staging file, which the job writes the document into.
    QString FileName() const { return m_staging.fileName(); }

    // Puts the finished document in place: a regular file (or a new one) is replaced whole, so a
    // failure leaves what was there; anything else (a FIFO with its reader, a device) is written
    // to as it is. `cause` is left empty, or at the system's reason for a failure.
    DeliveryResult Deliver(std::error_code& cause);

private:
    // Deliver's work: empty, or the system's reason for a failure.
    std::error_code PutDocumentInPlace();

    QString m_destination;
    QTemporaryFile m_staging;
    bool m_beside = false; // made in the folder of the file it replaces
    bool m_ready = false;
    std::error_code m_cause;
};

} // namespace saegimteul
