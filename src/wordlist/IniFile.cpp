#include "IniFile.h"

#include "HugePages.h"
#include "Text.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto npos = std::u16string_view::npos;

// Closes the file on every way out.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads exactly `count` bytes from `offset` on; false on an error or an early end of file.
bool ReadAt(int fd, char* buffer, size_t count, off_t offset)
{
    while (count > 0) {
        const ssize_t n = pread(fd, buffer, count, offset);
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

// The top bit of each of the four units packed in `units` that is zero, exactly.
constexpr uint64_t ZeroUnits(uint64_t units)
{
    constexpr uint64_t kLow15 = 0x7FFF7FFF7FFF7FFF;
    return ~(((units & kLow15) + kLow15) | units | kLow15);
}

// Marks the units among four that may matter to the line structure: those below 0x40, which
// U+0000, LF, CR, "=" and ";" are, other than the space between a Hanja and its reading.
constexpr uint64_t Candidates(uint64_t units)
{
    return ZeroUnits(units & 0xFFC0FFC0FFC0FFC0) & ~ZeroUnits(units ^ 0x0020002000200020);
}

// The index, in memory order, of the first unit that Candidates marked.
int FirstMarkedUnit(uint64_t marks)
{
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(marks) / 16;
    else
        return std::countl_zero(marks) / 16;
}

// The units that shape lines and entries.
constexpr uint64_t kStructuralUnits = (uint64_t(1) << 0) | (uint64_t(1) << '\n') |
                                      (uint64_t(1) << '\r') | (uint64_t(1) << '=') |
                                      (uint64_t(1) << ';');

IniText AllocateText(size_t units)
{
    return IniText(static_cast<char16_t*>(std::malloc(std::max<size_t>(units, 1) * 2)));
}

} // namespace

// Turns a file's bytes, handed over in order in pieces of any size, into UTF-16 text: the
// units after an FF FE mark, else 8-bit text in the given code page (UTF-8 after an EF BB BF
// mark) up to its first zero byte. The mark never reaches the text.
class CIniFile::TextDecoder
{
public:
    // Sets up for `size` bytes whose first ones are `head` (at least 3 of them, or all).
    // False when they hold no text: fewer than 2 bytes, a code page other than UTF-8, or no
    // memory for the text.
    bool Begin(size_t size, std::string_view head, uint32_t codePage)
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
            m_capacity = std::min(capacity, kReadBytes);
            m_text = AllocateText(m_capacity);
        }
        if (!m_text)
            return false;
        m_out = m_text.get();
        AdviseHugePages(m_text.get(), m_capacity * sizeof(char16_t));
        return true;
    }

    // Decodes the next bytes; returns how many it took. The rest (fewer than 4 bytes, the
    // start of a character that may go on) goes in front of the next piece. All of the
    // `last` piece is taken; an odd last byte of UTF-16 is left out.
    size_t Feed(std::string_view bytes, bool last)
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
                const auto unit = char16_t(b[2 * i] | (b[2 * i + 1] << 8));
                m_out[i] = unit;
                m_lineFeeds += unit == u'\n';
            }
            m_out += units;
            return skipped + (last ? bytes.size() : 2 * units);
        }
        const Utf8Decoded decoded = DecodeUtf8(bytes, m_out, !last);
        m_out += decoded.units;
        m_lineFeeds += decoded.lineFeeds;
        m_ended = decoded.ended;
        return skipped + (decoded.ended ? bytes.size() : decoded.consumed);
    }

    size_t Units() const { return size_t(m_out - m_text.get()); }
    size_t LineFeeds() const { return m_lineFeeds; }

    // The text, its unused room given back (the block stays where it is when it can).
    IniText TakeText()
    {
        const size_t units = Units();
        if (void* shrunk = std::realloc(m_text.get(), std::max<size_t>(units, 1) * 2)) {
            (void)m_text.release();
            m_text.reset(static_cast<char16_t*>(shrunk));
        }
        return std::move(m_text);
    }

private:
    // Room for `units` more units; the block grows by doubling, within m_maxUnits.
    bool Reserve(size_t units)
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

    IniText m_text;
    size_t m_capacity = 0; // units the block holds
    size_t m_maxUnits = 0; // units the whole file can decode to
    char16_t* m_out = nullptr;
    size_t m_skip = 0; // bytes of the mark still to pass over
    size_t m_lineFeeds = 0;
    bool m_utf16 = false;
    bool m_ended = false;
};

