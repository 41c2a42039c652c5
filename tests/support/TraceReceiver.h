// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <optional>
#include <string>

namespace saegimteul {

// A trace receiver for the length of a test: a datagram socket bound as LogTap in
// $XDG_RUNTIME_DIR, removed again at the end.
class CTraceReceiver
{
public:
    CTraceReceiver();
    ~CTraceReceiver();
    CTraceReceiver(const CTraceReceiver&) = delete;
    CTraceReceiver& operator=(const CTraceReceiver&) = delete;

    bool IsBound() const { return m_socket >= 0; }
    // The next datagram already sent, as raw bytes; nothing when none is waiting.
    std::optional<std::string> Next();

    // The bytes SendTrace sends for `line`: UTF-16LE and a terminating null.
    static std::string Utf16Line(const std::u16string& line);

private:
    QByteArray m_path;
    int m_socket = -1;
};

} // namespace saegimteul
