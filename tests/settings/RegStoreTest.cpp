// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/RegStore.h"

#include "support/TestOutput.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace saegimteul;

namespace {

// The key that the lookups and settings aim at. kHead and the expected texts below spell the same
// path out by hand, so a change here has to be made there too.
constexpr std::string_view kKey = "HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul";
// The signature, a blank line and the opened key. It ends inside the key's section, so a line
// appended to it belongs to kKey. It is also, byte for byte, what the first value set in an empty
// store must put before itself.
constexpr std::string_view kHead = "Windows Registry Editor Version 5.00\n\n"
                                   "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n";

// The data is given as the store holds it, low byte first: the number 0xa0b1 of a dword is b1 a0
// 00 00, and each UTF-16 unit of a string takes two bytes.
RegValue Bytes(uint32_t type, std::vector<uint8_t> data)
{
    return RegValue{type, std::move(data)};
}

// What one value of a parsed text reads as.
struct FindCase
{
    const char* name;
    // A std::string, since a row may hold a NUL. Such a row must give its length, or the literal
    // would end at the NUL. In NulInString the length 9 keeps the NUL and stops after the closing
    // quote, so that row also covers a last line without a line end.
    std::string text;
    // Empty for the unnamed value, which the text writes as @. Its case may differ from the
    // text's: toPrint finds "TOPRINT".
    std::u16string valueName;
    // nullopt stands for no value at all: a malformed line, a deletion, or a value under another
    // key. A value without data is something else, so EmptyString and EmptyBinary expect a type
    // with no bytes.
    std::optional<RegValue> expected;
};

// Shown as its name in test listings.
void PrintTo(const FindCase& row, std::ostream* out)
{
    *out << row.name;
}

class FindTest : public testing::TestWithParam<FindCase>
{
};

TEST_P(FindTest, ReadsTheValue)
{
    const FindCase& row = GetParam();
    // Find yields an optional, so one comparison covers presence, type and data. Parse reports no
    // error for a malformed line; the line just defines nothing.
    EXPECT_EQ(CRegStore::Parse(row.text).Find(kKey, row.valueName), row.expected);
}

// A std::string because the rows join literals to it with +, which a string_view such as kHead
// does not offer.
const std::string kHeadText(kHead);

// Limits go by the digits written, not by the number: dword:000000001 has nine digits and is
// refused though it is 1, while dword:FF is padded to ff 00 00 00. The string 궁서 is U+AD81 U+C11C,
// hence 81 ad 1c c1, with no terminator added. In InvalidUtf8String the byte C3 needs a
// continuation byte and 28 is none; C0 AF is an overlong slash. In LastDefinitionCounts the 2
// belongs to [X] and dword:zz defines nothing, so the 3 before it still counts.
INSTANTIATE_TEST_SUITE_P(
    Lines, FindTest,
    testing::Values(
        FindCase{"Dword", kHeadText + "\"a\"=dword:0000a0b1\n", u"a",
                 Bytes(kRegDword, {0xb1, 0xa0, 0, 0})},
        FindCase{"DwordShortAndUpperCase", kHeadText + "\"a\"=DWORD:FF\n", u"a",
                 Bytes(kRegDword, {0xff, 0, 0, 0})},
        FindCase{"DwordOfNineDigits", kHeadText + "\"a\"=dword:000000001\n", u"a", std::nullopt},
        FindCase{"DwordNotHex", kHeadText + "\"a\"=dword:xyz\n", u"a", std::nullopt},
        FindCase{"StringAsUtf16Le", kHeadText + "\"a\"=\"궁서\"\n", u"a",
                 Bytes(kRegSz, {0x81, 0xad, 0x1c, 0xc1})},
        FindCase{"StringEscapes",
                 kHeadText + R"("a"="\\\"")"
                             "\n",
                 u"a", Bytes(kRegSz, {'\\', 0, '"', 0})},
        FindCase{"EmptyString", kHeadText + "\"a\"=\"\"\n", u"a", Bytes(kRegSz, {})},
        FindCase{"UnknownEscape",
                 kHeadText + R"("a"="\n")"
                             "\n",
                 u"a", std::nullopt},
        FindCase{"UnterminatedString", kHeadText + "\"a\"=\"abc\n", u"a", std::nullopt},
        FindCase{"InvalidUtf8String", kHeadText + "\"a\"=\"\xC3\x28\"\n", u"a", std::nullopt},
        FindCase{"OverlongUtf8", kHeadText + "\"a\"=\"\xC0\xAF\"\n", u"a", std::nullopt},
        FindCase{"NulInString", kHeadText + std::string("\"a\"=\"x\0y\"\n", 9), u"a",
                 Bytes(kRegSz, {'x', 0, 0, 0, 'y', 0})},
        FindCase{"Binary", kHeadText + "\"a\"=hex:02\n", u"a", Bytes(kRegBinary, {2})},
        FindCase{"EmptyBinary", kHeadText + "\"a\"=hex:\n", u"a", Bytes(kRegBinary, {})},
        FindCase{"TypedHex", kHeadText + "\"a\"=hex(b):01,02,03,04,05,06,07,08\n", u"a",
                 Bytes(kRegQword, {1, 2, 3, 4, 5, 6, 7, 8})},
        FindCase{"AnyTypeNumber", kHeadText + "\"a\"=hex(ffffffff):ab\n", u"a",
                 Bytes(0xffffffff, {0xab})},
        FindCase{"Continuation",
                 kHeadText + "\"a\"=hex(7):41,00,\\\n  42,00,\\\r\n\t00,00\n\"b\"=dword:1\n", u"a",
                 Bytes(kRegMultiSz, {0x41, 0, 0x42, 0, 0, 0})},
        FindCase{"ContinuationRightAfterType", kHeadText + "\"a\"=hex:\\\n  01\n", u"a",
                 Bytes(kRegBinary, {1})},
        FindCase{"TrailingComma", kHeadText + "\"a\"=hex:01,\n", u"a", std::nullopt},
        FindCase{"ContinuationCutByEnd", kHeadText + "\"a\"=hex:01,\\\n", u"a", std::nullopt},
        FindCase{"ThreeDigitByte", kHeadText + "\"a\"=hex:012\n", u"a", std::nullopt},
        FindCase{"ValueDeletion", kHeadText + "\"a\"=-\n", u"a", std::nullopt},
        FindCase{"BlanksAroundTheEqualsSign", kHeadText + "  \"a\" = dword:7 \t\r\n", u"a",
                 Bytes(kRegDword, {7, 0, 0, 0})},
        FindCase{"UnnamedValue", kHeadText + "@=\"x\"\n", u"", Bytes(kRegSz, {'x', 0})},
        FindCase{"NameWithoutCaseForAsciiOnly", kHeadText + "\"TOPRINT\"=dword:1\n", u"toPrint",
                 Bytes(kRegDword, {1, 0, 0, 0})},
        FindCase{"KeyWithoutCase", "[hkey_current_user\\software\\saegimteul]\n\"a\"=dword:1\n",
                 u"a", Bytes(kRegDword, {1, 0, 0, 0})},
        FindCase{"OtherKey", "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n\"a\"=dword:1\n", u"a",
                 std::nullopt},
        FindCase{"SubKey",
                 kHeadText + "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\Sub]\n"
                             "\"a\"=dword:1\n",
                 u"a", std::nullopt},
        FindCase{"BeforeAnyKey", "\"a\"=dword:1\n", u"a", std::nullopt},
        FindCase{"LastDefinitionCounts",
                 kHeadText + "\"a\"=dword:1\n[X]\n\"a\"=dword:2\n[" + std::string(kKey) +
                     "]\n\"a\"=dword:3\n\"a\"=dword:zz\n",
                 u"a", Bytes(kRegDword, {3, 0, 0, 0})},
        // A broken continuation takes no line after it: the key below stays a key.
        FindCase{"BrokenContinuationKeepsTheNextKey",
                 kHeadText + "\"x\"=hex:01,\\\n[X]\n\"a\"=dword:1\n", u"a", std::nullopt},
        FindCase{"ByteOrderMark", "\xEF\xBB\xBF" + kHeadText + "\"a\"=dword:1", u"a",
                 Bytes(kRegDword, {1, 0, 0, 0})},
        // A lone CR ends a line as LF and CR LF do, in a continuation too.
        FindCase{"LoneCarriageReturns",
                 "Windows Registry Editor Version 5.00\r\r[" + std::string(kKey) +
                     "]\r\"a\"=hex:01,\\\r  02\r",
                 u"a", Bytes(kRegBinary, {1, 2})},
        FindCase{"CarriageReturnEndsAString", kHeadText + "\"a\"=\"x\ry\"\n", u"a", std::nullopt}),
    RowName());

