// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Utf8.h"

#include "support/TestOutput.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

// Bytes and the text they decode to.
struct Utf8Case
{
    const char* name;
    std::string bytes;
    std::u16string text;
};

// Bytes, the text the lenient decoder makes of them, and whether they held invalid sequences.
struct LenientCase
{
    const char* name;
    std::string bytes;
    std::u16string text;
    // Tells a replaced fault from a U+FFFD that the input itself spelled as EF BF BD, which the
    // text alone cannot. Faults after the zero byte do not count, as decoding never gets there.
    bool invalid;
};

// Each maximal invalid subpart becomes one U+FFFD.
const LenientCase kLenientCases[] = {
    {"Ascii", "a\nb", u"a\nb", false},
    {"TwoThreeFourBytes", "\xC3\xA4\xE5\xA4\xA9\xF0\x9F\x98\x80", u"ä天\U0001F600", false},
    {"Limits", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     u"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", false},
    {"ReplacementCharacterWritten", "\xEF\xBF\xBD", u"\uFFFD", false},
    {"StrayContinuation",
     "a\x80\xBF"
     "b",
     u"a\uFFFD\uFFFDb", true},
    {"OverlongTwoBytes", "\xC0\xAF\xC1\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", true},
    {"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", true},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", true},
    {"EncodedSurrogate", "\xED\xA0\x80\xED\x9F\xBF", u"\uFFFD\uFFFD\uFFFD\uD7FF", true},
    {"AboveUnicode", "\xF4\x90\x80\x80\xF5\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", true},
    {"TruncatedSequences",
     "\xE5\xA4"
     "a\xF0\x9F\x98"
     "b\xC3",
     u"\uFFFDa\uFFFDb\uFFFD", true},
    {"TruncatedThenLead", "\xE5\xE5\xA4\xA9", u"\uFFFD天", true},
    {"EndsAtZeroByte", "a\xE5\xA4\0b"s, u"a\uFFFD", true},
    {"InvalidAfterTheZeroByte", "a\0\xFF"s, u"a", false},
    {"LeadingZeroByte", "\0a"s, u"", false},
};

class LenientDecodeTest : public testing::TestWithParam<LenientCase>
{
};

TEST_P(LenientDecodeTest, GivesTheText)
{
    const LenientCase& row = GetParam();
    EXPECT_EQ(Utf8(DecodeUtf8Lenient(row.bytes)), Utf8(row.text));
    // The buffer overload needs up to one unit per byte: the six bytes of AboveUnicode give six
    // U+FFFD. Well-formed sequences need no more than that, as four bytes make two units.
    std::u16string out(row.bytes.size(), u'\0');
    const DecodedPiece decoded = DecodeUtf8Lenient(row.bytes, out.data());
    EXPECT_EQ(decoded.invalid, row.invalid);
    EXPECT_EQ(decoded.lineFeeds, size_t(std::count(row.text.begin(), row.text.end(), u'\n')));
}

INSTANTIATE_TEST_SUITE_P(Utf8, LenientDecodeTest, testing::ValuesIn(kLenientCases), RowName());

// Decoding in two pieces, the unconsumed end of the first put before the second, gives what
// decoding the whole gives, wherever the cut falls.
TEST(Utf8, LenientDecodeInPiecesMatchesTheWhole)
{
    // Holds valid sequences of one to four bytes, cut ones and an encoded surrogate, so the cuts
    // fall inside both good and bad sequences. The literal is split before b because the hex
    // escape would otherwise take b as a further digit.
    const std::string bytes = "a天\xF0\x9F\x98\x80\xE5\xA4\xC3\xA4\n\xED\xA0\x80\xF0\x9F\x98"
                              "b\xC3";
    const std::u16string whole = DecodeUtf8Lenient(bytes);
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        std::u16string out(bytes.size(), u'\0');
        // With true, an unfinished sequence at the cut is left unconsumed instead of being
        // replaced. The second call has no such flag and replaces what is still unfinished at its
        // end.
        const DecodedPiece first = DecodeUtf8Lenient(bytes.substr(0, cut), out.data(), true);
        // A sequence has at most four bytes, so no more than three can be waiting for the rest.
        // Should consumed exceed cut, the unsigned difference wraps to a huge value and fails here
        // too.
        ASSERT_LE(cut - first.consumed, 3u);
        const DecodedPiece second =
            DecodeUtf8Lenient(bytes.substr(first.consumed), out.data() + first.units);
        out.resize(first.units + second.units);
        EXPECT_EQ(Utf8(out), Utf8(whole)) << "cut at " << cut;
        EXPECT_EQ(first.lineFeeds + second.lineFeeds, 1u);
        // The encoded surrogate ED A0 80 is invalid wherever the cut falls, but which of the two
        // calls reports it depends on the cut.
        EXPECT_TRUE(first.invalid || second.invalid);
    }
}

