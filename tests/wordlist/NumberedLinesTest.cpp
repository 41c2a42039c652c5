// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/NumberedLines.h"

#include "support/IniFiles.h"
#include "support/WordListOutput.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

// A list's bytes and what each of its numbered lines reads as.
struct LinesCase
{
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// Each numbered line of the list that `bytes` load to, as `describe` tells it.
template<typename Describe>
std::vector<std::string> DescribeLines(const std::string& bytes, Describe describe)
{
    const CScratchFolder folder;
    WriteFile(folder / "list.txt", bytes);
    CWordList list;
    if (list.LoadWordList(folder / "list.txt", 1) != LoadResult::Ok)
        return {"no cards"};
    std::vector<std::string> out;
    for (const NumberedLine& line : NumberLines(list))
        out.push_back(describe(line));
    return out;
}

// "LINE card HANJA READING" or "LINE single KEY".
std::string Describe(const NumberedLine& line)
{
    return std::to_string(line.number) +
           (line.card ? " card " + Utf8(line.card->hanja) + " " + Utf8(line.card->hangul)
                      : " single " + Utf8(line.single));
}

// Each entry on the line of the file it stands on, whatever comes before and between them.
TEST(NumberedLines, NumbersTheLinesOfData)
{
    const LinesCase rows[] = {
        {"CardsAndSingles",
         "[data]\n天 하늘\n地\n人 사람\n",
         {"2 card 天 하늘", "3 single 地", "4 card 人 사람"}},
        {"BlankLinesCommentsAndAnotherSectionFirst",
         "; list\n\n[notes]\n天 하늘\n\n  [data]\n; 天\n\n地 땅\n",
         {"9 card 地 땅"}},
        {"KeyValueLines", "[data]\n天 = 하늘\n地땅 = 풀이\n", {"2 single 天", "3 card 地 땅"}},
        {"CarriageReturnsAreNoLines",
         "[data]\r\n天 하\r늘\r\n地\r\r\n人 사람",
         {"2 card 天 하늘", "3 single 地", "4 card 人 사람"}},
        {"Utf8MarkAddsNoLine", "\xEF\xBB\xBF[data]\n天 하늘", {"2 card 天 하늘"}},
        {"Utf16", Utf16Le(u"\n[data]\n\n天 하늘\r\n地 = 값"), {"4 card 天 하늘", "5 single 地"}},
        {"SectionContinuedLater",
         "[data]\n天 하늘\n[other]\n水 물\n[DATA]\n地\n人 사람\n",
         {"2 card 天 하늘", "6 single 地", "7 card 人 사람"}},
        {"SurrogatePairs",
         "[data]\n\xF0\xA0\x80\x80\n\xF0\xA0\x80\x80 가\n",
         {"2 single \xF0\xA0\x80\x80", "3 card \xF0\xA0\x80\x80 가"}},
    };
    for (const LinesCase& row : rows)
        EXPECT_EQ(DescribeLines(row.bytes, Describe), row.lines) << row.name;
}

// Each entry's line is the whole line it stands on, trimmed, its CRs dropped: comments, values
// and all, up to its LF, a U+0000 or the end of the text.
TEST(NumberedLines, EachEntryHasItsWholeLine)
{
    const LinesCase rows[] = {
        {"CommentsAndValuesKept",
         "[data]\n  天 하늘 ; 메모 \n地 = 땅 ; 값\n[ 하늘\n",
         {"天 하늘 ; 메모", "地 = 땅 ; 값", "[ 하늘"}},
        {"CarriageReturnsDropped",
         "[data]\r\n天 하\r늘 \r\n\r地\r\r\n人 사람",
         {"天 하늘", "地", "人 사람"}},
        {"LastLineWithoutLineFeed", "[data]\n天 하늘\n地 땅 ", {"天 하늘", "地 땅"}},
        {"Utf16EndsAtNul", Utf16Le(u"[data]\n天 하늘 ;\0x\n地 땅"s), {"天 하늘 ;"}},
    };
    for (const LinesCase& row : rows) {
        EXPECT_EQ(
            DescribeLines(row.bytes, [](const NumberedLine& line) { return Utf8(line.text); }),
            row.lines)
            << row.name;
    }
}

// The singles go with the cards of a good load, and a failed load leaves neither.
TEST(NumberedLines, FailedLoadLeavesNoLines)
{
    const CScratchFolder folder;
    WriteFile(folder / "good.txt", "[data]\n天 하늘\n地\n");
    WriteFile(folder / "singles.txt", "[data]\n天\n地\n");
    CWordList list;
    ASSERT_EQ(list.LoadWordList(folder / "good.txt", 0), LoadResult::Ok);
    EXPECT_EQ(list.Singles().size(), 1u);
    EXPECT_EQ(list.LoadWordList(folder / "singles.txt", 0), LoadResult::NoCards);
    EXPECT_TRUE(list.Singles().empty());
    EXPECT_TRUE(NumberLines(list).empty());
}

} // namespace
