// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/NumberedLines.h"

#include "toolkit/Trim.h"

#include <algorithm>

namespace saegimteul {

std::vector<NumberedLine> NumberLines(const CWordList& list)
{
    const CardList& cards = list.Words();
    const std::vector<std::u16string_view>& singles = list.Singles();
    std::vector<NumberedLine> lines;
    lines.reserve(cards.size() + singles.size());
    // Both are views into the one text, each in file order, so their places order them. An
    // entry's key starts its trimmed line, which the reader closed up to run to its end.
    const std::u16string_view text = list.Text();
    const char16_t* counted = text.data();
    uint32_t number = 1;
    size_t nextCard = 0;
    size_t nextSingle = 0;
    while (nextCard < cards.size() || nextSingle < singles.size()) {
        std::optional<WordEntry> card;
        if (nextCard < cards.size() && (nextSingle == singles.size() ||
                                        cards[nextCard].hanja.data() < singles[nextSingle].data()))
            card = cards[nextCard++];
        const std::u16string_view single = card ? std::u16string_view() : singles[nextSingle++];
        const char16_t* const at = card ? card->hanja.data() : single.data();
        number += uint32_t(std::count(counted, at, u'\n'));
        counted = std::find_if(at, text.data() + text.size(),
                               [](char16_t unit) { return unit == u'\n' || unit == u'\0'; });
        const std::u16string_view line =
            TrimEndIf(std::u16string_view(at, size_t(counted - at)), IsWhiteSpace);
        lines.push_back({number, card, single, line});
    }
    return lines;
}

} // namespace saegimteul
