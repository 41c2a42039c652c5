// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Case folding of the letters A to Z only, as names in word lists and in the settings store
// compare: every other character, whatever its script, compares exactly.

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

namespace saegimteul {

// `c` lowered when it is one of A to Z; every other character as it is. For char and char16_t.
template<typename Char>
constexpr Char LowerAsciiLetter(Char c)
{
    return c >= Char('A') && c <= Char('Z') ? Char(c + (Char('a') - Char('A'))) : c;
}

// True when the texts are equal with A to Z compared without case and everything else exactly.
template<typename Char>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<Char> a,
                                       std::type_identity_t<std::basic_string_view<Char>> b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Char x, Char y) {
               return LowerAsciiLetter(x) == LowerAsciiLetter(y);
           });
}

// `text` with A to Z lowered; every other character as it is.
inline std::u16string LowerAsciiLetters(std::u16string_view text)
{
    std::u16string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), LowerAsciiLetter<char16_t>);
    return lowered;
}

} // namespace saegimteul
