// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/IniTextDecoder.h"

#include "toolkit/Utf16Le.h"
#include "toolkit/Utf8.h"
#include "wordlist/HugePages.h"

#include <algorithm>
#include <cstdlib>

namespace saegimteul {

namespace {

IniText AllocateText(size_t units)
{
    return IniText(static_cast<char16_t*>(std::malloc(std::max<size_t>(units, 1) * 2)));
}

constexpr char16_t Utf16BeUnit(const unsigned char* bytes)
{
    return char16_t((bytes[0] << 8) | bytes[1]);
}

// CP949 is only ever tried before the UTF-8 that reads anything.
std::optional<TextEncoding> After(TextEncoding encoding)
{
    return encoding == TextEncoding::Cp949 ? std::optional(TextEncoding::Utf8) : std::nullopt;
}

} // namespace

CIniTextDecoder::CIniTextDecoder(std::string_view head, EightBitOrder order)
{
    if (head.starts_with("\xFF\xFE")) {
        m_encoding = TextEncoding::Utf16Le;
        m_markBytes = 2;
    } else if (head.starts_with("\xFE\xFF")) {
        m_encoding = TextEncoding::Utf16Be;
        m_markBytes = 2;
    } else if (head.starts_with("\xEF\xBB\xBF")) {
        m_encoding = TextEncoding::Utf8; // marked: no other encoding is tried
        m_markBytes = 3;
    } else if (order == EightBitOrder::Utf8ThenCp949) {
        m_encoding = TextEncoding::Utf8;
        m_next = TextEncoding::Cp949;
    } else if (order == EightBitOrder::Cp949ThenUtf8) {
        m_encoding = TextEncoding::Cp949;
        m_next = TextEncoding::Utf8;
    } else if (order == EightBitOrder::Utf8) {
        m_encoding = TextEncoding::Utf8;
    }
    if (m_encoding == TextEncoding::Cp949)
        m_cp949.emplace();
    m_skip = m_markBytes;
}

bool CIniTextDecoder::Begin(size_t size)
{
    if (size < 2 || !m_encoding)
        return false;
    // UTF-8 and CP949 never take more units than bytes.
    const size_t capacity = IsUtf16() ? (size - m_markBytes) / 2 : size - m_markBytes;
    // Room for the most the file can need, in one block when it can be had (the fastest
    // way); otherwise the text starts small and grows as it is decoded, so that under a
    // tight memory limit a file whose text ends early (at a zero byte) still reads.
    m_maxUnits = capacity;
    m_capacity = capacity;
    m_text = AllocateText(m_capacity);
    if (!m_text) {
        m_capacity = std::min(capacity, CIniFile::kReadBytes);
        m_text = AllocateText(m_capacity);
    }
    if (!m_text)
        return false;
    m_out = m_text.get();
    AdviseHugePages(m_text.get(), m_capacity * sizeof(char16_t));
    return true;
}

std::optional<size_t> CIniTextDecoder::Feed(std::string_view bytes, bool last)
{
    const size_t skipped = std::min(m_skip, bytes.size());
    bytes.remove_prefix(skipped);
    m_skip -= skipped;
    if (m_ended)
        return skipped + bytes.size();
    const TextEncoding encoding = *m_encoding;
    // No more units than bytes come out of a piece, in any encoding.
    if (!Reserve(IsUtf16() ? bytes.size() / 2 : bytes.size())) {
        // Without room for the text the file holds none, as when it could not be decoded.
        m_out = m_text.get();
        m_ended = true;
        return skipped + bytes.size();
    }
    if (encoding == TextEncoding::Utf16Le)
        return skipped + CopyUnits<Utf16LeUnit>(bytes, last);
    if (encoding == TextEncoding::Utf16Be)
        return skipped + CopyUnits<Utf16BeUnit>(bytes, last);
    const DecodedPiece decoded = encoding == TextEncoding::Utf8
                                     ? DecodeUtf8Lenient(bytes, m_out, !last)
                                     : m_cp949->Decode(bytes, m_out, !last);
    // Text not valid in this encoding is read in the next one, if there is one (there always is
    // after CP949, which stops at what it cannot read).
    if (decoded.invalid && m_next) {
        StartOver();
        return std::nullopt;
    }
    m_out += decoded.units;
    m_lineFeeds += decoded.lineFeeds;
    m_ended = decoded.ended;
    return skipped + (decoded.ended ? bytes.size() : decoded.consumed);
}

template<char16_t (*Unit)(const unsigned char*)>
size_t CIniTextDecoder::CopyUnits(std::string_view bytes, bool last)
{
    // Copied whole: the parse stops at a U+0000.
    const size_t units = bytes.size() / 2;
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < units; ++i) {
        const char16_t unit = Unit(from + 2 * i);
        m_out[i] = unit;
        m_lineFeeds += unit == u'\n';
    }
    m_out += units;
    return last ? bytes.size() : 2 * units;
}

void CIniTextDecoder::StartOver()
{
    m_encoding = m_next;
    m_next = After(*m_encoding);
    if (m_encoding == TextEncoding::Cp949)
        m_cp949.emplace();
    else
        m_cp949.reset();
    m_out = m_text.get();
    m_skip = m_markBytes;
    m_lineFeeds = 0;
    m_ended = false;
}

IniText CIniTextDecoder::TakeText()
{
    const size_t units = Units();
    if (void* shrunk = std::realloc(m_text.get(), std::max<size_t>(units, 1) * 2)) {
        (void)m_text.release();
        m_text.reset(static_cast<char16_t*>(shrunk));
    }
    return std::move(m_text);
}

bool CIniTextDecoder::Reserve(size_t units)
{
    const size_t used = Units();
    if (m_capacity - used >= units)
        return true;
    const size_t wanted = std::min(std::max(2 * m_capacity, used + units), m_maxUnits);
    if (wanted - used < units)
        return false;
    void* grown = std::realloc(m_text.get(), std::max<size_t>(wanted, 1) * 2);
    if (!grown)
        return false;
    (void)m_text.release();
    m_text.reset(static_cast<char16_t*>(grown));
    m_out = m_text.get() + used;
    m_capacity = wanted;
    AdviseHugePages(m_text.get(), m_capacity * sizeof(char16_t));
    return true;
}

} // namespace saegimteul