// Serialize() of a parsed text gives back its bytes, whatever they are.
TEST(RegStoreTest, SerializeGivesBackAnyTextUnchanged)
{
    // Most of these are broken on purpose: bytes that are not UTF-8, half a byte order mark,
    // continuations cut by the end, mixed line ends. The text with NULs gives its length, and 17
    // stops right after the last NUL, leaving out the literal's final line feed.
    const std::vector<std::string> texts = {
        "",
        "\n",
        "\r\n\r\n",
        std::string(kHead) + "\"a\"=hex:01,\\\n  02\r\n\"b\"=\"x\"",
        "\xEF\xBB\xBF[k]\n\"a\"=\xFF\xFE\n",
        std::string("\0\0[\0]\n\"\0\"=dword:\0\n", 17),
        "\"a\"=hex:\\",
        "\"a\"=hex:01,\\\n\\\n\\",
        "\r\r\r[\r]\r\n",
        "\xEF\xBB",
    };
    // Reading alone must not normalise anything, neither adding a signature nor completing a last
    // line. Otherwise a store would change parts of a text that nobody set.
    for (const std::string& text : texts)
        EXPECT_EQ(CRegStore::Parse(text).Serialize(), text);
}

// The text after setting values, line by line.
struct SetCase
{
    const char* name;
    // May lack the signature, the key or a final line end. Setting a value then supplies what is
    // missing: the signature goes to the front, but behind a byte order mark, and a new key goes
    // to the end after a blank line.
    std::string before;
    // A list of pairs and not a map, because the order counts: values new to the key are written
    // in the order in which they are set.
    std::vector<std::pair<std::u16string, RegValue>> values;
    // Compared byte for byte, line ends included. Lines the setting does not concern, such as
    // comments, other keys and malformed values, must stand here just as in the text before.
    std::string after;
};

