// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Trim.h"
#include "wordlist/TextSpans.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace saegimteul {

// The kinds of line of a word-list file, with their stored values.
enum class IniLineKind : int32_t
{
    SectionHeader = 1,
    KeyValue = 2,
    Comment = 3,
    Blank = 4,
    Plain = 5,
};

// Decoded UTF-16 text in one heap block. Allocated with malloc so that the reader can shrink
// it to the decoded length in place.
struct FreeDeleter
{
    void operator()(void* p) const noexcept { std::free(p); }
};
using IniText = std::unique_ptr<char16_t[], FreeDeleter>;

// The key and the value of a key=value line whose first "=" is at `equals`: the text before
// it and the text after it, both trimmed; a value with the same quotation mark (") or
// apostrophe (') at both ends and at least 2 characters loses those two, once. Both are
// empty, and the line gives no entry, when it has no "=" (`equals` is npos) or nothing but
// white space comes before it.
struct IniKeyValue
{
    std::u16string_view key;
    std::u16string_view value;
};
constexpr IniKeyValue SplitKeyValue(std::u16string_view line, size_t equals)
{
    if (equals >= line.size())
        return {};
    const std::u16string_view key = Trim(line.substr(0, equals));
    if (key.empty())
        return {};
    std::u16string_view value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == u'"' || value.front() == u'\''))
        value = value.substr(1, value.size() - 2);
    return {key, value};
}

// One stored line of a section. The texts are views into the reader's decoded text.
class IniEntry
{
public:
    IniEntry(std::u16string_view key, std::u16string_view value, IniLineKind kind)
        : m_key(key), m_value(value), m_kind(kind)
    {
    }

    // For a key=value line the trimmed text before the first "="; for a plain line the
    // trimmed line cut before its first ";". Never empty.
    std::u16string_view key() const { return m_key; }
    // For a key=value line the trimmed text after the first "=", unquoted once; else empty.
    std::u16string_view value() const { return m_value; }
    // KeyValue or Plain.
    IniLineKind kind() const { return m_kind; }

private:
    std::u16string_view m_key;
    std::u16string_view m_value;
    IniLineKind m_kind;
};

// The entries of one section in file order. A light view over 8 bytes an entry (where its
// line lies in the reader's text); the key and value are cut from the line as it is read.
class IniEntryList
{
    // A span of the trimmed line (for a plain line: cut before its ";"); the top bit of its
    // length marks a key=value line.
    static constexpr uint32_t kKeyValueBit = 0x8000'0000;

    static IniEntry Unpack(const char16_t* text, TextSpan span)
    {
        const std::u16string_view line(text + span.offset, span.length & ~kKeyValueBit);
        if ((span.length & kKeyValueBit) == 0)
            return {line, {}, IniLineKind::Plain};
        const IniKeyValue split = SplitKeyValue(line, line.find(u'='));
        return {split.key, split.value, IniLineKind::KeyValue};
    }

public:
    using iterator = CutSpanIterator<IniEntry, &IniEntryList::Unpack>;

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    IniEntry operator[](size_t i) const { return Unpack(m_text, m_entries[i]); }
    iterator begin() const { return {m_text, m_entries}; }
    iterator end() const { return {m_text, m_entries + m_count}; }

private:
    friend class CIniFile;

    const char16_t* m_text = nullptr;
    const TextSpan* m_entries = nullptr;
    size_t m_count = 0;
};

// Takes the entries of one section as the reader parses them, in file order, in place of the
// reader keeping them (8 bytes an entry that a caller making its own records of them would
// only hold alongside those).
class IIniEntrySink
{
public:
    // Before the first entry: the section has at most `entries` of them, and their texts are
    // views into `text`, the reader's text, which stays where it is while the reader keeps it
    // and once it is released.
    virtual void Expect(size_t entries, const char16_t* text) = 0;
    // The texts are views into the reader's text, as those of kept entries are.
    virtual void Take(const IniEntry& entry) = 0;

protected:
    ~IIniEntrySink() = default;
};

