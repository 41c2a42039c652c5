// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/PosixFile.h"

#include <QString>
#include <system_error>
#include <thread>

namespace saegimteul {

// Qt's PDF engine tells no failed write: on a full disk, over a quota or after an I/O error it
// leaves a truncated file and says nothing. So it writes into a pipe instead, named by Path(),
// whose bytes this relays into the file on a thread of its own, keeping the system's reason of
// the first write that failed (what comes after it is read and dropped, so that the engine never
// waits on a full pipe).
class CWriteRelay
{
public:
    // Relays into `file`, emptied first.
    explicit CWriteRelay(const QString& file);
    // Ends the relay as Finish does.
    ~CWriteRelay();
    CWriteRelay(const CWriteRelay&) = delete;
    CWriteRelay& operator=(const CWriteRelay&) = delete;

    // Whether the file and the pipe could be had; Cause() tells why not.
    bool Ready() const { return m_thread.joinable(); }
    // The name the engine writes to, while Ready.
    QString Path() const;
    // Waits until every writer of Path() has closed it and its bytes are in the file: empty, or
    // the system's reason of the first failed write.
    std::error_code Finish();
    const std::error_code& Cause() const { return m_cause; }

private:
    void Run();

    CFileDescriptor m_file;
    int m_read = -1;  // the pipe's ends, closed with the relay
    int m_write = -1; // closed once the engine is done
    std::error_code m_cause;
    std::thread m_thread;
};

} // namespace saegimteul
