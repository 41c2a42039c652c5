// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace saegimteul {

// Where Debian's libhangul-data puts libhangul's Hanja table.
inline constexpr char kHanjaTablePath[] = "/usr/share/libhangul/hanja/hanja.txt";

// The readings (훈음, "하늘 천" for 天) of single Hanja in libhangul's Hanja table: UTF-8 lines
// "reading:hanja:meaning", and comment lines starting with "#". Of some 300,000 lines only those
// of one Hanja are kept, the first of each.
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

    // The meaning of the table's first line for `hanja` up to its first comma, trimmed; empty
    // when no line is of that Hanja alone or the first one has no meaning.
    std::string_view ReadingOf(char32_t hanja) const;

private:
    void Parse();

    std::string m_table;
    std::unordered_map<char32_t, std::string_view> m_readings;
};

} // namespace saegimteul
