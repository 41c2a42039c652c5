/*
 * Checks white space, trimming, ASCII-only case folding and above all the UTF-8 decoder, which
 * turns invalid bytes into U+FFFD and ends the text at a zero byte. The decoder is held to a table
 * of written-out cases, to its own result when the input comes in two pieces, and to
 * ReferenceDecode, a slower second decoder, on random text. Its raw form writes into the caller's
 * buffer and returns how many units it wrote, how many bytes it consumed and how many line feeds
 * it met.
 */
#include "Text.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

TEST(Text, WhiteSpaceIsExactlyTheListedSet)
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

TEST(Text, TrimAndFold)
{
    EXPECT_EQ(Trim(u"\u3000 a b\t\r\n"), u"a b");
    EXPECT_EQ(Trim(u" \u2000 "), u"");
    EXPECT_EQ(LowerAsciiLetters(u"AZaz[Ä]"), u"azaz[Ä]");
    EXPECT_TRUE(EqualsIgnoringAsciiCase(u"DATA", u"data"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"Ä", u"ä"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"data", u"dat"));
}

struct DecodeCase
{
    const char* name;
    std::string bytes;
    std::u16string text;
};

// Each maximal invalid subpart becomes one U+FFFD.
const DecodeCase kDecodeCases[] = {
    {"Ascii", "a\nb", u"a\nb"},
    {"TwoThreeFourBytes", "\xC3\xA4\xE5\xA4\xA9\xF0\x9F\x98\x80", u"ä天\U0001F600"},
    {"Limits", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     u"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
    {"StrayContinuation",
     "a\x80\xBF"
     "b",
     u"a\uFFFD\uFFFDb"},
    {"OverlongTwoBytes", "\xC0\xAF\xC1\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"EncodedSurrogate", "\xED\xA0\x80\xED\x9F\xBF", u"\uFFFD\uFFFD\uFFFD\uD7FF"},
    {"AboveUnicode", "\xF4\x90\x80\x80\xF5\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"TruncatedSequences",
     "\xE5\xA4"
     "a\xF0\x9F\x98"
     "b\xC3",
     u"\uFFFDa\uFFFDb\uFFFD"},
    {"TruncatedThenLead", "\xE5\xE5\xA4\xA9", u"\uFFFD天"},
    {"EndsAtZeroByte", "a\xE5\xA4\0b"s, u"a\uFFFD"},
    {"LeadingZeroByte", "\0a"s, u""},
};

class DecodeTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeTest, GivesTheText)
{
    EXPECT_EQ(Utf8(DecodeUtf8(GetParam().bytes)), Utf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Text, DecodeTest, testing::ValuesIn(kDecodeCases), RowName());

// Decoding in two pieces, the unconsumed end of the first put before the second, gives what
// decoding the whole gives, wherever the cut falls.
TEST(Text, DecodeInPiecesMatchesTheWhole)
{
    // The literal is split before the b because a hex escape takes in every hex digit that follows
    // it.
    const std::string bytes = "a天\xF0\x9F\x98\x80\xE5\xA4\xC3\xA4\n\xED\xA0\x80\xF0\x9F\x98"
                              "b\xC3";
    const std::u16string whole = DecodeUtf8(bytes);
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        // One unit per byte is room enough: a valid sequence gives no more units than it has
        // bytes, and four bytes give two.
        std::u16string out(bytes.size(), u'\0');
        // The last argument says that more bytes follow, so a sequence cut off by the end is left
        // unconsumed instead of becoming U+FFFD. With the cut at 2 the first piece is "a" and E5,
        // consumed is 1, and the second piece starts at E5 with 天 whole.
        const Utf8Decoded first = DecodeUtf8(bytes.substr(0, cut), out.data(), true);
        // The longest sequence has four bytes, so at most three can wait for their rest.
        ASSERT_LE(cut - first.consumed, 3u);
        const Utf8Decoded second =
            DecodeUtf8(bytes.substr(first.consumed), out.data() + first.units);
        out.resize(first.units + second.units);
        EXPECT_EQ(Utf8(out), Utf8(whole)) << "cut at " << cut;
        EXPECT_EQ(first.lineFeeds + second.lineFeeds, 1u);
    }
}

// A plain decoder written from the table of well-formed sequences, one byte at a time.
std::u16string ReferenceDecode(std::string_view bytes, size_t& lineFeeds)
{
    std::u16string out;
    lineFeeds = 0;
    size_t i = 0;
    // Past the end this gives 0, which is no continuation byte, so a sequence cut off by the end
    // fails like any other broken one.
    auto at = [&](size_t k) { return k < bytes.size() ? unsigned(uint8_t(bytes[k])) : 0u; };
    while (i < bytes.size() && at(i) != 0) {
        const unsigned b = at(i);
        if (b < 0x80) {
            lineFeeds += b == '\n';
            out += char16_t(b);
            ++i;
            continue;
        }
        // n counts the continuation bytes. It stays 0 for bytes that start nothing: 80 to BF, C0,
        // C1 and F5 to FF. lo and hi bound the second byte, which shuts out overlong forms after
        // E0 and F0, surrogates after ED and values above U+10FFFF after F4.
        unsigned n = 0;
        unsigned lo = 0x80;
        unsigned hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF)
            n = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            n = 2, lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
        else if (b >= 0xF0 && b <= 0xF4)
            n = 3, lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
        // The mask keeps the lead's payload bits: 5, 4 or 3 of them for n of 1, 2 or 3. For 天, E5
        // A4 A9, cp goes from 5 to 0x164 to 0x5929.
        uint32_t cp = b & (0x3F >> n);
        size_t k = 1;
        bool ok = n > 0;
        for (; ok && k <= n; ++k) {
            const unsigned c = at(i + k);
            if (c < lo || c > hi) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
            // Only the second byte has a narrowed range.
            lo = 0x80;
            hi = 0xBF;
        }
        if (!ok) {
            out += u'\uFFFD';
            // k counts the lead and the continuations accepted, so the byte that failed is read
            // again as a new start. E5 A4 followed by "a" skips two bytes and keeps the "a"; ED A0
            // 80 skips one byte at a time and gives three marks.
            i += n == 0 ? 1 : k;
        } else if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 above 0x10000, so the pair is D83D DE00.
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
            i += n + 1;
        } else {
            out += char16_t(cp);
            i += n + 1;
        }
    }
    return out;
}

