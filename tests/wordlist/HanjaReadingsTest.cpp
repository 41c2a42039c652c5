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

TEST(HanjaReadings, FirstLineOfAHanjaUpToItsFirstComma)
{
    CHanjaReadings readings;
    std::error_code cause;
    ASSERT_TRUE(readings.Load(kHanjaTablePath, cause));
    const struct
    {
        char32_t hanja;
        std::string reading;
    } rows[] = {
        {U'天', "하늘 천"},  {U'字', "글자 자"}, {U'擅', "멋대로 천"}, // "멋대로 천, 오로지 천"
        {U'昃', ""},                                                   // its line has no meaning
        {U'价', ""},         // its first line has none, a later one has
        {U'가', ""},         // no Hanja
        {U'\U00020000', ""}, // no line
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::string(readings.ReadingOf(row.hanja)), row.reading) << uint32_t(row.hanja);
}

TEST(HanjaReadings, MissingTableFails)
{
    const CScratchFolder folder;
    CHanjaReadings readings;
    std::error_code cause;
    EXPECT_FALSE(readings.Load(folder / "hanja.txt", cause));
    EXPECT_EQ(cause, std::error_code(ENOENT, std::system_category()));
    EXPECT_TRUE(readings.ReadingOf(U'天').empty());
    EXPECT_FALSE(readings.Load(folder.Path(), cause)); // a folder is no table
    EXPECT_EQ(cause, std::error_code(EISDIR, std::system_category()));
}

} // namespace
