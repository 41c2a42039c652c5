#include "IniFile.h"
#include "IniTextDecoder.h"
#include "PosixFile.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>

bool CIniFile::Load(const std::filesystem::path& path)
{
    Clear();
    CIniTextDecoder decoder;
    {
        // Non-blocking, so that opening a FIFO or a device returns at once; they are refused.
        const CFileDescriptor file(
            open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info;
        if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size >= kMaxFileSize)
            return false;
        const auto size = size_t(info.st_size);
        if (size == 0)
            return true;
        posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);

        // The file goes through one small buffer, piece by piece, so that its bytes never
        // take memory of their size.
        const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadBytes]);
        if (!buffer)
            return false;
        size_t read = std::min(size, kReadBytes);
        if (!ReadAt(file.Get(), buffer.get(), read, 0))
            return false;
        // A large file is read on only when its head holds a section.
        if (int64_t(size) > kProbeThreshold && !PassesProbe({buffer.get(), kProbeBytes}))
            return false;
        // Without text to decode the file is still read to its end, as a read must succeed.
        const bool decoding = decoder.Begin(size, {buffer.get(), read}, m_codePage);
        size_t kept = read;
        while (true) {
            const size_t taken = decoding ? decoder.Feed({buffer.get(), kept}, read == size) : kept;
            kept -= taken;
            std::memmove(buffer.get(), buffer.get() + taken, kept);
            if (read == size)
                break;
            const size_t piece = std::min(kReadBytes - kept, size - read);
            if (!ReadAt(file.Get(), buffer.get() + kept, piece, off_t(read)))
                return false;
            read += piece;
            kept += piece;
        }
        if (!decoding)
            return true;
    }
    ParseDecoded(decoder);
    return true;
}

bool CIniFile::LoadFromMemory(std::string_view bytes)
{
    Clear();
    if (bytes.size() >= size_t(kMaxFileSize))
        return false;
    if (bytes.size() > size_t(kProbeThreshold) && !PassesProbe(bytes.substr(0, kProbeBytes)))
        return false;
    DecodeAndParse(bytes);
    return true;
}

// A fresh reader, so that the probe always reads with the UTF-8 default.
bool CIniFile::PassesProbe(std::string_view head)
{
    CIniFile probe;
    return probe.DecodeAndParse(head) && !probe.m_sections.empty();
}

// Decodes `bytes` into the reader's text and parses it. False when they hold no text: fewer
// than 2 bytes, an unknown code page, or no memory for the text.
bool CIniFile::DecodeAndParse(std::string_view bytes)
{
    CIniTextDecoder decoder;
    if (!decoder.Begin(bytes.size(), bytes, m_codePage))
        return false;
    decoder.Feed(bytes, true);
    ParseDecoded(decoder);
    return true;
}
