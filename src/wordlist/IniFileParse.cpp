// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AsciiCase.h"
#include "toolkit/Trim.h"
#include "wordlist/HugePages.h"
#include "wordlist/IniFile.h"
#include "wordlist/IniTextDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace saegimteul {

namespace {

constexpr auto npos = std::u16string_view::npos;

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

} // namespace

void CIniFile::ParseDecoded(CIniTextDecoder& decoder)
{
    const size_t units = decoder.Units();
    // No more entries than lines: the array never grows while the parse runs.
    m_entries.reserve(decoder.LineFeeds() + 1);
    AdviseHugePages(m_entries.data(), m_entries.capacity() * sizeof(TextSpan));
    m_text = decoder.TakeText();
    m_textUnits = units;
    if (m_sink)
        m_sink->Expect(decoder.LineFeeds() + 1, m_text.get());
    Parse(units);
}

// Parses the first `length` units of m_text in one pass; lines with CR are compacted in place.
void CIniFile::Parse(size_t length)
{
    m_parseText = m_text.get();
    m_parseEnd = m_parseText + length;
    std::optional<uint32_t> current;
    bool streamed = false; // the current section's entries go to m_sink
    IniLine line;
    while (ReadLine(line)) {
        switch (ClassifyLine(line)) {
        case IniLineKind::SectionHeader: {
            const std::u16string_view name = Trim(line.text.substr(1, line.text.size() - 2));
            current = name.empty() ? std::nullopt : std::optional(GetOrCreateSection(name));
            streamed = current && m_sink && EqualsIgnoringAsciiCase(name, m_streamedName);
            break;
        }
        case IniLineKind::KeyValue: {
            if (!current)
                break;
            const IniKeyValue split = SplitKeyValue(line.text, line.equals);
            if (split.key.empty())
                break;
            if (streamed)
                m_sink->Take({split.key, split.value, IniLineKind::KeyValue});
            else
                AddEntry(*current, {Offset(line.text),
                                    uint32_t(line.text.size()) | IniEntryList::kKeyValueBit});
            break;
        }
        case IniLineKind::Plain:
            if (current) {
                std::u16string_view key = line.text;
                if (line.semicolon != npos)
                    key = Trim(key.substr(0, line.semicolon));
                if (streamed)
                    m_sink->Take({key, {}, IniLineKind::Plain});
                else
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
}

// Takes the next line, without its LF, with every CR removed and trimmed; false when the text
// has no more lines. A line ends at its LF in the text, or where the text ends. The text ends at
// its length or at a U+0000, where the reading then stays.
bool CIniFile::ReadLine(IniLine& line)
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
    if (sawCarriageReturn) {
        // Rare: the line is closed up in place towards its end, so that it still runs up to
        // its LF (what is left over lies before it).
        char16_t* const from =
            std::remove(std::make_reverse_iterator(p), std::make_reverse_iterator(start), u'\r')
                .base();
        text = {from, size_t(p - from)};
        equals = text.find(u'=');
        semicolon = text.find(u';');
    }
    if (textEnded && text.empty())
        return false;
    const std::u16string_view trimmed = Trim(text);
    const auto cut = size_t(trimmed.data() - text.data());
    if (equals != npos)
        equals -= cut; // "=" and ";" are not white space, so trimming keeps them
    if (semicolon != npos)
        semicolon -= cut;
    line = {trimmed, equals, semicolon};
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

void CIniFile::AddEntry(uint32_t section, TextSpan entry)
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
        for (size_t section = 0; section < sections; ++section) {
            first[section] = at;
            at += count[section];
        }
        std::vector<uint32_t> next = first;
        std::vector<TextSpan> grouped(m_entries.size());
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
    for (size_t section = 0; section < sections; ++section) {
        IniEntryList& list = m_sections[section].m_entries;
        list.m_text = m_text.get();
        list.m_entries = m_entries.data() + first[section];
        list.m_count = count[section];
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
        if (EqualsIgnoringAsciiCase(name, m_sections[i].m_name))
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
    m_textUnits = 0;
}

IniText CIniFile::ReleaseText()
{
    IniText text = std::move(m_text);
    Clear();
    return text;
}

} // namespace saegimteul
