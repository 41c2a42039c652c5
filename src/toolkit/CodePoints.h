#pragma once

#include <cstddef>
#include <string_view>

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

// Calls visit(c) for each code point of `text` in order.
template<typename Visit>
void ForEachCodePoint(std::u16string_view text, Visit&& visit)
{
    for (size_t i = 0; i < text.size();) {
        const size_t units = CodePointUnits(text, i);
        visit(units == 2 ? 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) +
                               (char32_t(text[i + 1]) - 0xDC00)
                         : char32_t(text[i]));
        i += units;
    }
}