// Shown as its name in test listings.
void PrintTo(const SetCase& row, std::ostream* out)
{
    *out << row.name;
}

class SetTest : public testing::TestWithParam<SetCase>
{
};

TEST_P(SetTest, WritesTheText)
{
    const SetCase& row = GetParam();
    CRegStore store = CRegStore::Parse(row.before);
    for (const auto& [name, value] : row.values)
        EXPECT_TRUE(store.Set(kKey, name, value));
    // Looked at only after all the values are set, so a later setting that damaged an earlier line
    // shows up here.
    EXPECT_EQ(store.Serialize(), row.after);
    // Reads the expected text itself, which guards the table: a row whose text matches the output
    // but does not mean the values set still fails.
    for (const auto& [name, value] : row.values)
        EXPECT_EQ(CRegStore::Parse(row.after).Find(kKey, name), value) << row.name;
}

// Setting the same values again, in the store or in the text read back, changes nothing.
TEST_P(SetTest, SettingAgainChangesNothing)
{
    const SetCase& row = GetParam();
    CRegStore store = CRegStore::Parse(row.before);
    // The results are not checked here, as WritesTheText already does so for the same rows.
    for (const auto& [name, value] : row.values)
        store.Set(kKey, name, value);
    // Taken before the second round, so two kinds of store go through it: one that carries its
    // state over from the first settings, and one that knows only the text.
    CRegStore reread = CRegStore::Parse(store.Serialize());
    for (const auto& [name, value] : row.values) {
        // Setting a value that is already there counts as success, not as a refusal.
        EXPECT_TRUE(store.Set(kKey, name, value));
        EXPECT_TRUE(reread.Set(kKey, name, value));
    }
    // A line added in the first round must be found and replaced in the second. If a store lost
    // track of it, the line would stand here twice.
    EXPECT_EQ(store.Serialize(), row.after);
    EXPECT_EQ(reread.Serialize(), row.after);
}

// Written as dword:00000001, always with eight digits, however short the number was in the text
// replaced.
const RegValue kOne = Bytes(kRegDword, {1, 0, 0, 0});
const RegValue kTwo = Bytes(kRegDword, {2, 0, 0, 0});

