// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Word-list files as bytes, and readable dumps of what the reader made of them.

#include "support/ScratchFolder.h"
#include "support/TestOutput.h"
#include "wordlist/IniFile.h"

#include <bit>
#include <string>
#include <string_view>

namespace saegimteul {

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
