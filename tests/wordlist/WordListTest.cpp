// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/WordList.h"

#include "support/IniFiles.h"
#include "support/TestOutput.h"
#include "support/WordListOutput.h"
#include "toolkit/Utf8.h"
#include "wordlist/UnihanTable.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

// A card as UTF-8 text of its own, which stays comparable after the list it came from is loaded
// again or moved, and which reads well in a failure message.
struct Card
{
    std::string hanja;
    std::string hangul;
    bool operator==(const Card&) const = default;
};

// Google Test finds this operator through the namespace of Card, so it has to stay in the same
// one; without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& out, const Card& card)
{
    return out << "(" << card.hanja << ", " << card.hangul << ")";
}

std::vector<Card> Cards(const CWordList& list)
{
    std::vector<Card> cards;
    for (const WordEntry& word : list.Words())
        cards.push_back({Utf8(word.hanja), Utf8(word.hangul)});
    return cards;
}

struct CardsCase
{
    const char* name;
    std::string bytes;
    LoadResult result;
    std::vector<Card> cards;
};

// The first code point of a key is the Hanja and the rest, trimmed, is the reading; the value
// after "=" plays no part, so "地 = 땅" has no reading. NoCards means that [data] had entries but
// none with a reading, NoData that it had no entries or was not there. In
// LoneHighSurrogateWithReading the units D840 D840 DC00 split as a lone D840 and the pair for
// U+20000, because a high surrogate pairs only with a low one right after it.
const CardsCase kCardsCases[] = {
    {"ThreeCards",
     "[data]\n天하늘\n地 땅\n人  사람 \n",
     LoadResult::Ok,
     {{"天", "하늘"}, {"地", "땅"}, {"人", "사람"}}},
    {"InnerSpaceStays", "[data]\n天 하늘 천", LoadResult::Ok, {{"天", "하늘 천"}}},
    {"SingleCharacterGivesNoCard", "[data]\n天\n地 땅", LoadResult::Ok, {{"地", "땅"}}},
    {"OnlySingleCharacters", "[data]\n天\n地 = 땅", LoadResult::NoCards, {}},
    {"KeyOfKeyValueLine", "[data]\n天하늘 = 풀이\n天 = 하늘\n", LoadResult::Ok, {{"天", "하늘"}}},
    {"CommentCut", "[data]\n天하늘 ; 메모", LoadResult::Ok, {{"天", "하늘"}}},
    {"UpperCaseSection", "[DATA]\n天하늘", LoadResult::Ok, {{"天", "하늘"}}},
    // U+20000 is a surrogate pair: one Hanja of two units.
    {"SurrogatePairIsOneHanja",
     "[data]\n\xF0\xA0\x80\x80가\n\xF0\xA0\x80\x80 하늘 천\n",
     LoadResult::Ok,
     {{"\xF0\xA0\x80\x80", "가"}, {"\xF0\xA0\x80\x80", "하늘 천"}}},
    {"SurrogatePairAloneGivesNoCard",
     "[data]\n\xF0\xA0\x80\x80\n\xF0\xA0\x80\x80 = 값\n地 땅",
     LoadResult::Ok,
     {{"地", "땅"}}},
    {"OnlySurrogatePairs",
     "[data]\n\xF0\xA0\x80\x80\n\xF0\xAA\x9B\x94 ; 메모",
     LoadResult::NoCards,
     {}},
    // Lone surrogates come only from UTF-16; each stays one unit of its own.
    {"LoneHighSurrogateWithReading",
     Utf16Le(u"[data]\n"s + char16_t(0xD840) + u"가\n" + char16_t(0xD840) + u"\U00020000\n"),
     LoadResult::Ok,
     {{"\\uD840", "가"}, {"\\uD840", "\xF0\xA0\x80\x80"}}},
    {"LoneLowSurrogate",
     Utf16Le(u"[data]\n"s + char16_t(0xDC00) + u"\n" + char16_t(0xDC00) + char16_t(0xD840) + u"\n"),
     LoadResult::Ok,
     {{"\\uDC00", "\\uD840"}}},
    {"Utf16", Utf16Le(u"[data]\r\n天 하늘\r\n"), LoadResult::Ok, {{"天", "하늘"}}},
    // UTF-16BE used to be read as UTF-8, which found no section.
    {"Utf16BigEndian", Utf16Be(u"[data]\r\n天 하늘\r\n"), LoadResult::Ok, {{"天", "하늘"}}},
    // Neither UTF-8 nor CP949: UTF-8 with a replacement mark.
    {"NeitherUtf8NorCp949", "[data]\n天 \xFF하늘\n", LoadResult::Ok, {{"天", "\uFFFD하늘"}}},
    {"EmptyFile", "", LoadResult::NoData, {}},
    {"NoDataSection", "[words]\n天하늘", LoadResult::NoData, {}},
    {"OnlyCommentsAndBlanks", "[data]\n; 天하늘\n\n   \n", LoadResult::NoData, {}},
};

