// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/DataEntries.h"

#include <gtest/gtest.h>
#include <string>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

// The new cards go in where the first old card stood, or at the end of the first [data] section if
// it had none. The other old cards are dropped, also those under a later [data] header. The header
// is found in any case and with blanks inside its brackets.
TEST(DataEntries, ReplacesOnlyTheCards)
{
    // Goes in as it stands, with its own "\n" line ends, even into a list that uses "\r\n".
    const std::string cards = "天 하늘 천\n地 땅 지\n";
    const struct
    {
        const char* name;
        std::string list;
        std::string expected;
    } rows[] = {
        {"EmptyListGetsTheSection", "", "[data]\n天 하늘 천\n地 땅 지\n"},
        {"CardsInPlaceOfTheOld", "[data]\n人 사람 인\n", "[data]\n天 하늘 천\n地 땅 지\n"},
        {"CommentsAndBlanksStay",
         "; 천자문\n\n[data]\n; 첫 줄\n人 사람 인\n\n; 둘째\n口 입 구 ; 끝\n",
         "; 천자문\n\n[data]\n; 첫 줄\n天 하늘 천\n地 땅 지\n\n; 둘째\n"},
        // The reader makes no card of a Hanja alone, nor of a key of one character.
        {"LinesOfAHanjaAloneStay", "[data]\n人 사람 인\n\t日 \n月=달 월\n𠀀 ; 비움\n",
         "[data]\n天 하늘 천\n地 땅 지\n\t日 \n月=달 월\n𠀀 ; 비움\n"},
        {"OtherSectionsStayByte",
         "[info]\r\nname = 한자\r\n[Data]\r\n人 사람 인\r\n[more]\r\nx\r\n",
         "[info]\r\nname = 한자\r\n[Data]\r\n天 하늘 천\n地 땅 지\n[more]\r\nx\r\n"},
        {"SecondHeaderLosesItsCards", "[data]\n人 사람 인\n[x]\ny\n[ data ]\n口 입 구\n",
         "[data]\n天 하늘 천\n地 땅 지\n[x]\ny\n[ data ]\n"},
        {"HeaderWithoutCards", "[data]\n; 아직 없음\n[x]\ny",
         "[data]\n; 아직 없음\n天 하늘 천\n地 땅 지\n[x]\ny"},
        {"LastHeaderWithoutLineEnd", "; 목록\n[data]", "; 목록\n[data]\n天 하늘 천\n地 땅 지\n"},
        {"NoSectionAppended", "; 목록\n[x]\ny", "; 목록\n[x]\ny\n[data]\n天 하늘 천\n地 땅 지\n"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReplaceDataEntries(row.list, cards), row.expected) << row.name;
}

// A byte order mark decides the encoding and is dropped. Without one, bytes that are not valid
// UTF-8 are read as CP949.
TEST(DataEntries, DecodesTheListAsTheReaderDoes)
{
    // std::string with the "s" suffix keeps zero bytes: the UTF-16 row is 10 bytes long, where a
    // plain literal would end after "[".
    const struct
    {
        const char* name;
        std::string bytes;
        std::string expected;
    } rows[] = {
        {"Utf8", "[data]\n天 하늘 천\n", "[data]\n天 하늘 천\n"},
        {"Utf8MarkDropped", "\xEF\xBB\xBF[data]\r\n", "[data]\r\n"},
        {"Cp949", "[data]\n\xC7\xD1 \xC7\xD1\n", "[data]\n한 한\n"},
        {"Utf16Le", "\xFF\xFE[\0d\0]\0\n\0"s, "[d]\n"},
        {"UpToAZeroByte", "[data]\n\0x"s, "[data]\n"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ListTextUtf8(row.bytes), row.expected) << row.name;
}

} // namespace
