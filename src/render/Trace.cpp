// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Trace.h"

#include <QString>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace saegimteul {

namespace {

// Formats a message into a stack buffer, converts it to UTF-16LE and sends it as one datagram on a
// socket opened and closed within the call. Connecting comes first, so that without a receiver the
// formatting is skipped. Nothing is kept between calls, so a receiver bound later is found by the
// next one.
constexpr qsizetype kMaxUnits = 4096;
// A UTF-16 unit never takes more than 3 bytes of UTF-8, so this many bytes hold every unit
// that can be sent.
constexpr size_t kMaxUtf8 = 3 * kMaxUnits;

// A datagram socket connected to the receiver, or −1 when none is bound.
int ConnectReceiver()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (!folder || !*folder)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int length =
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/LogTap", folder);
    // snprintf returns the full length even when it cuts the text, and a cut path would name a
    // different socket.
    if (length < 0 || size_t(length) >= sizeof address.sun_path)
        return -1;
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return -1;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

} // namespace

void SendTrace(const char* format, ...)
{
    const int socket = ConnectReceiver();
    if (socket < 0)
        return;

    char text[kMaxUtf8 + 1];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length >= 0) {
        // `length` counts the uncut text: a result of 20,000 is held to the 12,288 bytes the
        // buffer has room for.
        const QString line = QString::fromUtf8(text, std::min<qsizetype>(length, kMaxUtf8));
        const qsizetype units = std::min(line.size(), kMaxUnits);
        char datagram[2 * (kMaxUnits + 1)];
        for (qsizetype i = 0; i < units; ++i) {
            const char16_t unit = line[i].unicode();
            // Low byte first whatever the host's byte order: 0xAC00 goes out as 00 AC.
            datagram[2 * i] = char(unit & 0xFF);
            datagram[2 * i + 1] = char(unit >> 8);
        }
        datagram[2 * units] = datagram[2 * units + 1] = 0;
        ::send(socket, datagram, size_t(2 * (units + 1)), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    ::close(socket);
}

} // namespace saegimteul
