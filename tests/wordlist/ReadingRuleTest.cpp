// SPDX-License-Identifier: GPL-3.0-or-later
// The reading rule against the real tables: the build's table of Unihan, made from Debian's
// unicode-data, and libhangul's Hanja table as the package libhangul-data installs it.

#include "wordlist/ReadingRule.h"

#include "support/IniFiles.h"

#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <vector>

using namespace saegimteul;

namespace {

TEST(ReadingRule, TaughtReadingsOfTheRealTables)
{
    CUnihanTable unihan;
    CHanjaReadings readings;
    std::error_code cause;
    ASSERT_TRUE(unihan.Load(SAEGIMTEUL_BUILT_TABLE, cause)) << cause.message();
    ASSERT_TRUE(readings.Load(kHanjaTablePath, cause)) << cause.message();
    const struct
    {
        const char* name;
        char32_t hanja;
        std::string reading;
    } rows[] = {
        {"TaughtSoundNotTheFirstLine", U'來', "올 래"},   // 내:0 래:0E; "올 내" first
        {"TaughtSoundOfFour", U'樂', "즐거울 락"},        // 낙:0 락:0E 악:0N 요:0N
        {"TaughtSoundAfterANameSound", U'不', "아닐 불"}, // 부:0N 불:0E
        {"SurnamePassedOver", U'金', "쇠 금"},            // "성 금, 쇠 금"
        {"FirstMeaningUpToItsComma", U'第', "집 제"},     // "집 제, 차례 제"
        {"SoundWithoutAMeaning", U'昃', "측"},            // 측:1N, "측:昃:"
        {"OneSound", U'學', "배울 학"},
        {"TaughtSoundNotTheOtherOne", U'李', "오얏 리"},       // 리:0E 이:0
        {"NoTaughtFlagEverySound", U'串', "땅이름 곶, 곶 관"}, // 곶:0N 관:0N; "관:串:곶"
        {"CrossReferencePassedOver", U'擊', "칠 격"},          // "撃과 同字, 칠 격"
        {"SoundAdded", U'強', "강할 강"},                      // "강:強:강할"
        {"MissingFromTheHanjaTable", U'\uF901', "갱"},         // 갱:0, no line of its own
        {"NoSoundAnywhere", U'\U00020000', ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(HanjaReading(row.hanja, unihan, readings), row.reading) << row.name;
}

// Without Unihan's sounds the Hanja table's first line gives the sound.
TEST(ReadingRule, FirstLineOfTheHanjaTableWithoutUnihan)
{
    const CScratchFolder folder;
    WriteFile(folder / "hanja.txt", "김:金:사람의 성 김, 쇠 김\n금:金:성 금, 쇠 금\n"
                                    "성:姓:성씨 성\n측:昃:\n가:可: , 옳을 가\n윤:閏:윤달\n");
    CHanjaReadings readings;
    std::error_code cause;
    ASSERT_TRUE(readings.Load(folder / "hanja.txt", cause));
    const CUnihanTable noUnihan{};
    const struct
    {
        const char* name;
        char32_t hanja;
        std::string reading;
    } rows[] = {
        {"SurnamePassedOver", U'金', "쇠 김"},
        {"OnlySurname", U'姓', "성씨 성"},
        {"Sound", U'昃', "측"},
        {"EmptyMeaningPassedOver", U'可', "옳을 가"},
        {"SoundAdded", U'閏', "윤달 윤"},
        {"None", U'天', ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(HanjaReading(row.hanja, noUnihan, readings), row.reading) << row.name;
}

// Every reading of the tables, the rule's first, then the lines' meanings, then sounds without one.
TEST(ReadingRule, ChoicesOfEveryReading)
{
    const CScratchFolder folder;
    WriteFile(folder / "hanja.txt",
              "낙:樂:즐길 낙\n락:樂:즐거울 락, 즐길 락\n악:樂:노래\n측:昃:\n");
    CHanjaReadings readings;
    std::error_code cause;
    ASSERT_TRUE(readings.Load(folder / "hanja.txt", cause));
    CUnihanTable unihan;
    unihan.LoadFromText("6A02\t15\t木\tE\t낙:0 락:0E 악:0N 요:0N\n6603\t8\t日\t\t측:1N\n");
    const struct
    {
        const char* name;
        char32_t hanja;
        std::vector<std::string> choices;
    } rows[] = {
        {"RuleFirstThenLinesThenSounds",
         U'樂',
         {"즐거울 락", "즐길 낙", "즐길 락", "노래 악", "요"}},
        {"SoundAlone", U'昃', {"측"}},
        {"None", U'天', {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReadingChoices(row.hanja, unihan, readings), row.choices) << row.name;
}

} // namespace
