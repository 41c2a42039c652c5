// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/HanjaReadings.h"

#include "toolkit/CodePoints.h"
#include "toolkit/PosixFile.h"
#include "toolkit/Trim.h"
#include "toolkit/Utf8.h"

#include <algorithm>
#include <optional>

namespace saegimteul {

namespace {

// The table is some 6 MB; anything near this is not the table.
constexpr size_t kMaxTableBytes = size_t(1) << 28;
// About the number of single Hanja the table has lines for.
constexpr size_t kExpectedHanja = 32768;

// The Hanja that `field` holds alone, if it does.
std::optional<char32_t> SingleHanja(std::string_view field)
{
    // One Hanja is 3 or 4 bytes of UTF-8: the many lines of words are passed over undecoded.
    if (field.size() < 3 || field.size() > 4)
        return std::nullopt;
    const std::optional<std::u16string> text = DecodeUtf8Strict(field);
    if (!text || CodePointUnits(*text, 0) != text->size() || !IsHanja(CodePointAt(*text, 0)))
        return std::nullopt;
    return CodePointAt(*text, 0);
}

} // namespace

bool CHanjaReadings::Load(const std::filesystem::path& path, std::error_code& cause)
{
    m_lines.clear();
    std::optional<std::string> table = ReadWholeFile(path.c_str(), kMaxTableBytes, cause);
    if (!table) {
        m_table.clear();
        return false;
    }
    m_table = std::move(*table);
    Parse();
    return true;
}

void CHanjaReadings::Parse()
{
    m_lines.reserve(kExpectedHanja);
    const std::string_view table = m_table;
    for (size_t start = 0; start < table.size();) {
        const size_t end = std::min(table.find('\n', start), table.size());
        const std::string_view line = table.substr(start, end - start);
        start = end + 1;
        const size_t first = line.find(':');
        const size_t second = first == line.npos ? line.npos : line.find(':', first + 1);
        if (line.starts_with('#') || second == line.npos)
            continue;
        if (const std::optional<char32_t> hanja =
                SingleHanja(line.substr(first + 1, second - first - 1))) {
            m_lines[*hanja].push_back({TrimIf(line.substr(0, first), IsAsciiSpace),
                                       TrimIf(line.substr(second + 1), IsAsciiSpace)});
        }
    }
}

const std::vector<HanjaLine>& CHanjaReadings::LinesOf(char32_t hanja) const
{
    static const std::vector<HanjaLine> kNone;
    const auto it = m_lines.find(hanja);
    return it == m_lines.end() ? kNone : it->second;
}

} // namespace saegimteul