// Long random texts, mostly valid with every kind of fault sprinkled in, so that every fast
// path of the decoder meets every boundary.
TEST(Text, DecodeMatchesTheReferenceOnRandomText)
{
    const std::vector<std::string> pieces = {"a",
                                             " ",
                                             "\n",
                                             "\r\n",
                                             "=",
                                             ";",
                                             "[data]",
                                             "abcdefghijklmnop",
                                             "ä",
                                             "天",
                                             "하늘",
                                             "\xF0\x9F\x98\x80",
                                             "\x80",
                                             "\xC0\xAF",
                                             "\xE0\x80\xAF",
                                             "\xED\xA0\x80",
                                             "\xE5\xA4",
                                             "\xF0\x9F\x98",
                                             "\xF4\x90\x80\x80",
                                             "\xFF",
                                             "\xC3",
                                             "\xEF\xBB\xBF"};
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const size_t count = random() % 200;
        for (size_t i = 0; i < count; ++i) {
            const size_t pick = random() % 100;
            // The first twelve pieces are the valid ones and take 60 picks in 100; the other picks
            // range over the whole list. A new valid piece put among them needs the 12 raised too.
            bytes += pieces[pick < 60 ? pick % 12 : pick % pieces.size()];
        }
        // The copy behind the zero byte must add neither text nor line feeds.
        if (round % 10 == 0)
            bytes += '\0' + bytes;
        std::u16string out(bytes.size(), u'\0');
        const Utf8Decoded decoded = DecodeUtf8(bytes, out.data());
        out.resize(decoded.units);
        size_t lineFeeds = 0;
        const std::u16string expected = ReferenceDecode(bytes, lineFeeds);
        ASSERT_EQ(Utf8(out), Utf8(expected)) << "round " << round;
        ASSERT_EQ(decoded.lineFeeds, lineFeeds) << "round " << round;
    }
}

} // namespace
