// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace saegimteul {

// The header of a list's section of cards, on a line of its own.
inline constexpr std::string_view kDataHeaderLine = "[data]\n";

// `list`, the UTF-8 text of a word list, with the cards of its section "data" (any header naming
// it, A to Z without case) replaced by `entries`, whole lines each ending in LF. A card is an
// entry whose key holds more than one character, as the reader reads it. Every other line stays
// as it was, byte for byte: the headers, the comments, blank lines and lines of a Hanja alone
// within the section, and the other sections. The new entries stand where the section's first
// card stood, else at the end of the lines under its first header; a list without the section
// gets it at its end.
std::string ReplaceDataEntries(std::string_view list, std::string_view entries);

// The text of a word-list file's `bytes` in UTF-8 without a byte-order mark, decoded as the
// reader decodes it: UTF-16 after its mark, else UTF-8, else CP949, up to a zero byte.
std::string ListTextUtf8(std::string_view bytes);

} // namespace saegimteul
