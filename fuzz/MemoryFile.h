// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file in memory with a path, so that a reader that opens files by name reads the input's very
// bytes without touching a disk.

#include "FuzzCheck.h"

#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace saegimteul {

class CMemoryFile
{
public:
    explicit CMemoryFile(const char* name) : m_fd(::memfd_create(name, MFD_CLOEXEC))
    {
        FUZZ_CHECK(m_fd >= 0);
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;
    ~CMemoryFile() { ::close(m_fd); }

    // Makes the file hold exactly `bytes`; gives its path.
    const std::string& Write(std::string_view bytes)
    {
        FUZZ_CHECK(::ftruncate(m_fd, 0) == 0);
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, off_t(done));
            FUZZ_CHECK(n > 0);
            done += size_t(n);
        }
        return m_path;
    }

private:
    int m_fd;
    std::string m_path;
};

} // namespace saegimteul
