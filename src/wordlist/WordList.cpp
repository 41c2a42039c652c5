// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/WordList.h"

#include "toolkit/CodePoints.h"
#include "toolkit/Trim.h"
#include "toolkit/Utf8.h"
#include "wordlist/HugePages.h"
#include "wordlist/UnihanTable.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace saegimteul {

namespace {

// The longest folder part, name or extension a title is taken from.
constexpr size_t kMaxPathPart = 255;
// The bytes of the longest mark an encoding starts a file with (UTF-8's EF BB BF).
constexpr std::uintmax_t kLongestMark = 3;

// What CWordList keeps of the order of n cards: the shuffle, or nothing for file order.
PrintOrder ShuffledOrder(size_t n, uint32_t shuffle)
{
    return shuffle == 0 ? PrintOrder() : MakePrintOrder(int32_t(n), shuffle);
}

// Whether the reader's `text` shows a file that is no text: control characters other than white
// space, or the marks of sequences that no encoding read. (The reader ends lines with U+0000.)
bool HoldsNoText(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t c) {
        return c == u'\uFFFD' || (c != 0 && (c < 0x20 || c == 0x7F) && !IsWhiteSpace(c));
    });
}

// Why the file at `path`, read whole into `text`, gave no section "data" (`dataSection` false)
// or one without entries.
ListFault NoDataFault(const std::filesystem::path& path, bool dataSection, std::u16string_view text)
{
    if (dataSection)
        return ListFault::EmptyData;
    if (text.empty()) {
        // Bytes that became no text at all (a zero byte first, or no encoding's) are no text;
        // a file of no more bytes than an encoding's mark is empty.
        std::error_code cause;
        const std::uintmax_t size = std::filesystem::file_size(path, cause);
        return !cause && size > kLongestMark ? ListFault::NotText : ListFault::EmptyFile;
    }
    if (HoldsNoText(text))
        return ListFault::NotText;
    const bool blank =
        std::all_of(text.begin(), text.end(), [](char16_t c) { return c == 0 || IsWhiteSpace(c); });
    return blank ? ListFault::EmptyFile : ListFault::NoDataHeader;
}

} // namespace

// Makes the cards and the singles of the entries of "data" as the reader parses them, so that
// the reader need not keep them too.
class CWordList::CCardMaker final : public IIniEntrySink
{
public:
    void Expect(size_t entries, const char16_t* text) override
    {
        cards.m_text = text;
        cards.m_cards.reserve(entries);
        AdviseHugePages(cards.m_cards.data(), cards.m_cards.capacity() * sizeof(TextSpan));
    }

    void Take(const IniEntry& entry) override
    {
        const std::u16string_view key = entry.key(); // never empty
        if (key.size() > CodePointUnits(key, 0))     // trimmed: more than the Hanja is a reading
            cards.m_cards.push_back({uint32_t(key.data() - cards.m_text), uint32_t(key.size())});
        else
            singles.push_back(key);
    }

    CardList cards;
    std::vector<std::u16string_view> singles;
};

std::u16string TitleFromPath(std::u16string_view path)
{
    if (path.size() >= 2 && path[1] == u':')
        path.remove_prefix(2); // the drive
    const size_t separator = path.rfind(u'/');
    const size_t nameStart = separator == path.npos ? 0 : separator + 1;
    const std::u16string_view folder = path.substr(0, nameStart);
    const std::u16string_view name = path.substr(nameStart);
    const size_t dot = name.rfind(u'.');
    const std::u16string_view title = dot == name.npos ? name : name.substr(0, dot);
    const std::u16string_view extension =
        dot == name.npos ? std::u16string_view() : name.substr(dot);
    if (folder.size() > kMaxPathPart || title.size() > kMaxPathPart ||
        extension.size() > kMaxPathPart)
        return {};
    return std::u16string(title);
}

LoadResult CWordList::LoadWordList(const std::filesystem::path& path, uint32_t shuffle)
{
    m_words = {};
    m_singles = {};
    m_text.reset();
    m_textUnits = 0;
    m_strokes = {};
    m_strokesLookedUp = false;
    // A file name need not be UTF-8; decoding it leniently always gives a title.
    m_fileTitle = TitleFromPath(DecodeUtf8Lenient(path.native()));

    // The cards, the singles and the order are made aside and taken over together, so that
    // running out of memory half-way leaves the list as a failed load does.
    CCardMaker cards;
    CIniFile reader;
    reader.StreamSection(u"data", &cards);
    const IniReadResult read = reader.Load(path);
    m_openError = read.cause;
    m_fault = ListFault::None;
    if (!read)
        return LoadResult::OpenFailed;
    const bool dataSection = reader.FindSection(u"data") != nullptr;
    if (!dataSection || (cards.cards.empty() && cards.singles.empty())) {
        const size_t units = reader.TextUnits();
        const IniText text = reader.ReleaseText();
        m_fault = NoDataFault(path, dataSection, {text.get(), units});
        return LoadResult::NoData;
    }
    if (cards.cards.empty()) {
        m_fault = ListFault::NoReadings;
        return LoadResult::NoCards;
    }
    PrintOrder order = ShuffledOrder(cards.cards.size(), shuffle);
    m_words = std::move(cards.cards);
    m_singles = std::move(cards.singles);
    m_textUnits = reader.TextUnits();
    m_text = reader.ReleaseText();
    m_shuffled = std::move(order);
    m_orderSize = int32_t(m_words.size());
    return LoadResult::Ok;
}

void CWordList::SetCardsPerPage(int32_t cardsPerPage)
{
    m_cardsPerPage = std::max(cardsPerPage, 1);
    m_pageCounter = nullptr;
}

void CWordList::SetPageCounter(std::function<int32_t(int32_t cards)> counter)
{
    m_pageCounter = std::move(counter);
}

int32_t CWordList::PageCount() const
{
    if (m_pageCounter)
        return m_orderSize == 0 ? 0 : m_pageCounter(m_orderSize);
    const auto perPage = uint32_t(m_cardsPerPage);
    return int32_t((uint32_t(m_orderSize) + (perPage - 1)) / perPage);
}

void CWordList::RebuildPrintOrder(uint32_t shuffle)
{
    if (m_words.empty())
        return;
    m_shuffled = ShuffledOrder(m_words.size(), shuffle);
}

void CWordList::LookUpStrokes(const CUnihanTable& unihan)
{
    if (m_strokesLookedUp)
        return;
    m_strokesLookedUp = true;
    for (const WordEntry& card : m_words) {
        if (card.hanja.empty())
            continue;
        const char32_t hanja = CodePointAt(card.hanja, 0);
        const UnihanEntry* entry = unihan.Find(hanja);
        if (entry != nullptr && entry->strokes > 0 && entry->radical != 0)
            m_strokes.try_emplace(hanja, HanjaStrokes{entry->strokes, entry->radical});
    }
}

std::optional<HanjaStrokes> CWordList::StrokesOf(std::u16string_view hanja) const
{
    if (hanja.empty() || CodePointUnits(hanja, 0) != hanja.size())
        return std::nullopt;
    const auto found = m_strokes.find(CodePointAt(hanja, 0));
    return found == m_strokes.end() ? std::nullopt : std::optional(found->second);
}

} // namespace saegimteul
