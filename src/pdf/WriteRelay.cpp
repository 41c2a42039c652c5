// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/WriteRelay.h"

#include "toolkit/PosixFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace saegimteul {

namespace {

constexpr size_t kRelayBytes = size_t(64) << 10;

} // namespace

CWriteRelay::CWriteRelay(const QString& file)
    : m_file(::open(QFile::encodeName(file).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC))
{
    int ends[2];
    if (m_file.Get() < 0 || ::pipe2(ends, O_CLOEXEC) != 0) {
        m_cause = SystemCause();
        return;
    }
    m_read = ends[0];
    m_write = ends[1];
    try {
        m_thread = std::thread(&CWriteRelay::Run, this);
    } catch (const std::system_error& error) {
        m_cause = error.code();
    }
}

CWriteRelay::~CWriteRelay()
{
    Finish();
    if (m_read >= 0)
        ::close(m_read);
    if (m_write >= 0)
        ::close(m_write);
}

QString CWriteRelay::Path() const
{
    // Opened by name, the pipe's writing end is a new descriptor of the same pipe.
    return QStringLiteral("/proc/self/fd/%1").arg(m_write);
}

std::error_code CWriteRelay::Finish()
{
    if (!m_thread.joinable())
        return m_cause;
    ::close(m_write); // the engine has closed its own by now: the relay sees the end
    m_write = -1;
    m_thread.join();
    // A close may tell of a write that failed late.
    if (std::error_code closed; !m_file.Close(closed) && !m_cause)
        m_cause = closed;
    return m_cause;
}

void CWriteRelay::Run()
{
    char buffer[kRelayBytes];
    while (true) {
        const ssize_t got = ::read(m_read, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_cause = SystemCause();
            return;
        }
        if (got == 0)
            return;
        if (!m_cause)
            WriteAll(m_file.Get(), std::string_view(buffer, size_t(got)), m_cause);
    }
}

} // namespace saegimteul
