// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Trim.h"

#include <gtest/gtest.h>
#include <set>

using namespace saegimteul;

namespace {

// Checks the white space test against a fixed set for every 16-bit unit, and that trimming keeps
// inner spaces.
TEST(Trim, WhiteSpaceIsExactlyTheListedSet)
{
    std::set<char16_t> spaces = {0x09, 0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                                 0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (char16_t c = 0x2000; c <= 0x200A; ++c)
        spaces.insert(c);
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (uint32_t c = 0; c <= 0xFFFF; ++c)
        EXPECT_EQ(IsWhiteSpace(char16_t(c)), spaces.count(char16_t(c)) == 1) << std::hex << c;
}

TEST(Trim, TrimsWhiteSpaceAtBothEnds)
{
    EXPECT_EQ(Trim(u"\u3000 a b\t\r\n"), u"a b");
    EXPECT_EQ(Trim(u" \u2000 "), u"");
}

} // namespace
