// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wordlist/WordList.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace saegimteul {

// A line of the section "data" that holds an entry, with the number it has in the file.
struct NumberedLine
{
    uint32_t number;               // from 1; an LF ends a line
    std::optional<WordEntry> card; // the card the entry made, if it made one
    std::u16string_view single;    // without a card, the key: one code point
    std::u16string_view text;      // the whole line, trimmed, without CRs
};

// The cards and the singles of `list`, merged in file order, each on its line. The numbers and
// the lines come from one pass over the list's text, counting the LFs before each entry.
std::vector<NumberedLine> NumberLines(const CWordList& list);

} // namespace saegimteul