class CardsTest : public testing::TestWithParam<CardsCase>
{
};

TEST_P(CardsTest, MakesTheCards)
{
    const CardsCase& row = GetParam();
    const CScratchFolder folder;
    WriteFile(folder / "list.txt", row.bytes);
    CWordList list;
    EXPECT_EQ(list.LoadWordList(folder / "list.txt", 0), row.result);
    EXPECT_EQ(Cards(list), row.cards);
    // The title comes from the path and not from the content, so it is expected for the rows that
    // fail to load too.
    EXPECT_EQ(list.FileTitle(), u"list");
}

// Google Test requires the names of parameterized tests to be unique and made of ASCII letters,
// digits and underscores, so the names of new rows have to keep to that.
INSTANTIATE_TEST_SUITE_P(WordList, CardsTest, testing::ValuesIn(kCardsCases), RowName());

// The fault narrows down the result: NoData alone can stand for an empty file, a file that is not
// text, a missing [data] header or a [data] section without entries.
struct FaultCase
{
    const char* name;
    std::string bytes;
    LoadResult result;
    ListFault fault;
};

// The s suffix keeps the zero bytes: as a plain literal, ZeroBytesFirst would end at its first
// byte and test an empty file instead. NotText is told only when no cards come out; a stray FF
// byte in a list with a [data] section still loads, as NeitherUtf8NorCp949 shows above. In
// EmptyData the entry under [words] does not count.
const FaultCase kFaultCases[] = {
    {"Cards", "[data]\n天 하늘\n", LoadResult::Ok, ListFault::None},
    {"NoBytes", "", LoadResult::NoData, ListFault::EmptyFile},
    {"OnlyAMark", "\xEF\xBB\xBF", LoadResult::NoData, ListFault::EmptyFile},
    {"OnlyBlanks", " \r\n\t\n\n", LoadResult::NoData, ListFault::EmptyFile},
    {"Image", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, LoadResult::NoData, ListFault::NotText},
    {"ZeroBytesFirst", "\0\0\0\x01\x02\x03\x04"s, LoadResult::NoData, ListFault::NotText},
    {"BytesOfNoEncoding", "\xFF\xFF text\n", LoadResult::NoData, ListFault::NotText},
    {"OtherSection", "[words]\n天 하늘\n", LoadResult::NoData, ListFault::NoDataHeader},
    {"NoSectionAtAll", "天 하늘\n地 땅\n", LoadResult::NoData, ListFault::NoDataHeader},
    {"EmptyData", "[data]\n; 天 하늘\n\n[words]\n天 하늘\n", LoadResult::NoData,
     ListFault::EmptyData},
    {"NoReadings", "[data]\n天\n地 = 땅\n", LoadResult::NoCards, ListFault::NoReadings},
};

class FaultTest : public testing::TestWithParam<FaultCase>
{
};

