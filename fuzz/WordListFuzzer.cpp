// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a word-list file. The reader must give the same result, sections and entries
// whether it reads them from a file or from memory, decode them as a model of the encodings of
// its own says (UTF-16 after either mark, else the first of UTF-8 and CP949 that the text is
// valid in, in the code page's order, else UTF-8 with replacement marks), every section and
// entry must keep the reader's rules, and the loader must turn the file into exactly the cards
// that the entries of "data" make, leaving the list in the state its contract names after every
// outcome.

#include "FuzzCheck.h"
#include "MemoryFile.h"
#include "toolkit/AsciiCase.h"
#include "toolkit/CodePoints.h"
#include "toolkit/Trim.h"
#include "toolkit/Utf8.h"
#include "wordlist/IniFile.h"
#include "wordlist/NumberedLines.h"
#include "wordlist/WordList.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iconv.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

bool SameEntry(const IniEntry& a, const IniEntry& b)
{
    return a.key() == b.key() && a.value() == b.value() && a.kind() == b.kind();
}

bool SameSections(const CIniFile& a, const CIniFile& b)
{
    return std::equal(a.Sections().begin(), a.Sections().end(), b.Sections().begin(),
                      b.Sections().end(), [](const IniSection& x, const IniSection& y) {
                          return x.name() == y.name() &&
                                 std::equal(x.entries().begin(), x.entries().end(),
                                            y.entries().begin(), y.entries().end(), SameEntry);
                      });
}

std::u16string UpperAsciiLetters(std::u16string_view text)
{
    std::u16string upper(text);
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    }
    return upper;
}

