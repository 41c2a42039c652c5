// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/WordList.h"

#include "toolkit/CodePoints.h"
#include "toolkit/Utf8.h"
#include "wordlist/HugePages.h"

namespace saegimteul {

namespace {

// The longest folder part, name or extension a title is taken from.
constexpr size_t kMaxPathPart = 255;

// What CWordList keeps of the order of n cards: the shuffle, or nothing for file order.
PrintOrder ShuffledOrder(size_t n, uint32_t shuffle)
{
    return shuffle == 0 ? PrintOrder() : MakePrintOrder(int32_t(n), shuffle);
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
    // A file name need not be UTF-8; decoding it leniently always gives a title.
    m_fileTitle = TitleFromPath(DecodeUtf8Lenient(path.native()));

    // The cards, the singles and the order are made aside and taken over together, so that
    // running out of memory half-way leaves the list as a failed load does.
    CCardMaker cards;
    CIniFile reader;
    reader.StreamSection(u"data", &cards);
    const IniReadResult read = reader.Load(path);
    m_openError = read.cause;
    if (!read)
        return LoadResult::OpenFailed;
    if (!reader.FindSection(u"data") || (cards.cards.empty() && cards.singles.empty()))
        return LoadResult::NoData;
    if (cards.cards.empty())
        return LoadResult::NoCards;
    PrintOrder order = ShuffledOrder(cards.cards.size(), shuffle);
    m_words = std::move(cards.cards);
    m_singles = std::move(cards.singles);
    m_textUnits = reader.TextUnits();
    m_text = reader.ReleaseText();
    m_pageCount = int32_t((uint32_t(m_words.size()) + (kCardsPerPage - 1)) / kCardsPerPage);
    m_shuffled = std::move(order);
    m_orderSize = int32_t(m_words.size());
    return LoadResult::Ok;
}

void CWordList::RebuildPrintOrder(uint32_t shuffle)
{
    if (m_words.empty())
        return;
    m_shuffled = ShuffledOrder(m_words.size(), shuffle);
}

} // namespace saegimteul
