// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Utf16Le.h"

#include "support/TestOutput.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

// Checks that text packs to little-endian bytes and unpacks to the same text, from one table for
// both directions. A separate test covers byte counts that are odd, which packing does not
// produce.
struct Utf16LeCase
{
    const char* name;
    std::u16string text;
    // Low byte first: 맑 is U+B9D1 and so stands as D1, B9.
    std::vector<uint8_t> bytes;
};

// Every unit goes as it is, a null or a lone surrogate too.
const Utf16LeCase kCases[] = {
    {"Empty", u"", {}},
    {"Ascii", u"Ab", {0x41, 0x00, 0x62, 0x00}},
    {"BothBytes", u"맑\uFFFF", {0xD1, 0xB9, 0xFF, 0xFF}},
    {"NullAndLoneSurrogate", u"\0\xD800"s, {0x00, 0x00, 0x00, 0xD8}},
};

class Utf16LeTest : public testing::TestWithParam<Utf16LeCase>
{
};

TEST_P(Utf16LeTest, PacksAndUnpacksBothWays)
{
    const Utf16LeCase& row = GetParam();
    EXPECT_EQ(PackUtf16Le(row.text), row.bytes);
    EXPECT_EQ(Utf8(UnpackUtf16Le(row.bytes)), Utf8(row.text));
}

INSTANTIATE_TEST_SUITE_P(Utf16Le, Utf16LeTest, testing::ValuesIn(kCases), RowName());

// The missing high byte counts as zero, so three bytes give two units: 0x42 alone becomes B, and a
// single 0xFF becomes U+00FF.
TEST(Utf16Le, OddLastByteIsTheLowByteOfALastUnit)
{
    EXPECT_EQ(UnpackUtf16Le(std::vector<uint8_t>{0x41, 0x00, 0x42}), u"AB");
    EXPECT_EQ(UnpackUtf16Le(std::vector<uint8_t>{0xFF}), u"\u00FF");
}

} // namespace
