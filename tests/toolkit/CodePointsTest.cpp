// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CodePoints.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

// Checks how UTF-16 text is split into code points and which code points count as Hanja. The first
// test walks a text with paired and lone surrogates, the second probes the edges of each block and
// everything above the last.
TEST(CodePoints, PairsAreOneCodePointAndLoneSurrogatesTheirOwn)
{
    // Seven units make six code points: only the first D840 has a DC00 right behind it; the later
    // ones are split by b or stand at the end.
    const std::u16string text =
        u"a\U00020000"s + char16_t(0xD840) + u"b" + char16_t(0xDC00) + char16_t(0xD840);
    std::vector<char32_t> seen;
    ForEachCodePoint(text, [&](char32_t c) { seen.push_back(c); });
    EXPECT_EQ(seen, (std::vector<char32_t>{U'a', 0x20000, 0xD840, U'b', 0xDC00, 0xD840}));
    EXPECT_EQ(CodePointAt(text, 1), char32_t(0x20000));
    EXPECT_EQ(CodePointAt(text, 2), char32_t(0xDC00)); // the pair's second half, read alone
}

// The first and last of each block, and the code points just outside it.
TEST(CodePoints, HanjaAreTheIdeographBlocks)
{
    const struct
    {
        char32_t first;
        char32_t last;
    } blocks[] = {{0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xF900, 0xFAFF},
                  {0x20000, 0x2EBEF}, {0x2F800, 0x2FA1F}, {0x30000, 0x323AF}};
    for (const auto& block : blocks) {
        EXPECT_TRUE(IsHanja(block.first)) << std::hex << uint32_t(block.first);
        EXPECT_TRUE(IsHanja(block.last)) << std::hex << uint32_t(block.last);
        EXPECT_FALSE(IsHanja(block.first - 1)) << std::hex << uint32_t(block.first - 1);
        EXPECT_FALSE(IsHanja(block.last + 1)) << std::hex << uint32_t(block.last + 1);
    }
    EXPECT_TRUE(IsHanja(kLastHanja));
    // With the last block ending at 0x323AF, this loop and the line above pin kLastHanja to
    // exactly that value.
    for (char32_t c = kLastHanja + 1; c <= 0x10FFFF; ++c)
        ASSERT_FALSE(IsHanja(c)) << std::hex << uint32_t(c);
    for (const char32_t other : {U'a', U'가', U'ㄱ', U'〇', U'々', char32_t(0xD840)})
        EXPECT_FALSE(IsHanja(other)) << std::hex << uint32_t(other);
}

} // namespace
