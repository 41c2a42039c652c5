// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/UnihanTable.h"

#include "support/IniFiles.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

using namespace saegimteul;

namespace {

// The macro must expand to a string literal, since the folder name is joined to it as an adjacent
// literal.
const std::filesystem::path kFixture = SAEGIMTEUL_WORDLIST_DATA "/education";

// The fixture's lines of Unihan as the program's table.
std::string FixtureTable()
{
    return CompactUnihan(ReadFile(kFixture / "Unihan.txt"), ReadFile(kFixture / "CJKRadicals.txt"));
}

TEST(UnihanTable, CompactsUnihanALineACharacter)
{
    // Fields are separated by tabs: code point in hex, strokes, radical, E for a taught character,
    // sounds. A field missing in the middle stays as an empty one, as in 6603, where two tabs
    // stand before the sounds; missing fields at the end are dropped, as in 7E9F.
    EXPECT_EQ(FixtureTable(), "4E0D\t4\t一\tE\t부:0N 불:0E\n"
                              "4F3D\t8\t\tE\t가:0E\n"
                              "4F73\t8\t人\tE\t가:0E\n"
                              "53EF\t5\t\tE\t가:0E\n"
                              "59CA\t8\t\tE\t자:E\n"
                              "5BB6\t10\t\tE\t가:0E\n"
                              "6603\t8\t日\t\t측:1N\n"
                              "6728\t4\t\tE\t목:0E\n"
                              "6A02\t15\t木\tE\t낙:0 락:0E 악:0N 요:0N\n"
                              "7E9F\t3\t\u7E9F\n"
                              "91D1\t8\t\tE\t금:0E 김:0N\n"
                              "964D\t10\t\tE\t강:0E 항:0E\n");
    // A character gets a line only if a field the table uses is known: U+20000 keeps its strokes,
    // while U+3400 has just a definition and is left out, as is the line commented out with #.
    EXPECT_EQ(CompactUnihan("U+20000\tkTotalStrokes\t2\nU+20000\tkDefinition\tx\n"
                            "U+3400\tkDefinition\tx\n# U+4E00\tkHangul\t일:0E\n",
                            ""),
              "20000\t2\n");
}

TEST(UnihanTable, StrokesRadicalsAndReadingsOfTheFixture)
{
    CUnihanTable table;
    // The table is loaded from the compacted text, so this checks that what CompactUnihan writes
    // is what LoadFromText reads back. An empty radical field comes back as 0.
    table.LoadFromText(FixtureTable());
    const struct
    {
        const char* name;
        char32_t hanja;
        std::string hangul;
        int32_t strokes;
        char32_t radical;
        bool education;
    } rows[] = {
        {"AllFour", U'樂', "낙:0 락:0E 악:0N 요:0N", 15, U'木', true},
        {"NoRadical", U'金', "금:0E 김:0N", 8, 0, true},
        {"TraditionalStrokes", U'降', "강:0E 항:0E", 10, 0, true},
        {"NotTaught", U'昃', "측:1N", 8, U'日', false},
        {"SimplifiedRadical", U'\u7E9F', "", 3, U'\u7E9F', false},
        {"OtherFieldsPassedOver", U'可', "가:0E", 5, 0, true},
    };
    for (const auto& row : rows) {
        const UnihanEntry* entry = table.Find(row.hanja);
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(std::string(entry->hangul), row.hangul) << row.name;
        EXPECT_EQ(entry->strokes, row.strokes) << row.name;
        EXPECT_EQ(entry->radical, row.radical) << row.name;
        EXPECT_EQ(entry->educationHanja, row.education) << row.name;
    }
    EXPECT_EQ(table.Find(U'天'), nullptr);
    // The taught characters come in code point order, from U+4E0D to U+964D. 昃 and U+7E9F are in
    // the table but lack the E field, so they are not listed.
    EXPECT_EQ(table.EducationHanja(), (std::vector<char32_t>{U'不', U'伽', U'佳', U'可', U'姊',
                                                             U'家', U'木', U'樂', U'金', U'降'}));
}

// Sounds are split at spaces, and an E after the colon marks a taught one, with or without a digit
// before it. A sound without a colon is kept as not taught; an entry with nothing before its colon
// is dropped, and a double space adds no sound.
TEST(UnihanTable, SoundsWithTheirTaughtFlag)
{
    const struct
    {
        std::string hangul;
        std::string sounds; // "sound" or "sound*" when taught, joined by " "
    } rows[] = {
        {"낙:0 락:0E 악:0N 요:0N", "낙 락* 악 요"},
        {"자:E", "자*"},
        {"측:1N", "측"},
        {"가", "가"},
        {"", ""},
        {":0E  금:0E", "금*"},
    };
    for (const auto& row : rows) {
        std::string sounds;
        for (const HangulSound& sound : HangulSounds(row.hangul))
            sounds += (sounds.empty() ? "" : " ") + std::string(sound.sound) +
                      (sound.education ? "*" : "");
        EXPECT_EQ(sounds, row.sounds) << row.hangul;
    }
}

TEST(UnihanTable, LoadsTheFileItsTextHas)
{
    const CScratchFolder folder;
    // The second character has five hex digits and stops after its strokes, so its radical must
    // read as 0 and it must not count as taught.
    WriteFile(folder / "table.txt", "# comment\n4E00\t1\t一\tE\t일:0E\n20000\t2\n");
    CUnihanTable table;
    std::error_code cause;
    ASSERT_TRUE(table.Load(folder / "table.txt", cause));
    ASSERT_NE(table.Find(U'一'), nullptr);
    EXPECT_EQ(std::string(table.Find(U'一')->hangul), "일:0E");
    ASSERT_NE(table.Find(U'\U00020000'), nullptr);
    EXPECT_EQ(table.Find(U'\U00020000')->strokes, 2);
    EXPECT_EQ(table.Find(U'\U00020000')->radical, 0u);
    EXPECT_EQ(table.EducationHanja(), std::vector<char32_t>{U'一'});
}

TEST(UnihanTable, MissingFileFailsEmpty)
{
    const CScratchFolder folder;
    WriteFile(folder / "table.txt", "4E00\t1\n");
    CUnihanTable table;
    std::error_code cause;
    // The table is filled first, so that the last check shows the failed load emptied it and did
    // not just leave it as it was.
    ASSERT_TRUE(table.Load(folder / "table.txt", cause));
    EXPECT_FALSE(table.Load(folder / "missing.txt", cause));
    EXPECT_EQ(cause, std::error_code(ENOENT, std::system_category()));
    EXPECT_EQ(table.Find(U'一'), nullptr);
}

} // namespace