// A plain decoder written from the table of well-formed sequences, one byte at a time.
std::u16string ReferenceDecode(std::string_view bytes, size_t& lineFeeds, bool& invalid)
{
    std::u16string out;
    lineFeeds = 0;
    invalid = false;
    size_t i = 0;
    // Reads zero past the end. Zero lies outside the range of a continuation byte, so a sequence
    // cut by the end fails in the same way as one cut by a zero byte, with no length check of its
    // own.
    auto at = [&](size_t k) { return k < bytes.size() ? unsigned(uint8_t(bytes[k])) : 0u; };
    while (i < bytes.size() && at(i) != 0) {
        const unsigned b = at(i);
        if (b < 0x80) {
            lineFeeds += b == '\n';
            out += char16_t(b);
            ++i;
            continue;
        }
        // The number of continuation bytes. It stays 0 for a byte that cannot lead a sequence: 80
        // to BF, C0, C1 and F5 to FF.
        unsigned n = 0;
        // The range allowed for the next byte. Four leads narrow it for the first continuation
        // byte: E0 and F0 raise the low end to shut out overlong forms, ED lowers the high end to
        // shut out surrogates, and F4 lowers it to stay within U+10FFFF.
        unsigned lo = 0x80;
        unsigned hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF)
            n = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            n = 2, lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
        else if (b >= 0xF0 && b <= 0xF4)
            n = 3, lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
        // Keeps the lead's payload bits: five for n = 1, four for n = 2, three for n = 3. For n =
        // 0 the value is not used.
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
            // The narrowed range holds for the first continuation byte only; the later ones may be
            // anything from 80 to BF.
            lo = 0x80;
            hi = 0xBF;
        }
        if (!ok) {
            invalid = true;
            out += u'\uFFFD';
            // At a failure k is the offset of the byte that did not fit, so the lead and the good
            // bytes after it share one U+FFFD and the misfit is read afresh. E5 A4 a moves on by 2
            // and then gives a; E0 80 AF moves on by 1, and 80 and AF then each give their own
            // U+FFFD.
            i += n == 0 ? 1 : k;
        } else if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D; the low ten bits,
            // 0x200, give DE00. The low half needs no subtraction, since 0x10000 has no bits
            // there.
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
TEST(Utf8, LenientDecodeMatchesTheReferenceOnRandomText)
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
    // The fixed seed makes the same texts on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const size_t count = random() % 200;
        for (size_t i = 0; i < count; ++i) {
            const size_t pick = random() % 100;
            // The first 12 pieces are well-formed, so their order in the list matters. Picks below
            // 60 choose among those, the rest among all 22, which leaves 14 picks in 100 for an
            // ill-formed piece.
            bytes += pieces[pick < 60 ? pick % 12 : pick % pieces.size()];
        }
        // Puts a zero byte between two copies of the text. Decoding has to stop there, so the
        // second copy must add neither units, line feeds nor faults.
        if (round % 10 == 0)
            bytes += '\0' + bytes;
        std::u16string out(bytes.size(), u'\0');
        const DecodedPiece decoded = DecodeUtf8Lenient(bytes, out.data());
        out.resize(decoded.units);
        size_t lineFeeds = 0;
        bool invalid = false;
        const std::u16string expected = ReferenceDecode(bytes, lineFeeds, invalid);
        ASSERT_EQ(Utf8(out), Utf8(expected)) << "round " << round;
        ASSERT_EQ(decoded.lineFeeds, lineFeeds) << "round " << round;
        ASSERT_EQ(decoded.invalid, invalid) << "round " << round;
    }
}