// The model's CP949: the whole text through iconv at once; none when it holds a sequence that is
// no CP949 character. A character cut short by the end is one U+FFFD.
std::optional<std::u16string> Cp949Text(std::string_view bytes)
{
    static const iconv_t converter = iconv_open("UTF-16LE", "CP949");
    FUZZ_CHECK(converter != reinterpret_cast<iconv_t>(-1));
    std::string units(2 * bytes.size(), '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* out = units.data();
    size_t outLeft = units.size();
    const bool failed = iconv(converter, &in, &inLeft, &out, &outLeft) == size_t(-1);
    if (failed && errno != EINVAL)
        return std::nullopt;
    std::u16string text;
    for (const char* unit = units.data(); unit < out; unit += 2)
        text += char16_t(uint8_t(unit[0]) | (uint8_t(unit[1]) << 8));
    if (failed)
        text += u'\uFFFD';
    return text;
}

// The text the reader must make of `bytes` with the code page, as the bytes of a UTF-16LE file
// with its mark, which reads to the same sections; none when it must make none.
std::optional<std::string> Utf16LeTwin(std::string_view bytes, uint32_t codePage)
{
    std::u16string text;
    if (bytes.starts_with("\xFF\xFE")) {
        return std::string(bytes);
    } else if (bytes.starts_with("\xFE\xFF")) {
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += char16_t((uint8_t(bytes[i]) << 8) | uint8_t(bytes[i + 1]));
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        text = DecodeUtf8Lenient(bytes.substr(3));
    } else {
        // Only the bytes before the first zero byte are text, and only they count for validity.
        const std::string_view eightBit = bytes.substr(0, bytes.find('\0'));
        std::optional<std::u16string> valid;
        if (codePage == CIniFile::kUtf8CodePage)
            valid = DecodeUtf8Strict(eightBit);
        else if (codePage != CIniFile::kCp949CodePage)
            return std::nullopt;
        if (!valid)
            valid = Cp949Text(eightBit);
        text = valid ? *valid : DecodeUtf8Lenient(eightBit);
    }
    std::string twin = "\xFF\xFE";
    for (const char16_t unit : text) {
        twin += char(unit & 0xFF);
        twin += char(unit >> 8);
    }
    return twin;
}

// What every parse must give: named, trimmed sections that differ in more than the case of
// A to Z and are found by any such case; trimmed, non-empty keys of the two stored kinds.
void CheckReaderRules(const CIniFile& reader)
{
    const std::vector<IniSection>& sections = reader.Sections();
    for (size_t i = 0; i < sections.size(); ++i) {
        const std::u16string& name = sections[i].name();
        FUZZ_CHECK(!name.empty() && Trim(name) == name);
        FUZZ_CHECK(reader.FindSection(name) == &sections[i]);
        FUZZ_CHECK(reader.FindSection(LowerAsciiLetters(name)) == &sections[i]);
        FUZZ_CHECK(reader.FindSection(UpperAsciiLetters(name)) == &sections[i]);
        for (const IniEntry entry : sections[i].entries()) {
            FUZZ_CHECK(!entry.key().empty() && Trim(entry.key()) == entry.key());
            if (entry.kind() == IniLineKind::Plain) {
                FUZZ_CHECK(entry.value().empty());
                FUZZ_CHECK(entry.key().find(u';') == std::u16string_view::npos);
            } else {
                FUZZ_CHECK(entry.kind() == IniLineKind::KeyValue);
                FUZZ_CHECK(entry.key().find(u'=') == std::u16string_view::npos);
            }
        }
    }
}

// The outcome a load must have for a reader that read the same bytes: the result, the cards of
// the entries of "data" (the first code point, a lone surrogate being one, then the trimmed rest
// when not empty) and the keys of those that make none.
struct Expected
{
    LoadResult result = LoadResult::Ok;
    std::vector<WordEntry> cards;
    std::vector<std::u16string_view> singles;
};

Expected ExpectedLoad(bool read, const CIniFile& reader)
{
    if (!read)
        return {LoadResult::OpenFailed, {}, {}};
    const IniSection* data = reader.FindSection(u"data");
    if (!data || data->entries().empty())
        return {LoadResult::NoData, {}, {}};
    Expected expected;
    for (const IniEntry entry : data->entries()) {
        const size_t hanja = CodePointUnits(entry.key(), 0);
        const std::u16string_view hangul = Trim(entry.key().substr(hanja));
        if (!hangul.empty())
            expected.cards.push_back({hangul, entry.key().substr(0, hanja)});
        else
            expected.singles.push_back(entry.key());
    }
    if (expected.cards.empty())
        expected = {LoadResult::NoCards, {}, {}};
    return expected;
}

bool SameCards(const CardList& a, const std::vector<WordEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const WordEntry& x, const WordEntry& y) {
                          return x.hangul == y.hangul && x.hanja == y.hanja;
                      });
}

// The same views, not only the same texts: the same card of the same list.
bool SameViews(const std::optional<WordEntry>& a, const WordEntry& b)
{
    const auto same = [](std::u16string_view x, std::u16string_view y) {
        return x.data() == y.data() && x.size() == y.size();
    };
    return a && same(a->hangul, b.hangul) && same(a->hanja, b.hanja);
}

// The lines of a good load: every card and single once, in file order, each on a line of its
// own after the header, whose text is within the list's, trimmed, starts with the entry and
// holds no line end or U+0000.
void CheckNumberedLines(const CWordList& list)
{
    const std::vector<NumberedLine> lines = NumberLines(list);
    FUZZ_CHECK(lines.size() == list.Words().size() + list.Singles().size());
    const std::u16string_view text = list.Text();
    size_t cards = 0;
    size_t singles = 0;
    uint32_t before = 1;
    for (const NumberedLine& line : lines) {
        FUZZ_CHECK(line.number > before);
        before = line.number;
        if (line.card)
            FUZZ_CHECK(SameViews(line.card, list.Words()[cards++]));
        else
            FUZZ_CHECK(line.single.data() == list.Singles()[singles++].data());
        const std::u16string_view entry = line.card ? line.card->hanja : line.single;
        FUZZ_CHECK(line.text.data() == entry.data() && line.text.size() >= entry.size());
        FUZZ_CHECK(line.text.data() + line.text.size() <= text.data() + text.size());
        FUZZ_CHECK(Trim(line.text) == line.text);
        FUZZ_CHECK(line.text.find_first_of(u"\n\r\0"s) == std::u16string_view::npos);
    }
}