// Quotes hold only whole UTF-16 without line breaks. The bytes 00 d8 are a lone surrogate, 0a 00
// is a line feed and a single 78 is half a unit, so these become hex(1). A dword of two bytes
// becomes hex(4) in the same way. In LongHexWrapped the first line has 8 characters before the
// data, 23 bytes of 3 characters each and the backslash, 78 in all; the other 7 bytes follow after
// two blanks.
INSTANTIATE_TEST_SUITE_P(
    Texts, SetTest,
    testing::Values(
        SetCase{"EmptyStore",
                "",
                {{u"a", kOne}, {u"b", kTwo}},
                std::string(kHead) + "\"a\"=dword:00000001\n\"b\"=dword:00000002\n"},
        SetCase{"ReplacedInPlaceKeepingItsSpelling",
                std::string(kHead) + "; note\n\"A\"=hex:01,\\\n  02\n\"b\"=dword:5\n\n[X]\n",
                {{u"a", kTwo}},
                std::string(kHead) + "; note\n\"A\"=dword:00000002\n\"b\"=dword:5\n\n[X]\n"},
        SetCase{"EveryDefinitionReplaced",
                std::string(kHead) + "\"a\"=dword:5\n[X]\n\"a\"=dword:5\n[" + std::string(kKey) +
                    "]\n\"a\"=dword:6",
                {{u"a", kOne}},
                std::string(kHead) + "\"a\"=dword:00000001\n[X]\n\"a\"=dword:5\n[" +
                    std::string(kKey) + "]\n\"a\"=dword:00000001"},
        SetCase{"AddedAfterTheKeysLastLine",
                std::string(kHead) + "\"b\"=dword:5\n\"a\"=bad\n\n; next\n[X]\n\"a\"=dword:5\n",
                {{u"a", kOne}},
                std::string(kHead) +
                    "\"b\"=dword:5\n\"a\"=bad\n\"a\"=dword:00000001\n\n; next\n[X]\n"
                    "\"a\"=dword:5\n"},
        SetCase{"KeyAddedAtTheEnd",
                "Windows Registry Editor Version 5.00\r\n\r\n[X]\r\n\"a\"=-",
                {{u"a", kOne}},
                "Windows Registry Editor Version 5.00\r\n\r\n[X]\r\n\"a\"=-\r\n\r\n"
                "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\r\n\"a\"=dword:00000001\r\n"},
        // A value continued with "\" on the text's last line would run on into a line added
        // after it; an empty line closes it, with or without a line end after the "\".
        SetCase{"ContinuationAtTheEndClosed",
                std::string(kHead) + "\"v\"=hex:01\\\r\n",
                {{u"a", kOne}},
                std::string(kHead) + "\"v\"=hex:01\\\r\n\n\"a\"=dword:00000001\n"},
        // A line that defines nothing and ends in "\\" stays one: no empty line after it.
        SetCase{"BrokenContinuationLeftOpen",
                std::string(kHead) + "\"v\"=hex(b):\\\n[]\n",
                {{u"a", kOne}},
                std::string(kHead) + "\"v\"=hex(b):\\\n\"a\"=dword:00000001\n[]\n"},
        SetCase{"ContinuationCutByTheEndClosed",
                std::string(kHead) + "\"v\"=hex:01\\",
                {{u"a", kOne}},
                std::string(kHead) + "\"v\"=hex:01\\\n\n\"a\"=dword:00000001\n"},
        // Lines added end as the first line does, with a lone CR too; the signature that
        // follows blank lines is not the store's first line.
        SetCase{"LoneCarriageReturnsKept",
                "\r\rWindows Registry Editor Version 5.00\r\r",
                {{u"a", kOne}},
                "Windows Registry Editor Version 5.00\r\r\rWindows Registry Editor Version 5.00\r\r"
                "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\r\"a\"=dword:00000001\r"},
        SetCase{"ReplacedAndAddedWithLoneCarriageReturns",
                "Windows Registry Editor Version 5.00\r\r[" + std::string(kKey) +
                    "]\r\"a\"=dword:5\r\r[X]\r",
                {{u"a", kOne}, {u"b", kTwo}},
                "Windows Registry Editor Version 5.00\r\r[" + std::string(kKey) +
                    "]\r\"a\"=dword:00000001\r\"b\"=dword:00000002\r\r[X]\r"},
        // An LF right after a lone CR would join it into one CR LF: a line lost, here the
        // empty one that closes a continued value, which then runs on into the new line.
        SetCase{"LoneCarriageReturnBeforeAnAddedEmptyLine",
                std::string(kHead) + "\"v\"=hex:01\\\r",
                {{u"a", kOne}},
                std::string(kHead) + "\"v\"=hex:01\\\r\r\n\"a\"=dword:00000001\n"},
        SetCase{"LoneCarriageReturnBeforeAnAddedKey",
                "Windows Registry Editor Version 5.00\n\n[X]\n\"b\"=dword:1\r",
                {{u"a", kOne}},
                "Windows Registry Editor Version 5.00\n\n[X]\n\"b\"=dword:1\r\r\n"
                "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n\"a\"=dword:00000001\n"},
        SetCase{"AddedLoneCarriageReturnBeforeAnEmptyLine",
                "Windows Registry Editor Version 5.00\r\r[" + std::string(kKey) +
                    "]\r\"a\"=dword:5\n\n[X]\r",
                {{u"b", kTwo}},
                "Windows Registry Editor Version 5.00\r\r[" + std::string(kKey) +
                    "]\r\"a\"=dword:5\n\"b\"=dword:00000002\r\n\n[X]\r"},
        SetCase{"SignatureAddedAfterTheByteOrderMark",
                "\xEF\xBB\xBF; mine\n",
                {{u"a", kOne}},
                "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n\n; mine\n\n"
                "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n\"a\"=dword:00000001\n"},
        SetCase{"StringsQuotedAndEscaped",
                "",
                {{u"a", Bytes(kRegSz, {0x81, 0xad, '\\', 0, '"', 0})}, {u"q\"", Bytes(kRegSz, {})}},
                std::string(kHead) + "\"a\"=\"궁\\\\\\\"\"\n\"q\\\"\"=\"\"\n"},
        SetCase{"StringsThatQuotesCannotHoldAsHex",
                "",
                {{u"a", Bytes(kRegSz, {0x00, 0xd8})},
                 {u"b", Bytes(kRegSz, {'x', 0, '\n', 0})},
                 {u"c", Bytes(kRegSz, {'x'})},
                 {u"d", Bytes(kRegDword, {1, 2})},
                 {u"e", Bytes(kRegQword, {})}},
                std::string(kHead) +
                    "\"a\"=hex(1):00,d8\n\"b\"=hex(1):78,00,0a,00\n\"c\"=hex(1):78\n"
                    "\"d\"=hex(4):01,02\n\"e\"=hex(b):\n"},
        SetCase{"LongHexWrapped",
                "",
                {{u"a", Bytes(kRegBinary, std::vector<uint8_t>(30, 0xab))}},
                std::string(kHead) +
                    "\"a\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,"
                    "ab,\\\n  ab,ab,ab,ab,ab,ab,ab\n"}),
    RowName());

