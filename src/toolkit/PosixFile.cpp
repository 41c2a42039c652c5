#include "PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool CFileDescriptor::Close()
{
    const bool ok = m_fd < 0 || ::close(m_fd) == 0;
    m_fd = -1;
    return ok;
}

std::optional<std::string> ReadToEnd(int fd, size_t limit)
{
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > limit)
            return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ReadWholeFile(const char* path, size_t limit)
{
    const CFileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    return file.Get() < 0 ? std::nullopt : ReadToEnd(file.Get(), limit);
}

bool ReadAt(int fd, char* buffer, size_t count, off_t offset)
{
    while (count > 0) {
        const ssize_t n = ::pread(fd, buffer, count, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer += n;
        count -= size_t(n);
        offset += n;
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}
