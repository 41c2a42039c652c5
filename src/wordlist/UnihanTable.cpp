// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/UnihanTable.h"

#include "toolkit/CodePoints.h"
#include "toolkit/PosixFile.h"
#include "toolkit/Utf8.h"
#include "wordlist/DataFolder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

namespace saegimteul {

namespace {

// The table is some 1.5 MB; anything near this is not the table.
constexpr size_t kMaxTableBytes = size_t(1) << 28;
// About the number of characters the table has lines for.
constexpr size_t kExpectedHanja = 100000;

// Calls `visit` with each line of `text`, without its line end.
template<typename Visit>
void ForEachLine(std::string_view text, Visit&& visit)
{
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        visit(text.substr(start, end - start));
        start = end + 1;
    }
}

// The `index`th of the fields of `line` that `separator` ends, without spaces or a CR at its
// ends; empty past the last.
std::string_view Field(std::string_view line, char separator, size_t index)
{
    for (; index > 0; --index) {
        const size_t end = line.find(separator);
        if (end == line.npos)
            return {};
        line.remove_prefix(end + 1);
    }
    line = line.substr(0, line.find(separator));
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

std::optional<char32_t> Hex(std::string_view digits)
{
    uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value > 0x10FFFF)
        return std::nullopt;
    return value;
}

// A whole positive number, or 0.
int32_t Number(std::string_view digits)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() && value > 0 ? value : 0;
}

// The one code point `utf8` holds, or 0.
char32_t OneCodePoint(std::string_view utf8)
{
    const std::u16string text = DecodeUtf8Lenient(utf8);
    return !text.empty() && CodePointUnits(text, 0) == text.size() ? CodePointAt(text, 0) : 0;
}

// What Unihan's fields say of one character, as written.
struct UnihanFields
{
    std::string_view hangul;
    std::string_view strokes;
    std::string_view radicalStrokes;
    bool education = false;
};

} // namespace

bool CUnihanTable::Load(const std::filesystem::path& path, std::error_code& cause)
{
    std::optional<std::string> text = ReadWholeFile(path.c_str(), kMaxTableBytes, cause);
    LoadFromText(text ? std::move(*text) : std::string());
    return text.has_value();
}

void CUnihanTable::LoadFromText(std::string text)
{
    m_entries.clear();
    m_text = std::move(text);
    Parse();
}

void CUnihanTable::Parse()
{
    m_entries.reserve(kExpectedHanja);
    ForEachLine(m_text, [&](std::string_view line) {
        const std::optional<char32_t> hanja = Hex(Field(line, '\t', 0));
        if (line.starts_with('#') || !hanja)
            return;
        m_entries[*hanja] = {Field(line, '\t', 4), Number(Field(line, '\t', 1)),
                             OneCodePoint(Field(line, '\t', 2)), Field(line, '\t', 3) == "E"};
    });
}

const UnihanEntry* CUnihanTable::Find(char32_t hanja) const
{
    const auto it = m_entries.find(hanja);
    return it == m_entries.end() ? nullptr : &it->second;
}

std::vector<char32_t> CUnihanTable::EducationHanja() const
{
    std::vector<char32_t> hanja;
    for (const auto& [c, entry] : m_entries) {
        if (entry.educationHanja)
            hanja.push_back(c);
    }
    std::sort(hanja.begin(), hanja.end());
    return hanja;
}

std::filesystem::path BundledHanjaTable()
{
    return ProgramDataFolder("Unihan") / "HanjaTable.txt";
}

std::string CompactUnihan(std::string_view unihan, std::string_view radicals)
{
    // "75" and "120'" (a simplified form) as kRSUnicode writes them, to their ideograph's code
    // point.
    std::unordered_map<std::string_view, std::string_view> radicalOf;
    ForEachLine(radicals, [&](std::string_view line) {
        if (!line.starts_with('#') && Hex(Field(line, ';', 2)))
            radicalOf.emplace(Field(line, ';', 0), Field(line, ';', 2));
    });
    std::map<char32_t, UnihanFields> fields;
    ForEachLine(unihan, [&](std::string_view line) {
        const std::string_view name = Field(line, '\t', 1);
        const std::string_view point = Field(line, '\t', 0);
        const std::optional<char32_t> hanja =
            point.starts_with("U+") ? Hex(point.substr(2)) : std::nullopt;
        if (line.starts_with('#') || !hanja)
            return;
        const std::string_view value = Field(line, '\t', 2);
        if (name == "kHangul")
            fields[*hanja].hangul = value;
        else if (name == "kTotalStrokes")
            fields[*hanja].strokes = value;
        else if (name == "kRSUnicode")
            fields[*hanja].radicalStrokes = value;
        else if (name == "kKoreanEducationHanja")
            fields[*hanja].education = true;
    });

    std::string table;
    for (const auto& [hanja, entry] : fields) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04X", unsigned(hanja));
        table += digits;
        // "9 10": the last, where there are two, is the traditional form's, which Korean writes.
        const size_t space = entry.strokes.rfind(' ');
        const std::string_view strokes =
            space == entry.strokes.npos ? entry.strokes : entry.strokes.substr(space + 1);
        // "75.11 …": the radical of the first, the preferred one.
        const std::string_view first =
            entry.radicalStrokes.substr(0, entry.radicalStrokes.find(' '));
        const auto radical = radicalOf.find(first.substr(0, first.find('.')));
        std::string line = '\t' + std::string(strokes) + '\t';
        if (radical != radicalOf.end())
            AppendUtf8(line, *Hex(radical->second));
        line += '\t';
        line += entry.education ? "E" : "";
        line += '\t';
        line += entry.hangul;
        // Empty fields at the end are left out.
        while (line.ends_with('\t'))
            line.pop_back();
        table += line;
        table += '\n';
    }
    return table;
}

std::vector<HangulSound> HangulSounds(std::string_view hangul)
{
    std::vector<HangulSound> sounds;
    while (!hangul.empty()) {
        const size_t end = std::min(hangul.find(' '), hangul.size());
        const std::string_view reading = hangul.substr(0, end);
        hangul.remove_prefix(std::min(end + 1, hangul.size()));
        // "락:0E": the sound, the sources it is found in, then its flags.
        const size_t colon = reading.find(':');
        if (colon == 0 || reading.empty())
            continue;
        const std::string_view flags = colon == reading.npos ? "" : reading.substr(colon + 1);
        sounds.push_back({reading.substr(0, colon), flags.find('E') != flags.npos});
    }
    return sounds;
}

} // namespace saegimteul
