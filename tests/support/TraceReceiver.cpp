// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TraceReceiver.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace saegimteul {

// Binds a datagram socket to a path in the runtime folder and hands out what arrives there, one
// datagram per call. A failure at any step of the constructor leaves m_socket at -1, which IsBound
// reports.
CTraceReceiver::CTraceReceiver() : m_path(qgetenv("XDG_RUNTIME_DIR") + "/LogTap")
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, since the copy below also takes the terminating null.
    if (size_t(m_path.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()) + 1);
    m_socket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_socket >= 0 &&
        bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(m_socket);
        m_socket = -1;
    }
}

CTraceReceiver::~CTraceReceiver()
{
    if (m_socket >= 0) {
        // Closing leaves the socket's file behind, so it is unlinked too, but only if this object
        // bound it.
        close(m_socket);
        unlink(m_path.constData());
    }
}

std::optional<std::string> CTraceReceiver::Next()
{
    std::string bytes(65536, '\0');
    // An empty datagram gives size 0 and so an empty string, not nullopt.
    const ssize_t size = recv(m_socket, bytes.data(), bytes.size(), MSG_DONTWAIT);
    if (size < 0)
        return std::nullopt;
    bytes.resize(size_t(size));
    return bytes;
}

std::string CTraceReceiver::Utf16Line(const std::u16string& line)
{
    std::string bytes;
    for (const char16_t unit : line + u'\0') {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

} // namespace saegimteul
