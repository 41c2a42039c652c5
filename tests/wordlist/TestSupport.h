#pragma once

// Helpers shared by the wordlist tests: a scratch folder, files from bytes, readable dumps.

#include "TestOutput.h"
#include "wordlist/IniFile.h"

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace saegimteul {

// A fresh folder under the temp folder, removed with everything in it at the end of the test.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "saegimteul-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temp folder");
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const
    {
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The bytes of a UTF-16 file with its mark, FF FE for little-endian and FE FF for big-endian.
inline std::string Utf16WithMark(std::u16string_view text, std::endian order)
{
    const bool little = order == std::endian::little;
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        bytes += char(little ? unit & 0xFF : unit >> 8);
        bytes += char(little ? unit >> 8 : unit & 0xFF);
    }
    return bytes;
}

inline std::string Utf16Le(std::u16string_view text)
{
    return Utf16WithMark(text, std::endian::little);
}

inline std::string Utf16Be(std::u16string_view text)
{
    return Utf16WithMark(text, std::endian::big);
}

// Every section and entry, one line each: "[name]", then "key" for a plain line and
// "key=value|" for a key=value line (the bar shows where the value ends).
inline std::string DumpEntry(const IniEntry& entry)
{
    std::string out = Utf8(entry.key());
    if (entry.kind() == IniLineKind::KeyValue)
        out += "=" + Utf8(entry.value()) + "|";
    return out + "\n";
}

inline std::string DumpEntries(const IniSection& section)
{
    std::string out;
    for (const IniEntry entry : section.entries())
        out += DumpEntry(entry);
    return out;
}

inline std::string Dump(const CIniFile& reader)
{
    std::string out;
    for (const IniSection& section : reader.Sections())
        out += "[" + Utf8(section.name()) + "]\n" + DumpEntries(section);
    return out;
}

} // namespace saegimteul
