#pragma once

// The few POSIX file operations the layers need, with the retries and the cleanup that every
// caller would otherwise repeat: a descriptor that closes itself, and reads and writes that go
// on after an interrupted call and after a short transfer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Owns a file descriptor (or none, when negative) and closes it on every way out.
class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    ~CFileDescriptor() { Close(); }

    // The descriptor; negative when there is none (the open failed, or it is closed).
    int Get() const { return m_fd; }

    // Closes it now, so that the caller learns whether the close failed (for a written file,
    // its data may then be lost); true when there was nothing to close. It holds none after.
    bool Close();

private:
    int m_fd;
};

// Everything from the file position of `fd` to the end of the file. None on a read error, or
// as soon as more than `limit` bytes have come.
std::optional<std::string> ReadToEnd(int fd, size_t limit);

// Everything in the file at `path`, read to its end (a pipe too); none when it cannot be opened
// or read, or holds more than `limit` bytes.
std::optional<std::string> ReadWholeFile(const char* path, size_t limit);

// Reads exactly `count` bytes from `offset` on into `buffer`; false on an error or an early end
// of file.
bool ReadAt(int fd, char* buffer, size_t count, off_t offset);

// Writes all of `bytes` at the file position of `fd`; false on an error, or when the file takes
// no more.
bool WriteAll(int fd, std::string_view bytes);