// Word-list text is decoded in blocks of 16 bytes while it is ASCII and three-byte characters:
// each fault, and each other kind of character, at every byte of such text (so at every place
// within a block and across the end of one, cutting characters too), decodes as the reference
// does, whole and in two pieces.
TEST(Utf8, LenientDecodeMatchesTheReferenceAtEveryPlaceOfABlock)
{
    std::string text;
    while (text.size() < 64)
        text += "天 하늘 천\n地 땅 지\nabc ";
    const std::string others[] = {
        "\x80",         "\xE5",         "\xE5\xA4",         "\xC0\xAF",
        "\xE0\x9F\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF",     "\xED\xA0\x80",
        "\xEF\xBF\xBF", "\xC3\xA4",     "\xF0\x9F\x98\x80", "\xFF",
        "\0"s,          "\n\n",
    };
    for (const std::string& other : others) {
        for (size_t at = 0; at <= 48; ++at) {
            const std::string bytes = text.substr(0, at) + other + text.substr(at);
            size_t lineFeeds = 0;
            bool invalid = false;
            const std::u16string expected = ReferenceDecode(bytes, lineFeeds, invalid);
            std::u16string out(bytes.size(), u'\0');
            const DecodedPiece whole = DecodeUtf8Lenient(bytes, out.data());
            out.resize(whole.units);
            const std::string where = testing::PrintToString(other) + " at " + std::to_string(at);
            ASSERT_EQ(Utf8(out), Utf8(expected)) << where;
            ASSERT_EQ(whole.lineFeeds, lineFeeds) << where;
            ASSERT_EQ(whole.invalid, invalid) << where;
            // Cut after the block that holds the insertion, or where the text ends at a zero.
            const size_t cut = std::min(bytes.size(), at + 20);
            std::u16string pieces(bytes.size(), u'\0');
            const DecodedPiece first = DecodeUtf8Lenient(bytes.substr(0, cut), pieces.data(), true);
            const DecodedPiece second =
                first.ended
                    ? DecodedPiece{0, 0, 0, true, false}
                    : DecodeUtf8Lenient(bytes.substr(first.consumed), pieces.data() + first.units);
            pieces.resize(first.units + second.units);
            ASSERT_EQ(Utf8(pieces), Utf8(expected)) << where << ", cut at " << cut;
            ASSERT_EQ(first.lineFeeds + second.lineFeeds, lineFeeds) << where;
        }
    }
}

