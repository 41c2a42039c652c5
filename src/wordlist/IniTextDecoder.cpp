#include "IniTextDecoder.h"

#include "HugePages.h"
#include "Utf16Le.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdlib>

namespace {

IniText AllocateText(size_t units)
{
    return IniText(static_cast<char16_t*>(std::malloc(std::max<size_t>(units, 1) * 2)));
}

} // namespace

bool CIniTextDecoder::Begin(size_t size, std::string_view head, uint32_t codePage)
{
    if (size < 2)
        return false;
    size_t capacity;
    if (head.starts_with("\xFF\xFE")) {
        m_utf16 = true;
        m_skip = 2;
        capacity = (size - 2) / 2;
    } else {
        if (head.starts_with("\xEF\xBB\xBF")) {
            codePage = CIniFile::kUtf8CodePage;
            m_skip = 3;
        }
        if (codePage != CIniFile::kUtf8CodePage)
            return false;
        capacity = size - m_skip; // UTF-8 never takes more units than bytes
    }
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

size_t CIniTextDecoder::Feed(std::string_view bytes, bool last)
{
    const size_t skipped = std::min(m_skip, bytes.size());
    bytes.remove_prefix(skipped);
    m_skip -= skipped;
    if (m_ended)
        return skipped + bytes.size();
    // No more units than bytes come out of a piece, in either encoding.
    if (!Reserve(m_utf16 ? bytes.size() / 2 : bytes.size())) {
        // Without room for the text the file holds none, as when it could not be decoded.
        m_out = m_text.get();
        m_ended = true;
        return skipped + bytes.size();
    }
    if (m_utf16) {
        // Copied whole: the parse stops at a U+0000.
        const size_t units = bytes.size() / 2;
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        for (size_t i = 0; i < units; ++i) {
            const char16_t unit = Utf16LeUnit(b + 2 * i);
            m_out[i] = unit;
            m_lineFeeds += unit == u'\n';
        }
        m_out += units;
        return skipped + (last ? bytes.size() : 2 * units);
    }
    const Utf8Decoded decoded = DecodeUtf8Lenient(bytes, m_out, !last);
    m_out += decoded.units;
    m_lineFeeds += decoded.lineFeeds;
    m_ended = decoded.ended;
    return skipped + (decoded.ended ? bytes.size() : decoded.consumed);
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
