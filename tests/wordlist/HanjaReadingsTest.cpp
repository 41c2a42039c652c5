// SPDX-License-Identifier: GPL-3.0-or-later
// Against libhangul's own table, as installed by the package libhangul-data.

#include "wordlist/HanjaReadings.h"

#include "support/IniFiles.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

using namespace saegimteul;

namespace {

// The lines of one Hanja, "sound:meanings" each, joined by "|".
std::string Lines(const CHanjaReadings& readings, char32_t hanja)
{
    std::string joined;
    // Each line adds at least its colon, so joined is empty only before the first line and no
    // separator is lost, even after a line without meanings.
    for (const HanjaLine& line : readings.LinesOf(hanja))
        joined += (joined.empty() ? "" : "|") + std::string(line.sound) + ':' +
                  std::string(line.meanings);
    return joined;
}

TEST(HanjaReadings, LinesOfASingleHanjaInOrder)
{
    CHanjaReadings readings;
    std::error_code cause;
    ASSERT_TRUE(readings.Load(kHanjaTablePath, cause));
    const struct
    {
        char32_t hanja;
        std::string lines;
    } rows[] = {
        {U'天', "천:하늘 천"},
        {U'樂', "낙:즐길 낙|락:즐거울 락, 즐길 락|악:풍류 악, 즐길 악|요:좋아할 요, 즐길 요"},
        {U'昃', "측:"},      // its line has no meaning
        {U'가', ""},         // no Hanja
        {U'\U00020000', ""}, // no line
    };
    // The cast prints the code point as a number; C++20 deletes streaming a char32_t to a narrow
    // stream.
    for (const auto& row : rows)
        EXPECT_EQ(Lines(readings, row.hanja), row.lines) << uint32_t(row.hanja);
}

// Of the four lines, the remark and the two-Hanja word 天地 must give nothing. The other two both
// belong to 天 and stay separate in file order, the second with empty meanings, hence "천:하늘 천|천:".
TEST(HanjaReadings, FieldsAreTrimmedAndWordsPassedOver)
{
    const CScratchFolder folder;
    WriteFile(folder / "hanja.txt", "# 天:x:y\n 천 :天: 하늘 천 \n천지:天地:하늘과 땅\n천:天:\n");
    CHanjaReadings readings;
    std::error_code cause;
    ASSERT_TRUE(readings.Load(folder / "hanja.txt", cause));
    EXPECT_EQ(Lines(readings, U'天'), "천:하늘 천|천:");
}

TEST(HanjaReadings, MissingTableFails)
{
    const CScratchFolder folder;
    CHanjaReadings readings;
    std::error_code cause;
    EXPECT_FALSE(readings.Load(folder / "hanja.txt", cause));
    // Equality of error codes compares the category as well as the number, so Load must report
    // errno values in the system category.
    EXPECT_EQ(cause, std::error_code(ENOENT, std::system_category()));
    EXPECT_TRUE(readings.LinesOf(U'天').empty());
    EXPECT_FALSE(readings.Load(folder.Path(), cause)); // a folder is no table
    // Linux lets a folder be opened for reading and gives EISDIR only on the read, so a successful
    // open alone must not count as a loaded table.
    EXPECT_EQ(cause, std::error_code(EISDIR, std::system_category()));
}

} // namespace