// A section: its name as written in its first header (trimmed) and its entries in file
// order, gathered from every header that names it.
class IniSection
{
public:
    const std::u16string& name() const { return m_name; }
    const IniEntryList& entries() const { return m_entries; }

private:
    friend class CIniFile;
    explicit IniSection(std::u16string name) : m_name(std::move(name)) {}

    std::u16string m_name;
    IniEntryList m_entries; // set when the parse ends
};

// How a Load ended: whether the file was read, and for one that could not be opened, sized or
// taken at all, the system's reason (EISDIR for a folder, EFBIG for a file too large), else none.
// It reads as the bool it stands for.
struct IniReadResult
{
    IniReadResult(bool fileRead, std::error_code systemCause = {})
        : read(fileRead), cause(systemCause)
    {
    }
    operator bool() const { return read; }

    bool read;
    std::error_code cause;
};

class CIniTextDecoder;
enum class TextEncoding : uint8_t;
enum class EightBitOrder : uint8_t;

// Reads one word-list file (an INI-style text of section headers, key=value lines and plain
// lines) into sections in the order of their first appearance, each with its entries in file
// order. The text is UTF-16LE after an FF FE mark, UTF-16BE after an FE FF mark, else 8-bit text
// up to the first zero byte: UTF-8 after an EF BB BF mark, otherwise as the code page says. The
// file is decoded as it is read, through one small buffer, and parsed in one pass; the reader
// keeps the decoded text, and an entry is where its line lies in it. No lookup by key, no
// writer.
class CIniFile
{
public:
    static constexpr uint32_t kUtf8CodePage = 65001;
    static constexpr uint32_t kCp949CodePage = 949;
    static constexpr int64_t kMaxFileSize = int64_t(1) << 31; // this size or more fails
    static constexpr int64_t kProbeThreshold = 1'000'000;     // larger files are probed first
    static constexpr size_t kProbeBytes = 100'000;
    static constexpr size_t kReadBytes = 256 * 1024; // a file is read in pieces of this size
    static_assert(kReadBytes >= kProbeBytes);

    CIniFile() = default;
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Clears the reader, then reads, decodes and parses the file. True when the file was read,
    // even if it yields no section (empty, not text, no header). False when it could not be
    // opened or sized, is not a regular file (a folder, FIFO, socket or device fails at once,
    // without blocking), is 2^31 bytes or more, could not be read whole, or is larger than
    // 1,000,000 bytes and its first 100,000 bytes, decoded alone in the encoding the file is read
    // in, hold no section (then it is not read whole, unless only reading on can tell that
    // encoding); the reader is then empty. The bytes are those of one version of the file: one
    // that changes while it is read (it grows, shrinks or is rewritten in place) is read again
    // a moment later, and fails after a few tries; one saved a moment ago costs a wait of a few
    // milliseconds. A rename over its name leaves the version that was opened.
    IniReadResult Load(const std::filesystem::path& path);

    // What Load gives for a file holding `bytes`: the same result, sections and entries.
    bool LoadFromMemory(std::string_view bytes);

    // The section whose name equals `name` with A to Z compared without case, or nullptr.
    // Valid until the next Load, LoadFromMemory, Clear or ReleaseText, or the reader's end.
    const IniSection* FindSection(std::u16string_view name) const;

    // From the next Load or LoadFromMemory on, the entries of the section whose name equals
    // `name` with A to Z compared without case go to `sink` as they are parsed (once, even when
    // the file is read more than once), and that section is listed without entries. `sink`
    // must outlive those loads; nullptr keeps every entry again.
    void StreamSection(std::u16string_view name, IIniEntrySink* sink)
    {
        m_streamedName = name;
        m_sink = sink;
    }

    // Every section, in the order of their first headers.
    const std::vector<IniSection>& Sections() const { return m_sections; }

