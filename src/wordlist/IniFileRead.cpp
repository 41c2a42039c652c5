#include "IniFile.h"
#include "IniTextDecoder.h"
#include "PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>

IniReadResult CIniFile::Load(const std::filesystem::path& path)
{
    Clear();
    std::optional<CIniTextDecoder> decoder;
    {
        // Non-blocking, so that opening a FIFO or a device returns at once; they are refused.
        const CFileDescriptor file(
            open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info;
        if (file.Get() < 0 || fstat(file.Get(), &info) != 0)
            return {false, errno};
        if (!S_ISREG(info.st_mode) || info.st_size >= kMaxFileSize)
            return {false, S_ISDIR(info.st_mode) ? EISDIR : S_ISREG(info.st_mode) ? EFBIG : 0};
        const auto size = size_t(info.st_size);
        if (size == 0)
            return true;
        posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);

        // The file goes through one small buffer, piece by piece, so that its bytes never
        // take memory of their size.
        const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadBytes]);
        if (!buffer)
            return false;
        size_t read = 0;
        size_t kept = 0;
        const auto readFirstPiece = [&] {
            read = kept = std::min(size, kReadBytes);
            return ReadAt(file.Get(), buffer.get(), read, 0);
        };
        if (!readFirstPiece())
            return false;
        decoder.emplace(std::string_view(buffer.get(), read), EightBitOrderOf());
        // A large file is read on only when its head holds a section; the first piece holds
        // the head at the start of each pass.
        const bool probed = int64_t(size) > kProbeThreshold;
        HeadProbe probe = HeadProbe::Holds;
        const auto headLacks = [&] {
            return probed &&
                   (probe = ProbeHead({buffer.get(), kProbeBytes}, *decoder)) == HeadProbe::Lacks;
        };
        if (headLacks())
            return false;
        // Without text to decode the file is still read to its end, as a read must succeed.
        const bool decoding = decoder->Begin(size);
        while (true) {
            const std::optional<size_t> taken =
                decoding ? decoder->Feed({buffer.get(), kept}, read == size) : kept;
            if (!taken) { // not valid in this encoding: the next one reads from the start
                if (!readFirstPiece() || headLacks())
                    return false;
                continue;
            }
            kept -= *taken;
            std::memmove(buffer.get(), buffer.get() + *taken, kept);
            if (read == size)
                break;
            const size_t piece = std::min(kReadBytes - kept, size - read);
            if (!ReadAt(file.Get(), buffer.get() + kept, piece, off_t(read)))
                return false;
            read += piece;
            kept += piece;
        }
        if (probe != HeadProbe::Holds)
            return false;
        if (!decoding)
            return true;
    }
    ParseDecoded(*decoder);
    return true;
}

bool CIniFile::LoadFromMemory(std::string_view bytes)
{
    Clear();
    if (bytes.size() >= size_t(kMaxFileSize))
        return false;
    CIniTextDecoder decoder(bytes, EightBitOrderOf());
    const bool probed = bytes.size() > size_t(kProbeThreshold);
    HeadProbe probe = HeadProbe::Holds;
    const auto headLacks = [&] {
        return probed &&
               (probe = ProbeHead(bytes.substr(0, kProbeBytes), decoder)) == HeadProbe::Lacks;
    };
    if (headLacks())
        return false;
    if (!decoder.Begin(bytes.size()))
        return probe == HeadProbe::Holds;
    while (!decoder.Feed(bytes, true)) {
        if (headLacks())
            return false;
    }
    if (probe != HeadProbe::Holds)
        return false;
    ParseDecoded(decoder);
    return true;
}

CIniFile::HeadProbe CIniFile::ProbeHead(std::string_view head, const CIniTextDecoder& decoder)
{
    const std::optional<TextEncoding> encoding = decoder.Encoding();
    if (encoding && PassesProbe(head, *encoding))
        return HeadProbe::Holds;
    const std::optional<TextEncoding> next = decoder.NextEncoding();
    return next && PassesProbe(head, *next) ? HeadProbe::HoldsIfSwitched : HeadProbe::Lacks;
}

// Whether `head`, decoded alone in `encoding`, holds a section. A fresh reader, whatever the
// code page; a head that is not valid CP949 holds none as CP949.
bool CIniFile::PassesProbe(std::string_view head, TextEncoding encoding)
{
    CIniTextDecoder decoder(head, encoding == TextEncoding::Cp949 ? EightBitOrder::Cp949ThenUtf8
                                                                  : EightBitOrder::Utf8);
    if (!decoder.Begin(head.size()) || !decoder.Feed(head, true))
        return false;
    CIniFile probe;
    probe.ParseDecoded(decoder);
    return !probe.m_sections.empty();
}

EightBitOrder CIniFile::EightBitOrderOf() const
{
    switch (m_codePage) {
    case kUtf8CodePage:
        return EightBitOrder::Utf8ThenCp949;
    case kCp949CodePage:
        return EightBitOrder::Cp949ThenUtf8;
    default:
        return EightBitOrder::None;
    }
}