bool IsPermutation(const PrintOrder& order)
{
    std::vector<bool> seen(order.size());
    for (const int32_t i : order) {
        if (i < 0 || size_t(i) >= order.size() || seen[size_t(i)])
            return false;
        seen[size_t(i)] = true;
    }
    return true;
}

// Loads `path` into `list` and checks the outcome against `expected` and the state rules: a
// success lays out every card in a fresh order, a failure empties the cards and keeps the page
// count and the order of the load before.
void CheckLoad(CWordList& list, const std::string& path, uint32_t shuffle, const Expected& expected)
{
    const int32_t pageCountBefore = list.PageCount();
    const PrintOrder orderBefore = list.Order();
    const LoadResult result = list.LoadWordList(path, shuffle);
    FUZZ_CHECK(result == expected.result);
    FUZZ_CHECK(SameCards(list.Words(), expected.cards));
    FUZZ_CHECK(list.Singles() == expected.singles);
    FUZZ_CHECK(list.FileTitle() == TitleFromPath(DecodeUtf8Lenient(path)));
    if (result != LoadResult::Ok) {
        FUZZ_CHECK(list.PageCount() == pageCountBefore);
        FUZZ_CHECK(list.Order() == orderBefore);
        FUZZ_CHECK(!list.CardAt(0));
        return;
    }
    const size_t n = expected.cards.size();
    constexpr uint32_t kPerPage = CWordList::kCardsPerPage;
    FUZZ_CHECK(uint32_t(list.PageCount()) == (uint32_t(n) + kPerPage - 1) / kPerPage);
    const PrintOrder order = list.Order();
    FUZZ_CHECK(order.size() == n && IsPermutation(order));
    FUZZ_CHECK(order == MakePrintOrder(int32_t(n), shuffle));
    for (size_t position = 0; position < n; ++position)
        FUZZ_CHECK(
            SameViews(list.CardAt(int32_t(position)), list.Words()[size_t(order[position])]));
    FUZZ_CHECK(!list.CardAt(int32_t(n)) && !list.CardAt(-1));
    CheckNumberedLines(list);
}

// A good list of 51 cards, so that a load after it starts from two pages and a long order.
std::string GoodList()
{
    std::string text = "[data]\n";
    for (int i = 0; i < 51; ++i)
        text += "天하늘" + std::to_string(i) + "\n";
    return text;
}

// The input behind a comment line that ends 1 to 7 bytes before the end of the first piece the
// reader takes from a file, so that the input's characters, line ends and marks straddle the
// boundary between two pieces. UTF-16 input keeps its mark at the front, the comment in UTF-16
// of the same byte order.
std::string AcrossPieceBoundary(std::string_view bytes)
{
    const bool little = bytes.starts_with("\xFF\xFE");
    const bool utf16 = little || bytes.starts_with("\xFE\xFF");
    const size_t shift = utf16 ? 2 * (1 + bytes.size() % 3) : 1 + bytes.size() % 7;
    const size_t prefix = CIniFile::kReadBytes - shift;
    const auto unit = [little](char c) {
        return little ? std::string{c, '\0'} : std::string{'\0', c};
    };
    std::string text;
    if (utf16) {
        text = std::string(bytes.substr(0, 2)) + unit(';');
        while (text.size() + 2 < prefix)
            text += unit('x');
        text += unit('\n');
        bytes.remove_prefix(2);
    } else {
        text = ";";
        text.resize(prefix - 1, 'x');
        text += '\n';
    }
    text += bytes;
    return text;
}