// What a list without cards is told as: the reason found in the file, for the user to mend.
TEST_P(FaultTest, TellsWhatTheFileLacks)
{
    const FaultCase& row = GetParam();
    const CScratchFolder folder;
    WriteFile(folder / "list.txt", row.bytes);
    CWordList list;
    EXPECT_EQ(list.LoadWordList(folder / "list.txt", 0), row.result);
    EXPECT_EQ(list.Fault(), row.fault);
    // A fault is the last load's.
    WriteFile(folder / "good.txt", "[data]\n天 하늘\n");
    // The same object is loaded again, so a fault left over from the first load would show here.
    EXPECT_EQ(list.LoadWordList(folder / "good.txt", 0), LoadResult::Ok);
    EXPECT_EQ(list.Fault(), ListFault::None);
}

INSTANTIATE_TEST_SUITE_P(WordList, FaultTest, testing::ValuesIn(kFaultCases), RowName());

TEST(WordList, FixtureGivesItsCards)
{
    CWordList list;
    const std::filesystem::path path =
        std::filesystem::path(SAEGIMTEUL_WORDLIST_DATA) / "mixed.txt";
    ASSERT_EQ(list.LoadWordList(path, 0), LoadResult::Ok);
    const std::vector<Card> cards = {
        {"天", "하늘 천"}, {"地", "땅 지"}, {"黃", "누를 황"}, {"宇", "집 우"}};
    EXPECT_EQ(Cards(list), cards);
    EXPECT_EQ(list.FileTitle(), u"mixed");
    EXPECT_EQ(list.PageCount(), 1);
}

// A list saved in CP949 or in UTF-16BE gives the cards of its UTF-8 twin.
TEST(WordList, LegacyEncodingsGiveTheCardsOfTheirUtf8Twin)
{
    const std::string utf8 = "; 천자문\n[data]\n天 하늘 천\n地 땅 지\n玄검을 현 ; 검다\n";
    // The same text as above, byte for byte in CP949. A hex escape takes in every hex digit that
    // follows it, so a letter from a to f or a digit right after one would change the byte.
    const std::string cp949 = "; \xC3\xB5\xC0\xDA\xB9\xAE\n[data]\n"
                              "\xF4\xB8 \xC7\xCF\xB4\xC3 \xC3\xB5\n"
                              "\xF2\xA2 \xB6\xA5 \xC1\xF6\n"
                              "\xFA\xDC\xB0\xCB\xC0\xBB \xC7\xF6 ; \xB0\xCB\xB4\xD9\n";
    const std::vector<Card> cards = {{"天", "하늘 천"}, {"地", "땅 지"}, {"玄", "검을 현"}};
    const CScratchFolder folder;
    // The first element is spelled as std::pair so that the type of the list can be deduced; the
    // ones after it can then be bare braces.
    for (const auto& [name, bytes] : {std::pair{"utf8.txt", utf8},
                                      {"cp949.txt", cp949},
                                      {"utf16be.txt", Utf16Be(DecodeUtf8Lenient(utf8))}}) {
        WriteFile(folder / name, bytes);
        CWordList list;
        ASSERT_EQ(list.LoadWordList(folder / name, 0), LoadResult::Ok) << name;
        EXPECT_EQ(Cards(list), cards) << name;
    }
}

// A page holds 50 cards unless set otherwise: 50 cards fill one page and the 51st opens a second.
// All cards share the Hanja 天 and differ only in reading, so the size check also shows that a
// repeated Hanja is not merged.
TEST(WordList, PageCountRoundsUp)
{
    const CScratchFolder folder;
    for (const auto& [cards, pages] : {std::pair{1, 1}, {50, 1}, {51, 2}, {100, 2}, {101, 3}}) {
        std::string bytes = "[data]\n";
        for (int i = 0; i < cards; ++i)
            bytes += "天 " + std::to_string(i) + "\n";
        WriteFile(folder / "list.txt", bytes);
        CWordList list;
        ASSERT_EQ(list.LoadWordList(folder / "list.txt", 0), LoadResult::Ok);
        EXPECT_EQ(list.Words().size(), size_t(cards));
        EXPECT_EQ(list.PageCount(), pages) << cards << " cards";
    }
}

