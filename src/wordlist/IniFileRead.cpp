// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PosixFile.h"
#include "wordlist/IniFile.h"
#include "wordlist/IniTextDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace saegimteul {

namespace {

// How often a file that keeps changing is read before its load fails. A file saved a moment ago
// costs one attempt.
constexpr int kReadAttempts = 4;

} // namespace

IniReadResult CIniFile::Load(const std::filesystem::path& path)
{
    Clear();
    std::optional<CIniTextDecoder> decoder;
    {
        // Non-blocking, so that opening a FIFO or a device returns at once; they are refused.
        const CFileDescriptor file(
            open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (file.Get() < 0)
            return {false, SystemCause()};
        ReadPass pass = ReadPass::Changed;
        std::error_code cause;
        for (int attempt = 0; attempt < kReadAttempts && pass == ReadPass::Changed; ++attempt) {
            if (attempt > 0)
                AwaitClockTick();
            pass = ReadVersion(file.Get(), decoder, cause);
        }
        if (pass != ReadPass::Text)
            return {pass == ReadPass::NoText, cause};
    }
    ParseDecoded(*decoder);
    return true;
}

CIniFile::ReadPass CIniFile::ReadVersion(int fd, std::optional<CIniTextDecoder>& decoder,
                                         std::error_code& cause) const
{
    const std::optional<FileVersion> version = TakeFileVersion(fd, cause);
    if (!version)
        return ReadPass::Refused;
    const mode_t mode = version->status.st_mode;
    if (!S_ISREG(mode) || version->status.st_size >= kMaxFileSize) {
        const int error = S_ISDIR(mode) ? EISDIR : S_ISREG(mode) ? EFBIG : 0;
        cause = SystemCause(error);
        return ReadPass::Refused;
    }
    const auto size = size_t(version->status.st_size);
    if (size == 0)
        return ReadPass::NoText;
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    // The file goes through one small buffer, piece by piece, so that its bytes never take
    // memory of their size. A read that fails or falls short, the file having shrunk, is
    // tried again.
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadBytes]);
    if (!buffer)
        return ReadPass::Refused;
    size_t read = 0;
    size_t kept = 0;
    const auto readFirstPiece = [&] {
        read = kept = std::min(size, kReadBytes);
        return ReadAt(fd, buffer.get(), read, 0);
    };
    if (!readFirstPiece())
        return ReadPass::Changed;
    decoder.emplace(std::string_view(buffer.get(), read), EightBitOrderOf());
    // A large file is read on only when its head holds a section; the first piece holds the
    // head at the start of each pass.
    const bool probed = int64_t(size) > kProbeThreshold;
    HeadProbe probe = HeadProbe::Holds;
    const auto headLacks = [&] {
        return probed &&
               (probe = ProbeHead({buffer.get(), kProbeBytes}, *decoder)) == HeadProbe::Lacks;
    };
    if (headLacks())
        return ReadPass::Refused;
    // A head that refuses the file refuses any version of it; otherwise a file changed in this
    // tick of the clock is read a tick later, as a change while it is read could go unseen.
    if (!version->settled)
        return ReadPass::Changed;
    // Without text to decode the file is still read to its end, as a read must succeed.
    const bool decoding = decoder->Begin(size);
    while (true) {
        const std::optional<size_t> taken =
            decoding ? decoder->Feed({buffer.get(), kept}, read == size) : kept;
        if (!taken) { // not valid in this encoding: the next one reads from the start
            if (!readFirstPiece())
                return ReadPass::Changed;
            if (headLacks())
                return ReadPass::Refused;
            continue;
        }
        kept -= *taken;
        std::memmove(buffer.get(), buffer.get() + *taken, kept);
        if (read == size)
            break;
        const size_t piece = std::min(kReadBytes - kept, size - read);
        if (!ReadAt(fd, buffer.get() + kept, piece, off_t(read)))
            return ReadPass::Changed;
        read += piece;
        kept += piece;
    }
    // A file that grew, or was rewritten, since its size was taken is read again.
    struct stat now;
    if (fstat(fd, &now) != 0 || !SameFileVersion(version->status, now))
        return ReadPass::Changed;
    if (probe != HeadProbe::Holds)
        return ReadPass::Refused;
    return decoding ? ReadPass::Text : ReadPass::NoText;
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

} // namespace saegimteul