    // Removes every section with its entries, the section index and the text.
    void Clear();

    // Hands the decoded text over to the caller and clears the reader. Views taken from the
    // entries stay valid as long as the caller keeps the text.
    IniText ReleaseText();
    // How many units the text has; an entry's line runs up to its LF or U+0000, or to there.
    size_t TextUnits() const { return m_textUnits; }

    // The code page that 8-bit text without a UTF-8 mark is tried in first; 65001 (UTF-8)
    // unless set. With 65001 text that is not valid UTF-8 but is valid CP949 is read as CP949;
    // with 949 (CP949) text that is not valid CP949 is read as UTF-8. Text valid in neither is
    // read as UTF-8, each invalid sequence a U+FFFD. Validity counts the bytes before the first
    // zero byte; a character cut short by the end of the text is no fault in CP949 (it reads as
    // U+FFFD). Only 65001 and 949 are known: with any other, such text decodes to nothing and
    // the reader stays empty.
    uint32_t CodePage() const { return m_codePage; }
    void SetCodePage(uint32_t codePage) { m_codePage = codePage; }

private:
    // A line as ReadLine gives it, with where its first "=" and ";" stand (npos if nowhere),
    // so that classifying and splitting need no second scan.
    struct IniLine
    {
        std::u16string_view text;
        size_t equals = std::u16string_view::npos;
        size_t semicolon = std::u16string_view::npos;
    };
    struct Run // a stretch of consecutive entries of one section, in file order
    {
        uint32_t section;
        uint32_t firstEntry;
    };

    // What the head of a large file says of a pass over the file in the decoder's encoding.
    enum class HeadProbe
    {
        Holds,           // a section, in this encoding: read on
        HoldsIfSwitched, // none in this encoding, one in the next: read on to learn which it is
        Lacks,           // none in either: the file is refused
    };

    // How one pass over a file ends.
    enum class ReadPass
    {
        Text,    // read whole as one version: the decoder holds its text
        NoText,  // read whole as one version, and it has no text to parse
        Refused, // not to be read, or not worth reading on: the load fails
        Changed, // changed before or while it was read: to be read again
    };

    // One pass; for a file refused as it stands, `cause` gets the system's reason, or none.
    ReadPass ReadVersion(int fd, std::optional<CIniTextDecoder>& decoder,
                         std::error_code& cause) const;
    static HeadProbe ProbeHead(std::string_view head, const CIniTextDecoder& decoder);
    static bool PassesProbe(std::string_view head, TextEncoding encoding);
    EightBitOrder EightBitOrderOf() const;
    void ParseDecoded(CIniTextDecoder& decoder);
    void Parse(size_t length);
    bool ReadLine(IniLine& line);
    static IniLineKind ClassifyLine(const IniLine& line);
    uint32_t GetOrCreateSection(std::u16string_view name);
    void AddEntry(uint32_t section, TextSpan entry);
    void GatherEntries();
    std::optional<uint32_t> FindSectionIndex(std::u16string_view name) const;
    uint32_t Offset(std::u16string_view part) const { return uint32_t(part.data() - m_text.get()); }

    std::vector<IniSection> m_sections;
    IniText m_text;
    size_t m_textUnits = 0;
    std::vector<TextSpan> m_entries; // every stored entry; grouped by section once parsed
    std::vector<Run> m_runs;         // only while parsing
    char16_t* m_parseText = nullptr; // the next unit ReadLine takes
    char16_t* m_parseEnd = nullptr;
    uint32_t m_codePage = kUtf8CodePage;
    std::u16string m_streamedName;
    IIniEntrySink* m_sink = nullptr;
    // Section name with A to Z lowered → index into m_sections; built once there are more
    // than kIndexedSections sections.
    std::optional<std::unordered_map<std::u16string, uint32_t>> m_sectionIndex;
    static constexpr size_t kIndexedSections = 10;
};

} // namespace saegimteul