// The page count follows the cards a page holds, before the load or after it.
TEST(WordList, PageCountFollowsTheCardsPerPage)
{
    const CScratchFolder folder;
    std::string bytes = "[data]\n";
    for (int i = 0; i < 21; ++i)
        bytes += "天 " + std::to_string(i) + "\n";
    WriteFile(folder / "list.txt", bytes);
    CWordList list;
    // Set before the load here and after it in the loop below, where the count has to change
    // without another load: 21 cards make 3 pages of 10, and 7 pages of 3. A value of 0 counts as
    // one card a page, giving 21 pages.
    list.SetCardsPerPage(10);
    ASSERT_EQ(list.LoadWordList(folder / "list.txt", 0), LoadResult::Ok);
    EXPECT_EQ(list.PageCount(), 3);
    for (const auto& [perPage, pages] : {std::pair{3, 7}, {8, 3}, {21, 1}, {50, 1}, {0, 21}}) {
        list.SetCardsPerPage(perPage);
        EXPECT_EQ(list.PageCount(), pages) << perPage << " a page";
    }
}

// A failed load empties the cards and takes the new title; the page count and the order are
// those of the last good load. A good load after it restores everything for its file.
TEST(WordList, StateAfterAFailedLoad)
{
    const CScratchFolder folder;
    std::string bytes = "[data]\n";
    for (int i = 0; i < 51; ++i)
        bytes += "天 " + std::to_string(i) + "\n";
    // 51 cards make two pages, so a page count that survives a failure differs from both zero and
    // the single page of a short list.
    WriteFile(folder / "good.txt", bytes);
    WriteFile(folder / "gone.txt", bytes);
    WriteFile(folder / "nodata.txt", "[x]\n天 하늘");

    // A shuffle, and file order, which the list keeps as no more than its length.
    for (const uint32_t seed : {1u, 0u}) {
        SCOPED_TRACE(seed);
        CWordList list;
        ASSERT_EQ(list.LoadWordList(folder / "good.txt", seed), LoadResult::Ok);
        // A copy, since the checks below compare it with what the list holds after later loads.
        const PrintOrder order = list.Order();
        ASSERT_EQ(order.size(), 51u);
        ASSERT_TRUE(list.CardAt(50));

        // The file is gone already in the second round; std::filesystem::remove then returns false
        // without throwing.
        std::filesystem::remove(folder / "gone.txt");
        // Seed 2 is neither of the seeds used for the good load, so a failed load that applied its
        // own seed would change the order and be caught.
        EXPECT_EQ(list.LoadWordList(folder / "gone.txt", 2), LoadResult::OpenFailed);
        EXPECT_TRUE(list.Words().empty());
        EXPECT_EQ(list.FileTitle(), u"gone");
        EXPECT_EQ(list.PageCount(), 2);
        EXPECT_EQ(list.Order(), order);
        // The order still has 51 entries, but the cards they point to are gone, so CardAt has to
        // answer from the cards as well as from the order.
        EXPECT_FALSE(list.CardAt(0));

        list.RebuildPrintOrder(3); // no cards: nothing to lay out
        EXPECT_EQ(list.Order(), order);

        EXPECT_EQ(list.LoadWordList(folder / "nodata.txt", 2), LoadResult::NoData);
        EXPECT_EQ(list.FileTitle(), u"nodata");
        EXPECT_EQ(list.PageCount(), 2);

        ASSERT_EQ(list.LoadWordList(folder / "good.txt", seed), LoadResult::Ok);
        EXPECT_EQ(list.FileTitle(), u"good");
        EXPECT_EQ(list.Order(), order);
        EXPECT_EQ(list.Words().size(), 51u);
    }
}

