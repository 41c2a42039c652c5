#pragma once

#include <QString>
#include <QTemporaryFile>

namespace saegimteul {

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
    // The staging file, which the job writes the document into.
    QString FileName() const { return m_staging.fileName(); }

    // Puts the finished document in place: a regular file (or a new one) is replaced whole, so a
    // failure leaves what was there; anything else (a FIFO with its reader, a device) is written
    // to as it is. 0, or the system's reason (an errno value) for a failure.
    int Deliver();

private:
    QString m_destination;
    QTemporaryFile m_staging;
    bool m_beside = false; // made in the folder of the file it replaces
    bool m_ready = false;
};

} // namespace saegimteul
