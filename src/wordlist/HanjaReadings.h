// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace saegimteul {

// Where Debian's libhangul-data puts libhangul's Hanja table.
inline constexpr char kHanjaTablePath[] = "/usr/share/libhangul/hanja/hanja.txt";

// One line of the table for a single Hanja: "락:樂:즐거울 락, 즐길 락".
struct HanjaLine
{
    std::string_view sound;    // "락"
    std::string_view meanings; // "즐거울 락, 즐길 락"
};

// The readings (훈음, "하늘 천" for 天) of single Hanja in libhangul's Hanja table: UTF-8 lines
// "sound:hanja:meanings", and comment lines starting with "#". Of some 300,000 lines only those
// of one Hanja are kept, in their order.
class CHanjaReadings
{
public:
    CHanjaReadings() = default;
    // The readings are views into the table the object keeps.
    CHanjaReadings(const CHanjaReadings&) = delete;
    CHanjaReadings& operator=(const CHanjaReadings&) = delete;

    // Reads the table at `path` in one pass over its bytes; false when it cannot be read, with
    // the system's reason in `cause`, or none when the table is far too large.
    bool Load(const std::filesystem::path& path, std::error_code& cause);

    // The lines of `hanja` in the table's order, their fields trimmed of ASCII white space;
    // none when no line is of that Hanja alone.
    const std::vector<HanjaLine>& LinesOf(char32_t hanja) const;

private:
    void Parse();

    std::string m_table;
    std::unordered_map<char32_t, std::vector<HanjaLine>> m_lines;
};

} // namespace saegimteul