TEST(WordList, CardAtFollowsThePrintOrder)
{
    const CScratchFolder folder;
    WriteFile(folder / "five.txt", "[data]\n一 일\n二 이\n三 삼\n四 사\n五 오\n");
    CWordList list;
    // Seed 1 puts index 3 first, so position 0 shows the fourth card, 四 with 사, and position 4
    // shows index 0, 一 with 일. Positions outside 0 to 4, negative ones included, give no card.
    ASSERT_EQ(list.LoadWordList(folder / "five.txt", 1), LoadResult::Ok);
    ASSERT_TRUE(list.CardAt(0));
    EXPECT_EQ(Utf8(list.CardAt(0)->hangul), "사"); // order 3, 2, 4, 1, 0
    EXPECT_EQ(Utf8(list.CardAt(4)->hangul), "일");
    EXPECT_FALSE(list.CardAt(5));
    EXPECT_FALSE(list.CardAt(-1));

    // Rebuilding lays out the loaded cards again without reading the file; seed 0 brings back file
    // order.
    list.RebuildPrintOrder(0);
    EXPECT_EQ(Utf8(list.CardAt(0)->hangul), "일");
    EXPECT_EQ(list.Order(), (PrintOrder{0, 1, 2, 3, 4}));
}

TEST(WordList, LoadingTwiceGivesTheSameCards)
{
    const CScratchFolder folder;
    WriteFile(folder / "list.txt", "[data]\n天하늘\n地 땅\n");
    CWordList list;
    ASSERT_EQ(list.LoadWordList(folder / "list.txt", 0), LoadResult::Ok);
    const std::vector<Card> first = Cards(list);
    // The second load must replace the cards and not add to them, which would give four instead of
    // two.
    ASSERT_EQ(list.LoadWordList(folder / "list.txt", 0), LoadResult::Ok);
    EXPECT_EQ(Cards(list), first);

    CWordList moved = std::move(list); // the cards keep pointing into the text they moved with
    EXPECT_EQ(Cards(moved), first);
}

// The cards' strokes and radicals, looked up once a load: only for a Hanja the table gives both
// for, a surrogate pair's too; a second table changes nothing until the list loads again.
TEST(WordList, StrokesAreLookedUpOnceALoad)
{
    const CScratchFolder folder;
    // 木 with both, 丌 without a radical, 一 unknown to the table, U+20000 with both.
    WriteFile(folder / "list.txt", "[data]\n木 나무 목\n丌 기\n一 한 일\n\xF0\xA0\x80\x80 가\n");
    CUnihanTable unihan;
    unihan.LoadFromText("# table\n6728\t4\t木\t\t목:0E\n4E0C\t3\n20000\t7\t一\n");
    CUnihanTable other;
    // The second table differs on purpose: it gives 木 other strokes and another radical, and it
    // knows 一, which the first one lacks. Either value showing up too early would reveal a second
    // lookup.
    other.LoadFromText("6728\t5\t火\n4E00\t1\t一\n");
    const std::optional<HanjaStrokes> none;
    const std::optional<HanjaStrokes> tree = HanjaStrokes{4, U'木'};

    CWordList list;
    ASSERT_EQ(list.LoadWordList(folder / "list.txt", 0), LoadResult::Ok);
    // Before the lookup StrokesOf gives nothing even for a Hanja the table knows, so
    // StrokesLookedUp is what tells "not looked up yet" from "not in the table".
    EXPECT_FALSE(list.StrokesLookedUp());
    EXPECT_EQ(list.StrokesOf(u"木"), none);
    list.LookUpStrokes(unihan);
    EXPECT_TRUE(list.StrokesLookedUp());
    const std::pair<std::u16string_view, std::optional<HanjaStrokes>> cases[] = {
        {u"木", tree},   {u"丌", none}, {u"一", none}, {u"\U00020000", HanjaStrokes{7, U'一'}},
        {u"木木", none}, // more than one code point
        {u"", none},
    };
    for (const auto& [hanja, strokes] : cases)
        EXPECT_EQ(list.StrokesOf(hanja), strokes) << Utf8(hanja);

    // The lookup for this load is already done, so this call has no effect: 木 keeps 4 strokes and
    // 一 stays unknown.
    list.LookUpStrokes(other);
    EXPECT_EQ(list.StrokesOf(u"木"), tree);
    EXPECT_EQ(list.StrokesOf(u"一"), none);

    // Loading drops the strokes found before, even for the same file, and only then can the other
    // table supply its 5 strokes and 火.
    ASSERT_EQ(list.LoadWordList(folder / "list.txt", 0), LoadResult::Ok);
    EXPECT_FALSE(list.StrokesLookedUp());
    EXPECT_EQ(list.StrokesOf(u"木"), none);
    list.LookUpStrokes(other);
    EXPECT_EQ(list.StrokesOf(u"木"), (HanjaStrokes{5, U'火'}));
}

