// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/IniFile.h"

#include "support/IniFiles.h"
#include "support/TestOutput.h"
#include "toolkit/AsciiCase.h"
#include "toolkit/Utf8.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace saegimteul;

using namespace std::string_literals;

namespace {

struct ParseCase
{
    const char* name;
    std::string bytes;
    std::string dump; // as Dump() writes it
};

const ParseCase kParseCases[] = {
    {"EmptyFile", "", ""},
    {"OneByte", "[", ""},
    {"Utf16MarkOnly", "\xFF\xFE", ""},
    {"Utf8MarkOnly", "\xEF\xBB\xBF", ""},
    {"Utf8MarkDropped", "\xEF\xBB\xBF[data]\n漢 한", "[data]\n漢 한\n"},
    {"LineFeeds", "[data]\n漢 한\n", "[data]\n漢 한\n"},
    {"CrLf", "[data]\r\n漢 한\r\n", "[data]\n漢 한\n"},
    {"CrAloneIsNoLineEnd", "[data]\r漢 한", ""},
    {"CrVanishesInsideALine", "[data]\na\rb\r\n", "[data]\nab\n"},
    {"LastLineWithoutLineFeed", "[data]\na\nb", "[data]\na\nb\n"},
    {"HeaderTrimmedAndCaseKept", "  [ Data ]  \nx", "[Data]\nx\n"},
    {"HeaderKinds", "[a=b]\n1\n;a=b\n[a] ; note\n[a]=b\n[[x]]\n2",
     "[a=b]\n1\n[a]\n[a]=b|\n[[x]]\n2\n"},
    {"HeaderWithCommentIsPlain", "[data] ; dropped\n[data]\n[data] ; words\nx",
     "[data]\n[data]\nx\n"},
    {"RepeatedHeaderContinues", "[data]\n1\n[other]\n2\n[DATA]\n3\n[Other]\n4",
     "[data]\n1\n3\n[other]\n2\n4\n"},
    {"NonAsciiLettersNotFolded", "[Ä]\n1\n[ä]\n2", "[Ä]\n1\n[ä]\n2\n"},
    {"EmptyNameStartsNone", "before\n[data]\n1\n[]\n2\n[   ]\n3\n[data]\n4", "[data]\n1\n4\n"},
    {"Comments", "[data]\n;x\n   ;x\n#x\n", "[data]\n#x\n"},
    {"KeyValueSplit", "[s]\nx = y = z\n= z\na=b;c\nk=1\nk=2\n",
     "[s]\nx=y = z|\na=b;c|\nk=1|\nk=2|\n"},
    {"Unquoting",
     "[s]\n"
     "a=\"b c\"\nb='b'\nc=\"b'\nd=\"\ne=\"\"\n\"k\"=v\nf= \" x \" \ng=''x''\n",
     "[s]\na=b c|\nb=b|\nc=\"b'|\nd=\"|\ne=|\n\"k\"=v|\nf= x |\ng='x'|\n"},
    {"PlainLineCutBeforeSemicolon", "[s]\n漢 한 ; note\n漢;\n", "[s]\n漢 한\n漢\n"},
    {"IdeographicSpace", "[s]\n\u3000\u3000\n\u3000漢 한\u3000\n", "[s]\n漢 한\n"},
    {"WhiteSpaceSet",
     "[s]\n\t\v\f \u0085\u00A0\u1680\u2000\u200A\u2028\u2029\u202F\u205F\u3000x"
     "\u2000\u200B\u180E\uFFFF\n",
     "[s]\nx\u2000\u200B\u180E\uFFFF\n"},
    {"Utf16", Utf16Le(u"[data]\r\n漢 한\r\n"), "[data]\n漢 한\n"},
    {"Utf16OddSizeDropsLastByte", Utf16Le(u"[data]\nab") + "c", "[data]\nab\n"},
    {"Utf16EndsAtNul", Utf16Le(u"[data]\na"s + u'\0' + u"\nb"), "[data]\na\n"},
    {"Utf8EndsAtZeroByte", "[data]\na\0\nb"s, "[data]\na\n"},
    {"BigEndianMarkIsKnown", "\xFE\xFF\0[\0d\0a\0t\0a\0]"s, "[data]\n"},
    {"Utf16BigEndian", Utf16Be(u"[data]\r\n漢 한\r\n"), "[data]\n漢 한\n"},
    {"Utf16BigEndianOddSizeDropsLastByte", Utf16Be(u"[data]\nab") + "c", "[data]\nab\n"},
    {"Utf16BigEndianEndsAtNul", Utf16Be(u"[data]\na"s + u'\0' + u"\nb"), "[data]\na\n"},
    {"Utf16BigEndianMarkOnly", "\xFE\xFF", ""},
    {"Utf16WithoutMark", "[\0d\0a\0t\0a\0]\0\n\0a\0"s, ""},
    // Valid CP949 as well as invalid UTF-8; an FF is no CP949 either.
    {"InvalidUtf8ValidCp949IsCp949", "[s]\n\xC0\xAF\xE4\xB8\n", "[s]\n유訝\n"},
    {"InvalidUtf8BecomesReplacement", "[s]\n\xC0\xAF\xE4\xB8\xFF\n",
     "[s]\n\uFFFD\uFFFD\uFFFD\uFFFD\n"},
    {"Cp949", "[data]\n\xF4\xB8 \xC7\xCF\xB4\xC3\r\n\xA1\xA1\xF2\xA2\xB6\xA5\xA1\xA1\n",
     "[data]\n天 하늘\n地땅\n"},
    {"Cp949EndsAtZeroByte", "[data]\n\xF4\xB8 \xC7\xCF\0\x80"s, "[data]\n天 하\n"},
    {"Cp949CutByTheEnd", "[data]\n\xF4\xB8 \xC7", "[data]\n天 \uFFFD\n"},
    {"Cp949WithUtf8MarkIsUtf8", "\xEF\xBB\xBF[s]\n\xF4\xB8 \xC7\xCF",
     "[s]\n\uFFFD\uFFFD \uFFFD\uFFFD\n"},
    // "ä" is 채 in CP949, but valid UTF-8 stays UTF-8.
    {"ValidUtf8StaysUtf8", "[s]\n\xC3\xA4\n", "[s]\nä\n"},
    // Bytes after the first zero byte are not read, so they make no text invalid UTF-8.
    {"Utf8UpToTheZeroByteStaysUtf8", "[s]\n\xC3\xA4\0\xB0\xA1"s, "[s]\nä\n"},
};

class ParseTest : public testing::TestWithParam<ParseCase>
{
};

// The file and the same bytes in memory read alike.
TEST_P(ParseTest, FileAndMemoryGiveTheDump)
{
    const ParseCase& row = GetParam();
    CIniFile fromMemory;
    EXPECT_TRUE(fromMemory.LoadFromMemory(row.bytes));
    EXPECT_EQ(Dump(fromMemory), row.dump);

    const CScratchFolder folder;
    WriteFile(folder / "list.txt", row.bytes);
    CIniFile fromFile;
    EXPECT_TRUE(fromFile.Load(folder / "list.txt"));
    EXPECT_EQ(Dump(fromFile), row.dump);
}

INSTANTIATE_TEST_SUITE_P(IniFile, ParseTest, testing::ValuesIn(kParseCases), RowName());

// Writes the entries it takes as Dump writes a section's.
class DumpingSink final : public IIniEntrySink
{
public:
    void Expect(size_t entries, const char16_t* at) override
    {
        expected = entries;
        text = at;
    }
    void Take(const IniEntry& entry) override
    {
        ++taken;
        dump += DumpEntry(entry);
        const std::u16string_view texts[] = {entry.key(), entry.value()};
        for (const std::u16string_view part : texts) {
            if (part.empty())
                continue;
            starts = starts && part.data() >= text;
            reach = std::max(reach, size_t(part.data() + part.size() - text));
        }
    }

