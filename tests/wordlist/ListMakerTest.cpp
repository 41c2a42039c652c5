// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/ListMaker.h"

#include "support/IniFiles.h"
#include "support/WordListOutput.h"
#include "wordlist/WordList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

TEST(ListMaker, FindsEachHanjaOnceInOrder)
{
    const struct
    {
        const char* name;
        std::string text;
        std::u32string hanja;
    } rows[] = {
        {"FirstAppearanceOnce", "天地天 하늘 abc, 地人!", U"天地人"},
        {"EveryBlock",
         "\u3400\u4DBF\u4E00\u9FFF\uF900\uFAFF\U00020000\U0002EBEF\U0002F800\U0002FA1F\U00030000"
         "\U000323AF",
         U"\u3400\u4DBF\u4E00\u9FFF\uF900\uFAFF\U00020000\U0002EBEF\U0002F800\U0002FA1F\U00030000"
         "\U000323AF"},
        {"NoHanja", "가나다 ㄱ 〇 々 \u33FF\U0002EBF0 latin", U""},
        {"AfterAZeroByte", "天\0地"s, U"天地"},
        {"AfterInvalidBytes", "\xFF天\xE4\xB8地\xF0\xA0\x80", U"天地"},
        // 天 starts one byte before the end of the first piece of 64 KiB.
        {"AcrossPieces", std::string(65535, 'a') + "天" + std::string(70000, 'b') + "地", U"天地"},
        {"Empty", "", U""},
    };
    for (const auto& row : rows) {
        const std::vector<char32_t> hanja = HanjaOfText(row.text);
        EXPECT_EQ(std::u32string(hanja.begin(), hanja.end()), row.hanja) << row.name;
    }
}

// No sounds of Unihan's: the readings are the Hanja table's alone.
const CUnihanTable kNoUnihan{};

// The list made with libhangul's table loads as the cards it names.
TEST(ListMaker, MadeListLoadsBack)
{
    CHanjaReadings readings;
    std::error_code cause;
    ASSERT_TRUE(readings.Load(kHanjaTablePath, cause));
    const MadeList made = MakeWordList({U'天', U'\U00020000', U'擅'}, kNoUnihan, readings);
    EXPECT_EQ(made.bytes, "[data]\n天 하늘 천\n; \U00020000 (no reading)\n擅 멋대로 천\n");
    EXPECT_EQ(made.withoutReading, 1u);

    const CScratchFolder folder;
    WriteFile(folder / "made.txt", made.bytes);
    CWordList list;
    ASSERT_EQ(list.LoadWordList(folder / "made.txt", 0), LoadResult::Ok);
    ASSERT_EQ(list.Words().size(), 2u);
    EXPECT_EQ(Utf8(list.Words()[1].hanja), "擅");
    EXPECT_EQ(Utf8(list.Words()[1].hangul), "멋대로 천");
    EXPECT_TRUE(list.Singles().empty());
}

// A table's reading that a line of the list would not read back as itself leaves its Hanja
// without one, rather than making a card of another reading or ending the list early; white
// space at its ends, which the reader trims, is left out.
TEST(ListMaker, ReadingsALineCannotHoldLeaveTheirHanjaWithout)
{
    const struct
    {
        const char* name;
        const char* hanja;
        std::string reading;
        std::string line; // in the list made
    } rows[] = {
        {"Plain", "天", "하늘 천", "天 하늘 천"},
        {"Remark", "地", "땅;지", "; 地 (no reading)"},
        {"Value", "人", "사람=인", "; 人 (no reading)"},
        {"CarriageReturnInside", "日", "날\r일", "; 日 (no reading)"},
        {"ZeroByte", "月", "달\0월"s, "; 月 (no reading)"},
        {"NotUtf8", "火", "\xFF불 화", "; 火 (no reading)"},
        {"OnlyWideWhiteSpace", "水", "\u3000\u00A0", "; 水 (no reading)"},
        {"WideWhiteSpaceAtTheEnds", "木", "\u3000나무 목\u00A0", "木 나무 목"},
        {"CarriageReturnAtTheEnd", "金", "쇠 금\r\u00A0", "金 쇠 금"},
    };
    std::string table;
    std::vector<char32_t> hanja;
    std::string expected = "[data]\n";
    for (const auto& row : rows) {
        // No sound, so that none follows a meaning.
        table += ":"s + row.hanja + ":" + row.reading + "\n";
        hanja.push_back(HanjaOfText(row.hanja).at(0));
        expected += row.line + "\n";
    }
    const CScratchFolder folder;
    WriteFile(folder / "hanja.txt", table);
    CHanjaReadings readings;
    std::error_code cause;
    ASSERT_TRUE(readings.Load(folder / "hanja.txt", cause));
    const MadeList made = MakeWordList(hanja, kNoUnihan, readings);
    EXPECT_EQ(made.bytes, expected);
    EXPECT_EQ(made.withoutReading, 6u);

    WriteFile(folder / "made.txt", made.bytes);
    CWordList list;
    ASSERT_EQ(list.LoadWordList(folder / "made.txt", 0), LoadResult::Ok);
    ASSERT_EQ(list.Words().size(), 3u);
    EXPECT_EQ(Utf8(list.Words()[1].hanja), "木");
    EXPECT_EQ(Utf8(list.Words()[1].hangul), "나무 목");
    EXPECT_EQ(Utf8(list.Words()[2].hangul), "쇠 금");
}

} // namespace
