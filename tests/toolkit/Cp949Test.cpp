// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Cp949.h"

#include "support/TestOutput.h"

#include <gtest/gtest.h>
#include <string>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

// Checks the CP949 decoder against a table of inputs, then checks that a text split at any byte
// decodes as it does whole. Each table row gives the bytes, the expected text and how decoding
// stopped: at the end, at a zero byte or at an invalid byte. The last argument of Decode tells
// whether more bytes will follow, which decides what becomes of a lead byte at the end.
struct Cp949Case
{
    const char* name;
    std::string bytes;
    std::u16string text;
    size_t consumed;
    bool ended;
    bool invalid;
};

// An invalid byte stops decoding and is not consumed: in NoTrailByte the first pair gives one
// character, and the B0 before the space stays, so consumed is 2. A lead byte cut off by the end
// or by a zero byte is consumed instead and gives U+FFFD without setting invalid.
const Cp949Case kCases[] = {
    {"Ascii", "a\nb", u"a\nb", 3, false, false},
    {"HanjaAndHangul", "\xF4\xB8 \xC7\xCF\xB4\xC3", u"天 하늘", 7, false, false},
    {"UnifiedHangulExtension", "\x81\x41", u"갂", 2, false, false},
    {"IdeographicSpace", "\xA1\xA1", u"\u3000", 2, false, false},
    {"NoLeadByte",
     "a\x80"
     "b",
     u"a", 1, false, true},
    {"NoTrailByte", "\xB0\xA1\xB0 ", u"가", 2, false, true},
    {"CutByTheEnd", "a\xB0", u"a\uFFFD", 2, false, false},
    {"EndsAtZeroByte", "a\0\x80"s, u"a", 1, true, false},
    {"CutByTheZeroByte", "a\xB0\0b"s, u"a\uFFFD", 2, true, false},
};

class Cp949DecodeTest : public testing::TestWithParam<Cp949Case>
{
};

TEST_P(Cp949DecodeTest, GivesTheText)
{
    const Cp949Case& row = GetParam();
    CCp949Decoder decoder;
    // One unit per byte is room enough, as a character of one or two bytes gives a single unit.
    std::u16string out(row.bytes.size(), u'\0');
    const DecodedPiece decoded = decoder.Decode(row.bytes, out.data(), false);
    out.resize(decoded.units);
    EXPECT_EQ(Utf8(out), Utf8(row.text));
    EXPECT_EQ(decoded.consumed, row.consumed);
    EXPECT_EQ(decoded.ended, row.ended);
    EXPECT_EQ(decoded.invalid, row.invalid);
    EXPECT_EQ(decoded.lineFeeds, size_t(std::count(out.begin(), out.end(), u'\n')));
}

INSTANTIATE_TEST_SUITE_P(Cp949, Cp949DecodeTest, testing::ValuesIn(kCases), RowName());

// Decoding in two pieces, the unconsumed end of the first put before the second, gives what
// decoding the whole gives, wherever the cut falls.
TEST(Cp949, DecodeInPiecesMatchesTheWhole)
{
    const std::string bytes = "\xF4\xB8 \xC7\xCF\xB4\xC3\n\xF2\xA2 \xB6\xA5\n\x81\x41";
    CCp949Decoder decoder;
    std::u16string whole(bytes.size(), u'\0');
    whole.resize(decoder.Decode(bytes, whole.data(), false).units);
    ASSERT_EQ(Utf8(whole), "天 하늘\n地 땅\n갂");
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        std::u16string out(bytes.size(), u'\0');
        // With more bytes announced, a lead byte just before the cut is left unconsumed: at cut 1
        // nothing is consumed, and the second call starts again at F4.
        const DecodedPiece first = decoder.Decode(bytes.substr(0, cut), out.data(), true);
        // Both sides are unsigned, so consuming more than the cut would wrap to a huge number and
        // fail here too.
        ASSERT_LE(cut - first.consumed, 1u);
        const DecodedPiece second =
            decoder.Decode(bytes.substr(first.consumed), out.data() + first.units, false);
        out.resize(first.units + second.units);
        EXPECT_EQ(Utf8(out), Utf8(whole)) << "cut at " << cut;
        EXPECT_EQ(first.lineFeeds + second.lineFeeds, 2u);
        EXPECT_FALSE(first.invalid || second.invalid);
    }
}

} // namespace
