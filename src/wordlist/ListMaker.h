// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wordlist/HanjaReadings.h"
#include "wordlist/UnihanTable.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace saegimteul {

// The Hanja of a UTF-8 text, each once, in the order they first appear. Invalid bytes read as
// U+FFFD and a zero byte as itself, so that whatever follows them still counts.
std::vector<char32_t> HanjaOfText(std::string_view utf8);

// A word list of Hanja with their readings.
struct MadeList
{
    std::string bytes;         // UTF-8 with LF line ends, without a byte-order mark
    size_t withoutReading = 0; // the Hanja left as comments
};

// A card of a list being made: a Hanja and its reading in UTF-8.
struct ListCard
{
    char32_t hanja = 0;
    std::string reading;
};

// For each card in order the line "字 reading", its reading less the white space at its ends
// (which the reader trims), or, when it has none that such a line reads back as (none at all,
// only white space, not UTF-8, or a ";", "=", CR or zero byte within it), the comment
// "; 字 (no reading)".
MadeList ListEntryLines(const std::vector<ListCard>& cards);

// The header "[data]", then the ListEntryLines of the Hanja, each with its HanjaReading.
MadeList MakeWordList(const std::vector<char32_t>& hanja, const CUnihanTable& unihan,
                      const CHanjaReadings& readings);

} // namespace saegimteul
