// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/CodePoints.h"
#include "toolkit/Trim.h"
#include "wordlist/IniFile.h"
#include "wordlist/PrintOrder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace saegimteul {

class CUnihanTable;

// One card: the reading shown in the small box and the Hanja of the large one, a single code point
// (both units of a surrogate pair for a Hanja beyond U+FFFF). The texts are views into the text
// that the owning CWordList keeps; they stay valid until that list loads again or is destroyed.
struct WordEntry
{
    std::u16string_view hangul;
    std::u16string_view hanja;
};

// The cards of a list in file order, 8 bytes each: where the key of its entry lies in the list's
// text. In a dense list (one Hanja, a space and one syllable a line) two views a card would take
// four times the text's memory, so the Hanja and the reading are cut from the key as a card is
// read, not kept.
class CardList
{
    static WordEntry Unpack(const char16_t* text, TextSpan card)
    {
        const std::u16string_view key(text + card.offset, card.length);
        const size_t hanja = CodePointUnits(key, 0);
        return {Trim(key.substr(hanja)), key.substr(0, hanja)};
    }

public:
    using iterator = CutSpanIterator<WordEntry, &CardList::Unpack>;

    size_t size() const { return m_cards.size(); }
    bool empty() const { return m_cards.empty(); }
    WordEntry operator[](size_t i) const { return Unpack(m_text, m_cards[i]); }
    iterator begin() const { return {m_text, m_cards.data()}; }
    iterator end() const { return {m_text, m_cards.data() + m_cards.size()}; }

private:
    friend class CWordList;

    std::vector<TextSpan> m_cards;    // of each card's key
    const char16_t* m_text = nullptr; // the owning list's
};

// The stroke count and the radical of a card's Hanja, as the Unihan table gives them.
struct HanjaStrokes
{
    int32_t strokes = 0;  // the traditional count
    char32_t radical = 0; // the radical as its ideograph (木)

    bool operator==(const HanjaStrokes&) const = default;
};

// How a load ended. The three failures are the ones the user is told about.
enum class LoadResult
{
    Ok,
    OpenFailed, // the file could not be opened, sized, read, or it failed the size probe
    NoData,     // no section "data", or a section without entries
    NoCards,    // entries, but none of them makes a card
};

// What a load that made no cards found in the file, so that the user can be told how to mend it.
enum class ListFault
{
    None,         // the load made cards, or the file could not be read at all
    EmptyFile,    // nothing, or nothing but white space
    NotText,      // no text: control characters or sequences of no encoding, or none at all
    NoDataHeader, // text, but no line "[data]"
    EmptyData,    // a line "[data]" with no entry below it
    NoReadings,   // entries, none of them with a reading after its Hanja
};

// The file's name without directory and extension, as the page header shows it: after a drive
// ("D:") and the last "/" ("\" is an ordinary character of a Linux file name), up to the last "."
// unless that "." comes first (then empty);
// empty when the folder part, the name or the extension has 256 characters or more.
// "D:\Words\Data\고사성어.txt" gives "고사성어", "a.b.txt" gives "a.b", ".txt" gives "".
std::u16string TitleFromPath(std::u16string_view path);

// The loaded word list: cards, title, page count and print order, with the state rules of a
// load. A failed load empties the cards and takes the new title but keeps the page count and
// the order of the last good load, so readers check a position against Words().size() first.
class CWordList
{
public:
    static constexpr int32_t kCardsPerPage = 50;

    CWordList() = default;
    // The cards point into the list's own text: a list moves but does not copy.
    CWordList(const CWordList&) = delete;
    CWordList& operator=(const CWordList&) = delete;
    CWordList(CWordList&&) = default;
    CWordList& operator=(CWordList&&) = default;

    // Reads `path` and makes its cards: one for each entry of the section "data" (any case of
    // its letters), the first code point of the key as the Hanja (a lone surrogate is one of its
    // own) and the rest, trimmed, as the reading; an entry whose reading is empty makes none and
    // is kept as a single. The title is taken from the path first, whatever the outcome. On
    // success the page count is (n + CardsPerPage() − 1) / CardsPerPage() and the print order is
    // rebuilt with `shuffle` as seed; on failure the cards and the singles are empty and the page
    // count and the order stay as they were. Only regular files (or links to them) are read;
    // anything else fails at once as OpenFailed.
    LoadResult LoadWordList(const std::filesystem::path& path, uint32_t shuffle);