// Well-formed UTF-8 and its UTF-16, which the strict decoder and the encoder turn into each
// other.
const Utf8Case kStrictCases[] = {
    {"Empty", "", u""},
    {"Ascii", "a\nb", u"a\nb"},
    {"ZeroBytesKept", "a\0b"s, u"a\0b"s},
    {"Limits", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     u"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
    {"Hangul", "\xEB\xA7\x91\xEC\x9D\x80", u"맑은"},
};

class StrictTest : public testing::TestWithParam<Utf8Case>
{
};

TEST_P(StrictTest, DecodesAndEncodesBothWays)
{
    const Utf8Case& row = GetParam();
    const std::optional<std::u16string> text = DecodeUtf8Strict(row.bytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(Utf8(*text), Utf8(row.text));
    // Encoding must give back the very same bytes, which also shows that zero bytes pass in both
    // directions.
    EXPECT_EQ(EncodeUtf8(row.text), std::optional(row.bytes));
}

INSTANTIATE_TEST_SUITE_P(Utf8, StrictTest, testing::ValuesIn(kStrictCases), RowName());

// Anything but well-formed UTF-8 throughout fails, wherever it stands.
TEST(Utf8, StrictDecodeRefusesEveryIllFormedSequence)
{
    const std::string illFormed[] = {
        "\x80",             // a stray continuation byte
        "\xC0\xAF",         // overlong, two bytes
        "\xC1\xBF",         // overlong, two bytes
        "\xE0\x9F\xBF",     // overlong, three bytes
        "\xF0\x8F\xBF\xBF", // overlong, four bytes
        "\xED\xA0\x80",     // an encoded surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF5\x80\x80\x80", // a lead byte above F4
        "\xFF",
        "\xE5\xA4",         // cut at the end
        "\xE5\xE5\xA4\xA9", // cut by the next lead byte
        "\xC3 ",            // cut by ASCII
    };
    for (const std::string& bytes : illFormed) {
        EXPECT_EQ(DecodeUtf8Strict(bytes), std::nullopt) << testing::PrintToString(bytes);
        // Puts the fault between valid ASCII, so that neither a good start nor a good end hides
        // it. A sequence that was cut by the end of the input is now cut by a space.
        EXPECT_EQ(DecodeUtf8Strict("ok " + bytes + " ok"), std::nullopt)
            << testing::PrintToString(bytes);
    }
}

TEST(Utf8, EncodeRefusesLoneSurrogates)
{
    // Written with hex escapes because C++ does not accept a surrogate as a universal character
    // name. The last two rows put a valid pair next to a lone surrogate: one good pair must not
    // save the text.
    const std::u16string lone[] = {u"\xD800",
                                   u"a\xDBFF",
                                   u"\xDC00!",
                                   u"\xDFFF\xD800",
                                   u"\xD800\xD800\xDC00",
                                   u"\xD800\xDC00\xDC00"};
    for (const std::u16string& text : lone)
        EXPECT_EQ(EncodeUtf8(text), std::nullopt) << Utf8(text);
}

// The UTF-8 that EncodeUtf8Lenient writes of `text` into room of the most it may take between
// two marks, or a note that it wrote outside.
std::string EncodedLeniently(std::u16string_view text)
{
    std::string room = "x" + std::string(MaxUtf8Bytes(text.size()), '#') + "x";
    char* const end = EncodeUtf8Lenient(text, room.data() + 1);
    const auto written = size_t(end - room.data() - 1);
    if (written > MaxUtf8Bytes(text.size()) || room.front() != 'x' || room.back() != 'x')
        return "(wrote outside its room)";
    return room.substr(1, written);
}

// The tool's encoder: well-formed text as EncodeUtf8 gives it; each lone surrogate as "?",
// where QString::toUtf8 puts one.
TEST(Utf8, EncodeLenientWritesLoneSurrogatesAsQuestionMarks)
{
    for (const Utf8Case& row : kStrictCases)
        EXPECT_EQ(EncodedLeniently(row.text), row.bytes) << row.name;
    const std::pair<std::u16string, std::string> lone[] = {
        {u"\xD800", "?"},
        {u"a\xDBFF", "a?"},
        {u"\xDC00!", "?!"},
        {u"\xDFFF\xD800", "??"},
        {u"\xD800\xD800\xDC00", "?\xF0\x90\x80\x80"},
        {u"\xD800\xDC00\xDC00", "\xF0\x90\x80\x80?"},
    };
    for (const auto& [text, utf8] : lone)
        EXPECT_EQ(EncodedLeniently(text), utf8) << Utf8(text);
}

// The longest code point of each length of sequence, after what is there.
TEST(Utf8, AppendsACodePoint)
{
    std::string bytes = "x";
    // U+20000 comes last as a four-byte case whose lower twelve bits are zero: they must still be
    // written, as two 80 bytes.
    for (const char32_t c : {U'\x7F', U'\x7FF', U'\uFFFF', U'\U0010FFFF', U'\U00020000'})
        AppendUtf8(bytes, c);
    EXPECT_EQ(bytes, "x\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF\xF0\xA0\x80\x80");
}

} // namespace
