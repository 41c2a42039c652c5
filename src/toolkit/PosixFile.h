// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few POSIX file operations the layers need, with the retries and the cleanup that every
// caller would otherwise repeat: a descriptor that closes itself, reads and writes that go on
// after an interrupted call and after a short transfer, and the means to tell whether a read saw
// one version of a file that others may change meanwhile. A helper that fails puts the system's
// reason in its `cause` (std::system_category()) and clears it otherwise; errno is not theirs to
// tell.

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>

namespace saegimteul {

// The reason the system call that just failed gave (`error`, errno by default), as a cause.
// Qt's file classes tell the reason of a failed open, write or rename only in errno: clear it
// before such a call, so that one that failed without a system call leaves an empty reason.
inline std::error_code SystemCause(int error = errno)
{
    return {error, std::system_category()};
}

// Owns a file descriptor (or none, when negative) and closes it on every way out.
class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    ~CFileDescriptor()
    {
        std::error_code unheard; // nobody is left to tell
        Close(unheard);
    }

    // The descriptor; negative when there is none (the open failed, or it is closed).
    int Get() const { return m_fd; }

    // Closes it now, so that the caller learns whether the close failed (for a written file,
    // its data may then be lost), and why; true when there was nothing to close. It holds none
    // after.
    bool Close(std::error_code& cause);

private:
    int m_fd;
};

// Everything from the file position of `fd` to the end of the file. None on a read error, or,
// with no cause, as soon as more than `limit` bytes have come.
std::optional<std::string> ReadToEnd(int fd, size_t limit, std::error_code& cause);

// Everything in the file at `path`, read to its end (a pipe too); none when it cannot be opened
// or read, or, with no cause, holds more than `limit` bytes.
std::optional<std::string> ReadWholeFile(const char* path, size_t limit, std::error_code& cause);

// Reads exactly `count` bytes from `offset` on into `buffer`; false on an error or an early end
// of file.
bool ReadAt(int fd, char* buffer, size_t count, off_t offset);

// Writes all of `bytes` at the file position of `fd`; false on an error, or when the file takes
// no more (ENOSPC).
bool WriteAll(int fd, std::string_view bytes, std::error_code& cause);

// The status of an open file, taken before and after a read of it to tell whether the read saw
// one version of its bytes. Every change to a file stamps its ctime from the kernel's coarse
// clock (a tick of a few milliseconds) or a finer one, never earlier than that clock reads; so
// once the last change is older than the clock taken before the status, any later change shows
// in the status. Within the tick of the last change it does not: a rewrite of the same size
// then keeps size and times. Nor does the rest of a write that was under way as the status was
// taken, which stamped the times as it began; where the file system lets a reader wait for it
// (ext4, tmpfs, btrfs), taking the status waits. The descriptor holds its file, so a rename
// over the file's name changes nothing of it.
struct FileVersion
{
    struct stat status;
    bool settled; // the last change is older than the clock taken just before the status
};

// The version `fd` holds now; none when its status cannot be had.
std::optional<FileVersion> TakeFileVersion(int fd, std::error_code& cause);

// Whether `later` shows no change since `earlier`: the same size, modification and change times.
bool SameFileVersion(const struct stat& earlier, const struct stat& later);

// Waits until the coarse clock has passed the time of the call (a tick, a few milliseconds), so
// that a file changed before the call is settled after it.
void AwaitClockTick();

} // namespace saegimteul