    std::string dump;
    size_t expected = 0;
    size_t taken = 0;
    const char16_t* text = nullptr; // as Expect was told
    bool starts = true;             // every text taken starts in it
    size_t reach = 0;               // the end of the furthest one, in units from its start
};

// A streamed section hands over, in file order, exactly the entries it would have kept (its
// name in any case of A to Z), and is listed without them; the other sections keep theirs.
TEST_P(ParseTest, StreamedSectionTakesItsEntries)
{
    const ParseCase& row = GetParam();
    CIniFile kept;
    ASSERT_TRUE(kept.LoadFromMemory(row.bytes));
    for (size_t s = 0; s < kept.Sections().size(); ++s) {
        const IniSection& section = kept.Sections()[s];
        std::u16string name = section.name();
        for (char16_t& c : name)
            c = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        for (const bool fromFile : {false, true}) {
            DumpingSink sink;
            CIniFile streaming;
            streaming.StreamSection(name, &sink);
            const CScratchFolder folder;
            WriteFile(folder / "list.txt", row.bytes);
            ASSERT_TRUE(fromFile ? bool(streaming.Load(folder / "list.txt"))
                                 : streaming.LoadFromMemory(row.bytes));
            EXPECT_EQ(sink.dump, DumpEntries(section)) << Utf8(name);
            EXPECT_LE(sink.taken, sink.expected);
            ASSERT_EQ(streaming.Sections().size(), kept.Sections().size());
            for (size_t other = 0; other < kept.Sections().size(); ++other)
                EXPECT_EQ(DumpEntries(streaming.Sections()[other]),
                          other == s ? "" : DumpEntries(kept.Sections()[other]));
            // The texts lie in the text told beforehand, which is the one the reader releases.
            const size_t units = streaming.TextUnits();
            const IniText released = streaming.ReleaseText();
            EXPECT_EQ(sink.text, released.get());
            EXPECT_TRUE(sink.starts);
            EXPECT_LE(sink.reach, units);
        }
    }
}

// A list as people write them, beside the dump it must give.
TEST(IniFile, FixtureGivesItsDump)
{
    const std::filesystem::path folder = SAEGIMTEUL_WORDLIST_DATA;
    std::ifstream expected(folder / "mixed.expected", std::ios::binary);
    const std::string dump{std::istreambuf_iterator<char>(expected), {}};
    ASSERT_FALSE(dump.empty());
    CIniFile reader;
    ASSERT_TRUE(reader.Load(folder / "mixed.txt"));
    EXPECT_EQ(Dump(reader), dump);
}

// A file is read in pieces; characters, CR LF pairs and UTF-16 units that straddle two
// pieces must decode as they do from one block of memory.
TEST(IniFile, FileReadInPiecesReadsLikeMemory)
{
    const std::vector<std::string> pieces = {
        "天 하늘\n",        "a=b\n",    "\r\n", "\r",   ";c\n", "[data]\n", "[x]\n",
        "\xF0\x9F\x98\x80", "\xE5\xA4", "\xC3", "\x80", "ä",    "  ",       "k = 'v'\n"};
    std::mt19937 random(7);
    std::string body;
    while (body.size() < 3 * CIniFile::kReadBytes)
        body += pieces[random() % pieces.size()];
    const CScratchFolder folder;
    for (size_t shift = 0; shift < 4; ++shift) {
        const std::string text = "[data]\n" + std::string(shift, 'x') + body;
        for (const std::string& bytes : {text, Utf16Le(DecodeUtf8Lenient(text)) + "x"}) {
            WriteFile(folder / "list.txt", bytes);
            CIniFile fromFile;
            CIniFile fromMemory;
            ASSERT_TRUE(fromFile.Load(folder / "list.txt"));
            ASSERT_TRUE(fromMemory.LoadFromMemory(bytes));
            ASSERT_NE(fromMemory.FindSection(u"x"), nullptr);
            EXPECT_EQ(Dump(fromFile), Dump(fromMemory)) << "shift " << shift;
        }
    }
}

TEST(IniFile, FindSectionFoldsAsciiLettersOnly)
{
    CIniFile reader;
    ASSERT_TRUE(reader.LoadFromMemory("  [ Data ]  \n1\n[Äb]\n2"));
    ASSERT_NE(reader.FindSection(u"data"), nullptr);
    EXPECT_EQ(reader.FindSection(u"DATA"), reader.FindSection(u"data"));
    EXPECT_EQ(reader.FindSection(u"Data")->name(), u"Data");
    EXPECT_NE(reader.FindSection(u"ÄB"), nullptr);
    EXPECT_EQ(reader.FindSection(u"äb"), nullptr);
    EXPECT_EQ(reader.FindSection(u"dat"), nullptr);
}

// With more than ten sections the lookup goes through the index; it must answer alike.
TEST(IniFile, FindSectionAnswersAlikeWithTheIndex)
{
    const std::vector<std::u16string> names = {u"Data", u"ä",  u"Ä",  u"x y", u"[a]", u"s5",
                                               u"s6",   u"s7", u"s8", u"s9",  u"s10", u"LAST"};
    const std::vector<std::u16string> probes = {u"data", u"DATA", u"ä",   u"Ä", u"X Y", u"[A]",
                                                u"s10",  u"last", u"s11", u"",  u"dat"};
    for (const size_t count : {size_t(10), names.size()}) {
        std::u16string text;
        for (size_t i = 0; i < count; ++i)
            text += u"[" + names[i] + u"]\nentry\n";
        text += u"[data]\nagain\n"; // continues the first section, found by name
        CIniFile reader;
        ASSERT_TRUE(reader.LoadFromMemory(Utf16Le(text)));
        ASSERT_EQ(reader.Sections().size(), count);
        for (const std::u16string& probe : probes) {
            const IniSection* found = reader.FindSection(probe);
            const IniSection* expected = nullptr;
            for (size_t i = 0; i < count && !expected; ++i) {
                if (LowerAsciiLetters(names[i]) == LowerAsciiLetters(probe))
                    expected = &reader.Sections()[i];
            }
            EXPECT_EQ(found, expected) << Utf8(probe) << " among " << count;
        }
        const IniSection* data = reader.FindSection(u"data");
        ASSERT_EQ(data->entries().size(), 2u);
        EXPECT_EQ(data->entries()[1].key(), u"again");
    }
}

TEST(IniFile, LoadClearsWhatTheLastLoadLeft)
{
    CIniFile reader;
    ASSERT_TRUE(reader.LoadFromMemory("[a]\n1"));
    ASSERT_TRUE(reader.LoadFromMemory("[b]\n2"));
    EXPECT_EQ(Dump(reader), "[b]\n2\n");
    EXPECT_FALSE(reader.Load("/nonexistent/list.txt"));
    EXPECT_TRUE(reader.Sections().empty());
}

TEST(IniFile, ReleasedTextOutlivesTheReader)
{
    IniText text;
    std::u16string_view key;
    {
        CIniFile reader;
        ASSERT_TRUE(reader.LoadFromMemory("[data]\n天 하늘"));
        key = reader.FindSection(u"data")->entries()[0].key();
        text = reader.ReleaseText();
        EXPECT_TRUE(reader.Sections().empty());
    }
    EXPECT_EQ(key, u"天 하늘");
}

// Only UTF-8 and CP949 are known for text without a mark; any other code page leaves the
// reader empty, while a marked file still decodes.
TEST(IniFile, UnknownCodePageDecodesNothing)
{
    CIniFile reader;
    reader.SetCodePage(1252);
    EXPECT_TRUE(reader.LoadFromMemory("[data]\nx"));
    EXPECT_TRUE(reader.Sections().empty());
    EXPECT_TRUE(reader.LoadFromMemory("\xEF\xBB\xBF[data]\nx"));
    EXPECT_EQ(Dump(reader), "[data]\nx\n");
    EXPECT_TRUE(reader.LoadFromMemory(Utf16Le(u"[data]\nx")));
    EXPECT_EQ(Dump(reader), "[data]\nx\n");
    EXPECT_TRUE(reader.LoadFromMemory(Utf16Be(u"[data]\nx")));
    EXPECT_EQ(Dump(reader), "[data]\nx\n");
    EXPECT_EQ(reader.CodePage(), 1252u);
}

// The code page says which of UTF-8 and CP949 is tried first; text valid in neither is UTF-8
// with replacement marks either way, and a UTF-8 mark decides for UTF-8.
TEST(IniFile, CodePageChoosesTheEncodingTriedFirst)
{
    const struct
    {
        std::string bytes;
        const char* utf8First;
        const char* cp949First;
    } rows[] = {
        {"[s]\n\xC3\xA4\n", "[s]\nä\n", "[s]\n채\n"},
        {"[s]\n\xB0\xA1\n", "[s]\n가\n", "[s]\n가\n"},
        {"[s]\n\xB0\xFF\n", "[s]\n\uFFFD\uFFFD\n", "[s]\n\uFFFD\uFFFD\n"},
        {"\xEF\xBB\xBF[s]\n\xC3\xA4\n", "[s]\nä\n", "[s]\nä\n"},
    };
    for (const auto& row : rows) {
        CIniFile reader;
        EXPECT_EQ(reader.CodePage(), CIniFile::kUtf8CodePage);
        EXPECT_TRUE(reader.LoadFromMemory(row.bytes));
        EXPECT_EQ(Dump(reader), row.utf8First);
        reader.SetCodePage(CIniFile::kCp949CodePage);
        const CScratchFolder folder;
        WriteFile(folder / "list.txt", row.bytes);
        EXPECT_TRUE(reader.Load(folder / "list.txt"));
        EXPECT_EQ(Dump(reader), row.cp949First);
    }
}

// The large file of `bytes` loads, from memory and from a file alike, exactly when `loads`.
void ExpectLoadsAlike(const std::string& bytes, bool loads)
{
    CIniFile fromMemory;
    EXPECT_EQ(fromMemory.LoadFromMemory(bytes), loads);
    const CScratchFolder folder;
    WriteFile(folder / "big.txt", bytes);
    CIniFile fromFile;
    EXPECT_EQ(fromFile.Load(folder / "big.txt"), loads);
    EXPECT_EQ(Dump(fromFile), Dump(fromMemory));
    EXPECT_EQ(fromFile.Sections().empty(), !loads);
}

// Files over 1,000,000 bytes are read only if a section starts in their first 100,000.
struct ProbeCase
{
    const char* name;
    size_t size;
    size_t headerAt; // where "[data]\n" is written; the rest is plain lines
    bool loads;
};

const ProbeCase kProbeCases[] = {
    {"MillionBytesNotProbed", 1'000'000, 900'000, true},
    {"HeaderEndsTheHead", 1'000'001, 99'994, true},
    {"HeaderCutByTheHead", 1'000'001, 99'995, false},
    {"HeaderBeyondHead", 1'000'001, 100'000, false},
    {"LargerHeaderInHead", 3'000'000, 0, true},
};

class ProbeTest : public testing::TestWithParam<ProbeCase>
{
};

TEST_P(ProbeTest, LoadsOnlyWithAHeaderInTheHead)
{
    const ProbeCase& row = GetParam();
    std::string bytes(row.size, 'x');
    for (size_t i = 63; i < row.size; i += 64)
        bytes[i] = '\n';
    bytes.replace(row.headerAt, 7, "[data]\n");
    if (row.headerAt > 0)
        bytes[row.headerAt - 1] = '\n';

    ExpectLoadsAlike(bytes, row.loads);
}

INSTANTIATE_TEST_SUITE_P(IniFile, ProbeTest, testing::ValuesIn(kProbeCases), RowName());

// The probe reads the head in the encoding the whole file is read in, which bytes beyond the head
// may decide: C2 A0 is a no-break space in UTF-8 but a syllable in CP949, and B0 A1 (가 in
// CP949) is no UTF-8. The pair at the head's end is cut by it.
struct ProbeEncodingCase
{
    const char* name;
    std::string head;      // at the start of the file
    std::string atHeadEnd; // from the last byte of the head on
    bool loads;
};

const ProbeEncodingCase kProbeEncodingCases[] = {
    {"Utf8FileWithAHeaderInUtf8", "\xC2\xA0[data]\n", "", true},
    {"Cp949FileWithAHeaderInUtf8Only", "\xC2\xA0[data]\n", "\xB0\xA1", false},
    {"Cp949FileWithAHeaderInCp949Only", "[\xC2\xA0]\n", "\xB0\xA1", true},
    {"Utf8FileWithAHeaderInCp949Only", "[\xC2\xA0]\n", "", false},
    {"Cp949FileWithAHeaderInBoth", "[data]\n\xC2\xA0\n", "\xB0\xA1", true},
};

class ProbeEncodingTest : public testing::TestWithParam<ProbeEncodingCase>
{
};

TEST_P(ProbeEncodingTest, ReadsTheHeadAsTheFileIsRead)
{
    const ProbeEncodingCase& row = GetParam();
    std::string bytes = row.head;
    const auto fillTo = [&](size_t size) {
        while (bytes.size() < size)
            bytes += bytes.size() % 64 == 0 ? '\n' : 'x';
    };
    fillTo(CIniFile::kProbeBytes - 1);
    bytes += row.atHeadEnd;
    fillTo(CIniFile::kProbeThreshold + 1);

    ExpectLoadsAlike(bytes, row.loads);
}

INSTANTIATE_TEST_SUITE_P(IniFile, ProbeEncodingTest, testing::ValuesIn(kProbeEncodingCases),
                         RowName());

// Each way out of Load with its result; the reader is empty after every failure.
TEST(IniFile, LoadFailures)
{
    const CScratchFolder folder;
    WriteFile(folder / "ok.txt", "[data]\nx");
    CIniFile reader;
    // Fails, and leaves nothing of the good load before it.
    auto fails = [&](const std::filesystem::path& path) {
        EXPECT_TRUE(reader.Load(folder / "ok.txt"));
        return !reader.Load(path) && reader.Sections().empty();
    };
    EXPECT_TRUE(fails(folder / "missing.txt"));
    EXPECT_TRUE(fails(folder.Path())) << "a folder";
    EXPECT_TRUE(fails("/dev/null")) << "a device";

    ASSERT_EQ(mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    EXPECT_TRUE(fails(folder / "pipe.txt")) << "a FIFO, refused without blocking";

    // 2^31 bytes are refused before anything is read; the file is sparse.
    const auto huge = folder / "huge.txt";
    WriteFile(huge, "[data]\nx\n");
    ASSERT_EQ(truncate(huge.c_str(), int64_t(1) << 31), 0);
    EXPECT_TRUE(fails(huge));

    std::filesystem::create_symlink(folder / "ok.txt", folder / "link.txt");
    EXPECT_TRUE(reader.Load(folder / "link.txt")) << "a link to a regular file";
    EXPECT_EQ(Dump(reader), "[data]\nx\n");

    if (geteuid() != 0) { // root reads anything
        WriteFile(folder / "secret.txt", "[data]\nx");
        ASSERT_EQ(chmod((folder / "secret.txt").c_str(), 0), 0);
        EXPECT_TRUE(fails(folder / "secret.txt")) << "no read access";
    }
}

} // namespace
