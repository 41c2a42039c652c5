#include "NumberedLines.h"

#include <algorithm>

std::vector<NumberedLine> NumberLines(const CWordList& list)
{
    const std::vector<WordEntry>& cards = list.Words();
    const std::vector<std::u16string_view>& singles = list.Singles();
    std::vector<NumberedLine> lines;
    lines.reserve(cards.size() + singles.size());
    // Both are views into the one text, each in file order, so their places order them.
    const char16_t* counted = list.Text();
    uint32_t number = 1;
    size_t c = 0;
    size_t s = 0;
    while (c < cards.size() || s < singles.size()) {
        const bool card =
            s == singles.size() || (c < cards.size() && cards[c].hanja.data() < singles[s].data());
        const char16_t* const at = card ? cards[c].hanja.data() : singles[s].data();
        number += uint32_t(std::count(counted, at, u'\n'));
        counted = at;
        lines.push_back(card ? NumberedLine{number, &cards[c++], {}}
                             : NumberedLine{number, nullptr, singles[s++]});
    }
    return lines;
}
