// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/ListMaker.h"

#include "toolkit/CodePoints.h"
#include "toolkit/Trim.h"
#include "toolkit/Utf8.h"
#include "wordlist/DataEntries.h"
#include "wordlist/ReadingRule.h"

#include <optional>

namespace saegimteul {

namespace {

// The text is decoded in pieces of this many bytes, so that a long one takes no UTF-16 copy of
// its size.
constexpr size_t kPieceBytes = 64 * 1024;

// The reading as the card of a list line "字 reading" reads it back: without the white space at
// its ends, which the word-list reader trims. Empty when the line cannot hold it as it is: not
// UTF-8, or with a ";" (a remark would follow), a "=" (a value would follow), a CR (which the
// reader drops) or a zero byte (where the reader's text ends) within it.
std::string CardReading(std::string_view reading)
{
    const std::optional<std::u16string> text = DecodeUtf8Strict(reading);
    if (!text)
        return {};
    const std::u16string_view trimmed = Trim(*text);
    if (trimmed.find_first_of(std::u16string_view(u";=\r\0", 4)) != trimmed.npos)
        return {};
    return EncodeUtf8(trimmed).value_or(std::string());
}

} // namespace

std::vector<char32_t> HanjaOfText(std::string_view utf8)
{
    std::vector<char32_t> hanja;
    std::vector<bool> seen(kLastHanja + 1);
    std::u16string units(kPieceBytes, u'\0');
    while (!utf8.empty()) {
        // Leaves the end of a sequence cut by the piece for the next one.
        const bool more = utf8.size() > kPieceBytes;
        const DecodedPiece decoded =
            DecodeUtf8Lenient(utf8.substr(0, kPieceBytes), units.data(), more);
        ForEachCodePoint({units.data(), decoded.units}, [&](char32_t c) {
            if (IsHanja(c) && !seen[c]) {
                seen[c] = true;
                hanja.push_back(c);
            }
        });
        utf8.remove_prefix(decoded.consumed + (decoded.ended ? 1 : 0));
    }
    return hanja;
}

MadeList ListEntryLines(const std::vector<ListCard>& cards)
{
    MadeList list;
    for (const ListCard& card : cards) {
        const std::string reading = CardReading(card.reading);
        if (reading.empty()) {
            list.bytes += "; ";
            AppendUtf8(list.bytes, card.hanja);
            list.bytes += " (no reading)\n";
            ++list.withoutReading;
        } else {
            AppendUtf8(list.bytes, card.hanja);
            list.bytes += ' ';
            list.bytes += reading;
            list.bytes += '\n';
        }
    }
    return list;
}

MadeList MakeWordList(const std::vector<char32_t>& hanja, const CUnihanTable& unihan,
                      const CHanjaReadings& readings)
{
    std::vector<ListCard> cards;
    cards.reserve(hanja.size());
    for (const char32_t c : hanja)
        cards.push_back({c, HanjaReading(c, unihan, readings)});
    MadeList list = ListEntryLines(cards);
    list.bytes.insert(0, kDataHeaderLine);
    return list;
}

} // namespace saegimteul
