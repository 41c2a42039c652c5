// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Trimming: of any characters by a rule, and of the white space of word lists.

#include <cstddef>
#include <string_view>

namespace saegimteul {

// `text` without the characters at its end for which `strip` is true.
template<typename Char, typename Strip>
constexpr std::basic_string_view<Char> TrimEndIf(std::basic_string_view<Char> text, Strip strip)
{
    size_t end = text.size();
    while (end > 0 && strip(text[end - 1]))
        --end;
    return {text.data(), end};
}

// `text` without the characters at either end for which `strip` is true.
template<typename Char, typename Strip>
constexpr std::basic_string_view<Char> TrimIf(std::basic_string_view<Char> text, Strip strip)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && strip(text[begin]))
        ++begin;
    while (end > begin && strip(text[end - 1]))
        --end;
    return {text.data() + begin, end - begin};
}

// True for ASCII's white space: U+0009 to U+000D and U+0020.
constexpr bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// True for the white space of word lists: U+0009 to U+000D, U+0020, U+0085, U+00A0 and the
// space separators above U+00FF (U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000). U+FFFF never is.
constexpr bool IsWhiteSpace(char16_t c)
{
    if (c > 0x3000) // Hangul and Hanja: one comparison
        return false;
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x2000)
        return c == 0x85 || c == 0xA0 || c == 0x1680;
    return c <= 0x200A || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// `text` without white space at either end.
constexpr std::u16string_view Trim(std::u16string_view text)
{
    return TrimIf(text, IsWhiteSpace);
}

} // namespace saegimteul