// Every check of the reader and the loader, for one file's bytes.
void CheckBytes(std::string_view bytes, CMemoryFile& file, uint32_t shuffle)
{
    static CMemoryFile good("good.txt");
    static const std::string goodPath = good.Write(GoodList());
    static CIniFile goodReader;
    static const Expected goodLoad =
        ExpectedLoad(goodReader.LoadFromMemory(GoodList()), goodReader);

    const std::string& path = file.Write(bytes);
    // Larger inputs are probed, in the encoding the whole input is read in.
    const bool small = bytes.size() <= size_t(CIniFile::kProbeThreshold);
    CIniFile fromMemory;
    const bool readFromMemory = fromMemory.LoadFromMemory(bytes);
    CheckReaderRules(fromMemory);
    CIniFile fromFile;
    FUZZ_CHECK(fromFile.Load(path) == readFromMemory);
    FUZZ_CHECK(SameSections(fromFile, fromMemory));
    // A reader that has read a file reads again from scratch.
    FUZZ_CHECK(fromFile.LoadFromMemory(bytes) == readFromMemory);
    FUZZ_CHECK(SameSections(fromFile, fromMemory));

    // With a code page it does not know, only text with a mark is read; the head of a large
    // file without one holds no section.
    const bool marked = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
                        bytes.starts_with("\xEF\xBB\xBF");
    CIniFile otherCodePage;
    otherCodePage.SetCodePage(1252);
    FUZZ_CHECK(otherCodePage.LoadFromMemory(bytes) == (readFromMemory && (small || marked)));
    if (marked)
        FUZZ_CHECK(SameSections(otherCodePage, fromMemory));
    else
        FUZZ_CHECK(otherCodePage.Sections().empty());

    // Each code page that tries UTF-8 and CP949 decodes as the model does, from a file as from
    // memory; a twin larger than the probe threshold would be probed where the input is not.
    const std::optional<std::string> twin = Utf16LeTwin(bytes, CIniFile::kUtf8CodePage);
    FUZZ_CHECK(twin.has_value());
    if (small && twin->size() <= size_t(CIniFile::kProbeThreshold)) {
        CIniFile twinReader;
        FUZZ_CHECK(twinReader.LoadFromMemory(*twin));
        FUZZ_CHECK(SameSections(fromMemory, twinReader));
        CIniFile cp949First;
        cp949First.SetCodePage(CIniFile::kCp949CodePage);
        FUZZ_CHECK(cp949First.LoadFromMemory(bytes));
        FUZZ_CHECK(twinReader.LoadFromMemory(*Utf16LeTwin(bytes, CIniFile::kCp949CodePage)));
        FUZZ_CHECK(SameSections(cp949First, twinReader));
        CIniFile cp949FirstFromFile;
        cp949FirstFromFile.SetCodePage(CIniFile::kCp949CodePage);
        FUZZ_CHECK(cp949FirstFromFile.Load(path));
        FUZZ_CHECK(SameSections(cp949FirstFromFile, cp949First));
    }

    const Expected expected = ExpectedLoad(readFromMemory, fromMemory);
    CWordList list;
    CheckLoad(list, goodPath, 0, goodLoad);
    CheckLoad(list, path, shuffle, expected);
    CheckLoad(list, path, shuffle, expected); // the same file again, over what it left
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CMemoryFile file("x.txt");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckBytes(bytes, file, uint32_t(size % 12)); // 11 lies outside the dialog's range

    // One input in sixteen again across a piece boundary, for the reading alone: a quarter
    // megabyte to decode twice costs as much as a dozen ordinary inputs.
    if (size % 16 == 0) {
        const std::string across = AcrossPieceBoundary(bytes);
        CIniFile fromMemory;
        CIniFile fromFile;
        FUZZ_CHECK(fromFile.Load(file.Write(across)) == fromMemory.LoadFromMemory(across));
        FUZZ_CHECK(SameSections(fromFile, fromMemory));
    }
    return 0;
}