    // Lays the cards out in file order (shuffle 0) or shuffled with the seed; keeps the old
    // order when there are no cards.
    void RebuildPrintOrder(uint32_t shuffle);

    // Looks up the stroke count and radical of every card's Hanja in `unihan`, once a load: they
    // are kept until the list loads again, and a call after the first changes nothing, so that
    // a job drawing the list meanwhile reads them undisturbed. The pages draw them from here
    // and read no table of their own.
    void LookUpStrokes(const CUnihanTable& unihan);
    // Whether LookUpStrokes has run since the last load.
    bool StrokesLookedUp() const { return m_strokesLookedUp; }
    // The stroke count and radical LookUpStrokes found for `hanja`, a card's one code point; none
    // before it, for a Hanja the table gives no count or no radical for, and for a text of more
    // than one code point.
    std::optional<HanjaStrokes> StrokesOf(std::u16string_view hanja) const;

    // The cards a page holds, for the page count: the layout's, kCardsPerPage until it is set.
    // Fewer than one counts as one. Ends a page counter's rule.
    void SetCardsPerPage(int32_t cardsPerPage);
    // Pages that are no grid of cards (a quiz's questions and answers): from now on the page
    // count is `counter` of the number of cards, until SetCardsPerPage.
    void SetPageCounter(std::function<int32_t(int32_t cards)> counter);
    int32_t CardsPerPage() const { return m_cardsPerPage; }

    // The card at layout `position` (CardsPerPage() × page + cell); none for a negative position or
    // one past the last card.
    std::optional<WordEntry> CardAt(int32_t position) const
    {
        // While there are cards, the order is the one built for them.
        if (position < 0 || size_t(position) >= m_words.size())
            return std::nullopt;
        return m_words[m_shuffled.empty() ? size_t(position)
                                          : size_t(m_shuffled[size_t(position)])];
    }

    const CardList& Words() const { return m_words; }
    // The keys of the entries of "data" that made no card, one code point each, in file order.
    const std::vector<std::u16string_view>& Singles() const { return m_singles; }
    // The decoded file that the cards and the singles are views into; empty without cards.
    std::u16string_view Text() const { return {m_text.get(), m_textUnits}; }
    // The print order, made for the asking: file order is kept as no more than its length.
    PrintOrder Order() const
    {
        return m_shuffled.empty() ? MakePrintOrder(m_orderSize, 0) : m_shuffled;
    }
    const std::u16string& FileTitle() const { return m_fileTitle; }
    // The pages of the last good load's cards; 0 before any.
    int32_t PageCount() const;
    // Why the last load ended OpenFailed, in the system's words; none when it gave none (a FIFO
    // or a device, a read cut short, a large file whose head holds no section).
    std::error_code OpenError() const { return m_openError; }
    // What the last load found wrong with the file when it ended NoData or NoCards; None after
    // any other end.
    ListFault Fault() const { return m_fault; }

private:
    class CCardMaker;

    CardList m_words;
    std::vector<std::u16string_view> m_singles;
    std::u16string m_fileTitle;
    int32_t m_cardsPerPage = kCardsPerPage;
    std::function<int32_t(int32_t)> m_pageCounter; // none: m_cardsPerPage's grid
    // The print order: a shuffle, or nothing for file order, where a position shows the card of its
    // number (a dense list would spend a third of its cards' memory on it); of m_orderSize cards.
    PrintOrder m_shuffled;
    int32_t m_orderSize = 0;
    IniText m_text; // the decoded file the cards and the singles point into
    size_t m_textUnits = 0;
    std::error_code m_openError;
    ListFault m_fault = ListFault::None;
    // The cards' Hanja that the table knows both the count and the radical of.
    std::unordered_map<char32_t, HanjaStrokes> m_strokes;
    bool m_strokesLookedUp = false;
};

} // namespace saegimteul