bool CIniFile::Load(const std::filesystem::path& path)
{
    Clear();
    TextDecoder decoder;
    {
        // Non-blocking, so that opening a FIFO or a device returns at once; they are refused.
        const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info;
        if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size >= kMaxFileSize)
            return false;
        const auto size = size_t(info.st_size);
        if (size == 0)
            return true;
        posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

        // The file goes through one small buffer, piece by piece, so that its bytes never
        // take memory of their size.
        const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadBytes]);
        if (!buffer)
            return false;
        size_t read = std::min(size, kReadBytes);
        if (!ReadAt(file.get(), buffer.get(), read, 0))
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
            if (!ReadAt(file.get(), buffer.get() + kept, piece, off_t(read)))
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
    TextDecoder decoder;
    if (!decoder.Begin(bytes.size(), bytes, m_codePage))
        return false;
    decoder.Feed(bytes, true);
    return ParseDecoded(decoder);
}

bool CIniFile::ParseDecoded(TextDecoder& decoder)
{
    const size_t units = decoder.Units();
    // No more entries than lines: the array never grows while the parse runs.
    m_entries.reserve(decoder.LineFeeds() + 1);
    AdviseHugePages(m_entries.data(), m_entries.capacity() * sizeof(Packed));
    m_text = decoder.TakeText();
    return Parse(m_text.get(), units);
}

// Parses `text`, the reader's own m_text, in one pass; lines with CR are compacted in place.
// Always succeeds.
bool CIniFile::Parse(char16_t* text, size_t length)
{
    m_parseText = text;
    m_parseEnd = text + length;
    std::optional<uint32_t> current;
    IniLine line;
    while (ReadLine(line, true)) {
        switch (ClassifyLine(line)) {
        case IniLineKind::SectionHeader: {
            const std::u16string_view name = Trim(line.text.substr(1, line.text.size() - 2));
            current = name.empty() ? std::nullopt : std::optional(GetOrCreateSection(name));
            break;
        }
        case IniLineKind::KeyValue:
            if (current && !SplitKeyValue(line.text, line.equals).key.empty())
                AddEntry(*current, {Offset(line.text),
                                    uint32_t(line.text.size()) | IniEntryList::kKeyValueBit});
            break;
        case IniLineKind::Plain:
            if (current) {
                std::u16string_view key = line.text;
                if (line.semicolon != npos)
                    key = Trim(key.substr(0, line.semicolon));
                AddEntry(*current, {Offset(key), uint32_t(key.size())});
            }
            break;
        case IniLineKind::Comment:
        case IniLineKind::Blank:
            break;
        }
    }
    m_parseText = m_parseEnd = nullptr;
    GatherEntries();
    return true;
}

// Takes the next line, without its LF and with every CR removed; false when the text has no
// more lines. The text ends at its length or at a U+0000, where the reading then stays.
bool CIniFile::ReadLine(IniLine& line, bool trim)
{
    char16_t* const start = m_parseText;
    char16_t* p = start;
    char16_t* const end = m_parseEnd;
    size_t equals = npos;
    size_t semicolon = npos;
    bool sawCarriageReturn = false;
    bool textEnded = true;
    while (true) {
        // Most units are none of U+0000, LF, CR, "=" and ";": pass them over four at a time.
        while (end - p >= 4) {
            uint64_t units;
            std::memcpy(&units, p, sizeof units);
            if (const uint64_t marked = Candidates(units)) {
                p += FirstMarkedUnit(marked);
                break;
            }
            p += 4;
        }
        if (p == end)
            break;
        const char16_t c = *p;
        if (c < 64 && ((kStructuralUnits >> c) & 1) != 0) {
            if (c == 0)
                break;
            if (c == u'\n') {
                textEnded = false;
                break;
            }
            if (c == u'\r')
                sawCarriageReturn = true;
            else if (c == u'=' && equals == npos)
                equals = size_t(p - start);
            else if (c == u';' && semicolon == npos)
                semicolon = size_t(p - start);
        }
        ++p;
    }
    m_parseText = textEnded ? p : p + 1;
    std::u16string_view text(start, size_t(p - start));
    if (sawCarriageReturn) { // rare: the line is closed up in place
        text = {start, size_t(std::remove(start, p, u'\r') - start)};
        equals = text.find(u'=');
        semicolon = text.find(u';');
    }
    if (textEnded && text.empty())
        return false;
    if (trim) {
        const std::u16string_view trimmed = Trim(text);
        const auto cut = size_t(trimmed.data() - text.data());
        if (equals != npos)
            equals -= cut; // "=" and ";" are not white space, so trimming keeps them
        if (semicolon != npos)
            semicolon -= cut;
        text = trimmed;
    }
    line = {text, equals, semicolon};
    return true;
}