// Only regular files load; anything else fails at once instead of blocking.
TEST(WordList, OnlyRegularFilesLoad)
{
    const CScratchFolder folder;
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a load
    // that did not check the file type first would hang this test instead of failing it.
    ASSERT_EQ(mkfifo((folder / "x.txt").c_str(), 0600), 0);
    CWordList list;
    EXPECT_EQ(list.LoadWordList(folder / "x.txt", 0), LoadResult::OpenFailed);
    EXPECT_EQ(list.LoadWordList(folder.Path(), 0), LoadResult::OpenFailed);
    EXPECT_EQ(list.LoadWordList("/dev/zero", 0), LoadResult::OpenFailed);
}

TEST(WordList, OddFileNamesGiveATitle)
{
    const CScratchFolder folder;
    // Neither byte is valid UTF-8: FF never occurs in it, and C3 opens a two-byte sequence that
    // the space cannot finish. Each becomes one U+FFFD in the title, while the file itself is
    // still opened by its raw name.
    const std::filesystem::path path = folder / "\xFF\xC3 list.txt";
    WriteFile(path, "[data]\n天하늘");
    CWordList list;
    EXPECT_EQ(list.LoadWordList(path, 0), LoadResult::Ok);
    EXPECT_EQ(list.FileTitle(), u"\uFFFD\uFFFD list");
}

TEST(WordList, FileTitles)
{
    // The parentheses matter: with braces, 255 and u'a' would become the two characters of the
    // string instead of a count and a fill.
    const std::u16string long255(255, u'a');
    const std::u16string long256(256, u'a');
    // The title is what stands between the last "/" and the last dot after it, less a drive at the
    // very start of the path; "x/C:name.txt" therefore keeps its "C:". Folder, name and extension
    // may each have 255 units, separators included, and a longer one empties the title. With 253
    // letters the folder is 1 + 253 + 1 = 255 and passes, with 254 it is 256 and does not; an
    // extension of a dot and 254 letters passes, one more letter does not.
    const struct
    {
        std::u16string path;
        std::u16string title;
    } rows[] = {
        {u"/home/me/Data/천자문.txt", u"천자문"},
        // Only "/" separates; a drive still goes.
        {u"/data/Q|A.txt", u"Q|A"},
        {u"/data/a\\b.txt", u"a\\b"},
        {u"D:\\Words\\고사성어.txt", u"\\Words\\고사성어"},
        {u"a.b.txt", u"a.b"},
        {u".txt", u""},
        {u"noext", u"noext"},
        {u"dir.d/name", u"name"},
        {u"a.", u"a"},
        {u"C:name.txt", u"name"},
        {u"x/C:name.txt", u"C:name"},
        {u"", u""},
        {long255 + u".txt", long255},
        {long256 + u".txt", u""},
        {u"/" + long255.substr(2) + u"/n.txt", u"n"},
        {u"/" + long255.substr(1) + u"/n.txt", u""},
        {u"n." + long255.substr(1), u"n"},
        {u"n." + long255, u""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8(TitleFromPath(row.path)), Utf8(row.title)) << Utf8(row.path);
}

} // namespace