TEST(RegStoreTest, RoundTripsEveryValue)
{
    std::vector<uint8_t> large(1000);
    // Wraps at 256: i = 37 gives 259, stored as 3. As 7 is odd, all 256 byte values occur before
    // the pattern repeats.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7);
    // Chosen to need different spellings: no data, a string with a lone surrogate, a NUL and a
    // quote, a string whose terminator is part of its data, hex over many lines, the largest
    // dword, and a type number without a name here.
    const std::vector<RegValue> values = {
        Bytes(kRegNone, {}),
        Bytes(kRegSz, {'a', 0, 0x00, 0xdc, 0, 0, '"', 0}),
        Bytes(kRegExpandSz, {'%', 0, 'X', 0, '%', 0, 0, 0}),
        Bytes(kRegBinary, large),
        Bytes(kRegDword, {0xff, 0xff, 0xff, 0xff}),
        Bytes(0x12345678, {1}),
    };
    // Longer by itself than the 78 characters of the wrapped line in LongHexWrapped, so the hex
    // data starts beyond the point where a line would normally be broken.
    const std::u16string longName(100, u'n');
    // One store serves all values under one name, so each setting also has to remove the former
    // value completely, including the many lines of the large one.
    CRegStore store = CRegStore::Parse("");
    for (const RegValue& value : values) {
        // An ASSERT, since the checks below would only compare the previous value if this one was
        // refused.
        ASSERT_TRUE(store.Set(kKey, longName, value));
        const CRegStore reread = CRegStore::Parse(store.Serialize());
        EXPECT_EQ(reread.Find(kKey, longName), value);
        // Text the store wrote itself must also survive a reading unchanged.
        EXPECT_EQ(reread.Serialize(), store.Serialize());
    }
}

TEST(RegStoreTest, RefusesNamesTheTextCannotHold)
{
    // Without a signature and without kKey, so a setting that starts to write before it refuses
    // would leave a trace in the text.
    CRegStore store = CRegStore::Parse("[k]\n");
    // A line break would cut the line in two. String data with one can fall back on hex, but a
    // name has no such form, so the setting is refused.
    EXPECT_FALSE(store.Set(kKey, u"a\nb", kOne));
    EXPECT_FALSE(store.Set(kKey, u"a\rb", kOne));
    // A lone surrogate has no UTF-8 form, so it could not be read back as the same name.
    EXPECT_FALSE(store.Set(kKey, std::u16string(1, char16_t{0xd800}), kOne));
    // Key names stand on one line between brackets and are bound by the same rule.
    EXPECT_FALSE(store.Set("HKEY_CURRENT_USER\\A\nB", u"a", kOne));
    EXPECT_FALSE(store.Set("HKEY_CURRENT_USER\\A\rB", u"a", kOne));
    // A refusal leaves the text as it was: no signature, no key and no blank line added.
    EXPECT_EQ(store.Serialize(), "[k]\n");
}

} // namespace