IniLineKind CIniFile::ClassifyLine(const IniLine& line)
{
    const std::u16string_view text = line.text;
    if (text.empty())
        return IniLineKind::Blank;
    if (text.size() >= 2 && text.front() == u'[' && text.back() == u']')
        return IniLineKind::SectionHeader;
    if (text.front() == u';')
        return IniLineKind::Comment;
    if (line.equals != npos)
        return IniLineKind::KeyValue;
    return IniLineKind::Plain;
}

uint32_t CIniFile::GetOrCreateSection(std::u16string_view name)
{
    if (const std::optional<uint32_t> found = FindSectionIndex(name))
        return *found;
    const auto index = uint32_t(m_sections.size());
    m_sections.push_back(IniSection(std::u16string(name)));
    if (m_sectionIndex) {
        m_sectionIndex->emplace(LowerAsciiLetters(name), index);
    } else if (m_sections.size() > kIndexedSections) {
        m_sectionIndex.emplace();
        for (uint32_t i = 0; i < m_sections.size(); ++i)
            m_sectionIndex->emplace(LowerAsciiLetters(m_sections[i].m_name), i);
    }
    return index;
}

void CIniFile::AddEntry(uint32_t section, Packed entry)
{
    if (m_runs.empty() || m_runs.back().section != section)
        m_runs.push_back({section, uint32_t(m_entries.size())});
    m_entries.push_back(entry);
}

// Hands each section its entries as one stretch of m_entries. They already lie together unless
// a header continued a section after another section's lines; then they are regrouped, each
// section's in file order.
void CIniFile::GatherEntries()
{
    const size_t sections = m_sections.size();
    std::vector<uint32_t> first(sections);
    std::vector<uint32_t> count(sections);
    bool together = true;
    for (size_t r = 0; r < m_runs.size(); ++r) {
        const Run& run = m_runs[r];
        const auto end =
            r + 1 < m_runs.size() ? m_runs[r + 1].firstEntry : uint32_t(m_entries.size());
        together = together && count[run.section] == 0;
        if (count[run.section] == 0)
            first[run.section] = run.firstEntry;
        count[run.section] += end - run.firstEntry;
    }
    if (!together) {
        uint32_t at = 0;
        for (size_t s = 0; s < sections; ++s) {
            first[s] = at;
            at += count[s];
        }
        std::vector<uint32_t> next = first;
        std::vector<Packed> grouped(m_entries.size());
        for (size_t r = 0; r < m_runs.size(); ++r) {
            const Run& run = m_runs[r];
            const auto end =
                r + 1 < m_runs.size() ? m_runs[r + 1].firstEntry : uint32_t(m_entries.size());
            std::copy(m_entries.begin() + run.firstEntry, m_entries.begin() + end,
                      grouped.begin() + next[run.section]);
            next[run.section] += end - run.firstEntry;
        }
        m_entries = std::move(grouped);
    }
    for (size_t s = 0; s < sections; ++s) {
        IniEntryList& list = m_sections[s].m_entries;
        list.m_text = m_text.get();
        list.m_entries = m_entries.data() + first[s];
        list.m_count = count[s];
    }
    m_runs = {};
}

std::optional<uint32_t> CIniFile::FindSectionIndex(std::u16string_view name) const
{
    if (m_sectionIndex) {
        const auto it = m_sectionIndex->find(LowerAsciiLetters(name));
        return it == m_sectionIndex->end() ? std::nullopt : std::optional(it->second);
    }
    for (uint32_t i = 0; i < m_sections.size(); ++i) {
        if (EqualsIgnoringAsciiCase(m_sections[i].m_name, name))
            return i;
    }
    return std::nullopt;
}

const IniSection* CIniFile::FindSection(std::u16string_view name) const
{
    const std::optional<uint32_t> index = FindSectionIndex(name);
    return index ? &m_sections[*index] : nullptr;
}

void CIniFile::Clear()
{
    m_sections.clear();
    m_entries = {};
    m_runs = {};
    m_sectionIndex.reset();
    m_text.reset();
}

IniText CIniFile::ReleaseText()
{
    IniText text = std::move(m_text);
    Clear();
    return text;
}
