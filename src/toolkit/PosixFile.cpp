// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PosixFile.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace saegimteul {

namespace {

// How many ticks AwaitClockTick waits at most for the coarse clock to move on.
constexpr int kMostTickWaits = 10;

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool Same(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

bool CFileDescriptor::Close(std::error_code& cause)
{
    const bool ok = m_fd < 0 || ::close(m_fd) == 0;
    cause = ok ? std::error_code() : SystemCause();
    m_fd = -1;
    return ok;
}

std::optional<std::string> ReadToEnd(int fd, size_t limit, std::error_code& cause)
{
    cause.clear();
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            cause = SystemCause();
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > limit)
            return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ReadWholeFile(const char* path, size_t limit, std::error_code& cause)
{
    const CFileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        cause = SystemCause();
        return std::nullopt;
    }
    return ReadToEnd(file.Get(), limit, cause);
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

bool WriteAll(int fd, std::string_view bytes, std::error_code& cause)
{
    cause.clear();
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            cause = SystemCause(n < 0 ? errno : ENOSPC);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::optional<FileVersion> TakeFileVersion(int fd, std::error_code& cause)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    // A write stamps the times as it begins, so one under way would not show again. ext4, tmpfs
    // and btrfs look for data under the lock that a write holds to its end: this waits for it.
    ::lseek(fd, 0, SEEK_DATA);
    FileVersion version{};
    if (::fstat(fd, &version.status) != 0) {
        cause = SystemCause();
        return std::nullopt;
    }
    cause.clear();
    version.settled = Before(version.status.st_ctim, now);
    return version;
}

bool SameFileVersion(const struct stat& earlier, const struct stat& later)
{
    return earlier.st_size == later.st_size && Same(earlier.st_mtim, later.st_mtim) &&
           Same(earlier.st_ctim, later.st_ctim);
}

void AwaitClockTick()
{
    // Changes stamp no time later than the fine clock reads now; the coarse clock passes that at
    // its next tick, unless its ticks come late (a busy virtual machine) or it was set back.
    timespec start{};
    ::clock_gettime(CLOCK_REALTIME, &start);
    timespec tick{};
    ::clock_getres(CLOCK_REALTIME_COARSE, &tick);
    timespec now{};
    for (int waits = 0; waits < kMostTickWaits && !Before(start, now); ++waits) {
        ::nanosleep(&tick, nullptr);
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    }
}

} // namespace saegimteul
