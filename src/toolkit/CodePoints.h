// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace saegimteul {

// True for the first unit of a surrogate pair and for the second, each alone.
constexpr bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The number of units of the code point that starts at `text[i]`: 2 for a surrogate pair, else 1
// (a lone surrogate is a code point of its own).
constexpr size_t CodePointUnits(std::u16string_view text, size_t i)
{
    return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

// The code point that starts at `text[i]`; a lone surrogate is itself.
constexpr char32_t CodePointAt(std::u16string_view text, size_t i)
{
    return CodePointUnits(text, i) == 2
               ? 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00)
               : char32_t(text[i]);
}

// Calls visit(c) for each code point of `text` in order.
template<typename Visit>
void ForEachCodePoint(std::u16string_view text, Visit&& visit)
{
    for (size_t i = 0; i < text.size(); i += CodePointUnits(text, i))
        visit(CodePointAt(text, i));
}

// True for the Hanja: the CJK Unified Ideographs with Extension A and the extensions of planes 2
// and 3, and the Compatibility Ideographs with their supplement.
constexpr bool IsHanja(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x20000 && c <= 0x2EBEF) || (c >= 0x30000 && c <= 0x323AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
}

// The last code point IsHanja is true for, so that a table of the Hanja can stop there.
inline constexpr char32_t kLastHanja = 0x323AF;

} // namespace saegimteul
