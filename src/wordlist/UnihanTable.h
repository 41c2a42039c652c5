// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace saegimteul {

// One Korean sound of a Hanja, as kHangul gives it ("락:0E").
struct HangulSound
{
    std::string_view sound; // "락"
    bool education = false; // E: the reading taught for the character
};

// What the table knows of one Hanja.
struct UnihanEntry
{
    std::string_view hangul;     // kHangul as written: "낙:0 락:0E 악:0N 요:0N"
    int32_t strokes = 0;         // kTotalStrokes, the traditional count; 0 when not given
    char32_t radical = 0;        // kRSUnicode's radical as its ideograph (木); 0 when none
    bool educationHanja = false; // kKoreanEducationHanja: one of the 1,800 basic Hanja
};

// The Korean sounds, stroke counts and radicals of the Unicode Han database (Unihan), in the
// table the build makes of it (CompactUnihan): a UTF-8 line a character,
// "6A02<TAB>15<TAB>木<TAB>E<TAB>낙:0 락:0E 악:0N 요:0N" (the code point in hex, then each field,
// empty when Unihan gives none, the empty ones at the end left out), and comment lines "#".
class CUnihanTable
{
public:
    CUnihanTable() = default;
    // The entries hold views into the text the object keeps.
    CUnihanTable(const CUnihanTable&) = delete;
    CUnihanTable& operator=(const CUnihanTable&) = delete;

    // Reads the table at `path`; false when it cannot be read, with the system's reason in
    // `cause`, or none when it is far too large. The table is empty then.
    bool Load(const std::filesystem::path& path, std::error_code& cause);

    // Takes the table from `text` instead.
    void LoadFromText(std::string text);

    // The entry of `hanja`, or null when the table knows nothing of it.
    const UnihanEntry* Find(char32_t hanja) const;

    // The characters marked kKoreanEducationHanja, by code point.
    std::vector<char32_t> EducationHanja() const;

private:
    void Parse();

    std::string m_text;
    std::unordered_map<char32_t, UnihanEntry> m_entries;
};

// The program's own table, in the folder "Unihan" of its data (ProgramDataFolder).
std::filesystem::path BundledHanjaTable();

// The table's lines, by code point, for the characters of `unihan`, Unihan's own text (lines
// "U+6A02<TAB>kHangul<TAB>낙:0 락:0E …", of any of its files one after another), that has any of
// kHangul, kTotalStrokes, kRSUnicode or kKoreanEducationHanja; `radicals` is Unihan's table of
// radicals, CJKRadicals.txt ("75; 2F4A; 6728": number, radical, its ideograph).
std::string CompactUnihan(std::string_view unihan, std::string_view radicals);

// The sounds of a kHangul value in their order.
std::vector<HangulSound> HangulSounds(std::string_view hangul);

} // namespace saegimteul
