// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PrinterOffsets.h"

#include "settings/AppSettings.h"
#include "support/ConfigFolder.h"
#include "support/TestOutput.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace saegimteul;

namespace saegimteul {

// A failed expectation names the outcome, not its bytes.
void PrintTo(PrinterOffsets::SetResult result, std::ostream* out)
{
    // Each case returns, so only a value without an enumerator reaches the last statement, which
    // prints its number. Leaving out a default label lets the compiler warn here when an
    // enumerator is added.
    switch (result) {
    case PrinterOffsets::SetResult::Accepted:
        *out << "Accepted";
        return;
    case PrinterOffsets::SetResult::OutOfRange:
        *out << "OutOfRange";
        return;
    case PrinterOffsets::SetResult::NotInTenths:
        *out << "NotInTenths";
        return;
    }
    *out << "SetResult(" << int(result) << ')';
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// that encloses PrinterOffsets. Moved into the unnamed namespace below, it would no longer be
// picked up.
void PrintTo(PrinterOffsets::SaveResult result, std::ostream* out)
{
    switch (result) {
    case PrinterOffsets::SaveResult::Saved:
        *out << "Saved";
        return;
    case PrinterOffsets::SaveResult::NameRefused:
        *out << "NameRefused";
        return;
    case PrinterOffsets::SaveResult::NotWritten:
        *out << "NotWritten";
        return;
    }
    *out << "SaveResult(" << int(result) << ')';
}

} // namespace saegimteul

namespace {

namespace fs = std::filesystem;
using Offset = PrinterOffsets::Offset;
using SetResult = PrinterOffsets::SetResult;
using SaveResult = PrinterOffsets::SaveResult;

// Ends with the blank line that follows the signature, so a section header can be appended
// directly. As a string_view it has to become a std::string before operator+ can join it to text.
constexpr std::string_view kSignature = "Windows Registry Editor Version 5.00\n\n";

// The four offsets, in millimetres, all accepted.
PrinterOffsets Offsets(double frontX, double frontY, double backX, double backY)
{
    // The checks are EXPECT and not ASSERT because a fatal assertion can only be used in a
    // function returning void. A refused value is therefore reported as a failure, but the object
    // is still returned with that offset as it was.
    PrinterOffsets offsets;
    EXPECT_EQ(offsets.Set(PrinterOffsets::FrontX, frontX), SetResult::Accepted);
    EXPECT_EQ(offsets.Set(PrinterOffsets::FrontY, frontY), SetResult::Accepted);
    EXPECT_EQ(offsets.Set(PrinterOffsets::BackX, backX), SetResult::Accepted);
    EXPECT_EQ(offsets.Set(PrinterOffsets::BackY, backY), SetResult::Accepted);
    return offsets;
}

// `before` is taken by value, so the caller's object stays as it was. Tests pass offsets that the
// store does not hold, and whatever Load leaves alone then shows up in the result.
PrinterOffsets Loaded(std::u16string_view printer, PrinterOffsets before = {})
{
    before.Load(printer);
    return before;
}

// Adds nothing to the folder fixture; it gives the tests that touch the store a suite name of
// their own. The test of Set below uses plain TEST, since it neither reads nor writes a file.
class PrinterOffsetsTest : public ConfigFolderTest
{
};

TEST(PrinterOffsetsSetTest, TakesOnlyTenthsWithinTenMillimetres)
{
    struct Case
    {
        double millimetres;
        SetResult result;
        int tenths; // what the offset holds after, 7 when refused
    };
    // NaN compares false with every number, so a range check that only asks whether the value is
    // below -10 or above 10 would let it through. The table expects OutOfRange for it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The rows fix both the tolerance and the order of the checks. 0.1 * 3 is slightly more than
    // 0.3 as a double and still has to count as 3 tenths, while 0.1001 is too far off. -10.04 is
    // neither in range nor in tenths, and the expected answer is OutOfRange, so range takes
    // precedence.
    const Case cases[] = {
        {10.0, SetResult::Accepted, 100},   {-10.0, SetResult::Accepted, -100},
        {0.1 * 3, SetResult::Accepted, 3},  {-0.0, SetResult::Accepted, 0},
        {9.9, SetResult::Accepted, 99},     {10.1, SetResult::OutOfRange, 7},
        {-10.04, SetResult::OutOfRange, 7}, {1e300, SetResult::OutOfRange, 7},
        {nan, SetResult::OutOfRange, 7},    {-infinity, SetResult::OutOfRange, 7},
        {0.05, SetResult::NotInTenths, 7},  {1.25, SetResult::NotInTenths, 7},
        {-9.99, SetResult::NotInTenths, 7}, {0.1001, SetResult::NotInTenths, 7},
    };
    for (const Case& row : cases) {
        for (const Offset which : {PrinterOffsets::FrontX, PrinterOffsets::BackY}) {
            PrinterOffsets offsets;
            // Starts from 7 tenths, a value no accepted row gives, so a refused Set can be seen to
            // leave the earlier offset in place.
            ASSERT_EQ(offsets.Set(which, 0.7), SetResult::Accepted);
            EXPECT_EQ(offsets.Set(which, row.millimetres), row.result) << row.millimetres;
            EXPECT_EQ(offsets.Tenths(which), row.tenths) << row.millimetres;
            // An exact comparison of doubles: Millimetres has to give the same double as the whole
            // tenths divided by 10.0, not one that carries the rounding error of the input.
            EXPECT_EQ(offsets.Millimetres(which), row.tenths / 10.0) << row.millimetres;
        }
    }
}

// Two printers' offsets go to keys of their own, each value where it stays put between saves;
// the program's values, another program's key between them and a value of the printer's key
// that is not ours stay as they are.
TEST_F(PrinterOffsetsTest, TwoPrintersRoundTripAroundForeignValues)
{
    // The Laser key already holds one of our values, a foreign value and a trailing comment, so a
    // single save has to replace, keep and add within one section. The same value name under the
    // Other key shows whether a save looks beyond its own section.
    WriteStore(std::string(kSignature) + "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n"
                                         "\"toPrint\"=dword:00000003\n"
                                         "\n"
                                         "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\Laser]\n"
                                         "\"frontOffsetX\"=\"9.9\"\n"
                                         "\"duplexUnit\"=dword:00000001\n"
                                         "; tuned by hand\n"
                                         "\n"
                                         "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n"
                                         "\"frontOffsetX\"=\"5.0\"\n");
    const PrinterOffsets laser = Offsets(1.5, -0.3, 0, 10);
    const PrinterOffsets inkjet = Offsets(-10, 0.1, 2, -2.5);
    EXPECT_EQ(laser.Save(u"Laser"), SaveResult::Saved);
    EXPECT_EQ(inkjet.Save(u"잉크젯 2층"), SaveResult::Saved);

    // The old frontOffsetX is replaced where it stood, and the three missing values go after the
    // section's last value, ahead of the comment. The second printer has no section yet, so one is
    // added at the end after a blank line. An offset of zero is written as 0.0 and not left out.
    EXPECT_EQ(ReadStore(), std::string(kSignature) +
                               "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n"
                               "\"toPrint\"=dword:00000003\n"
                               "\n"
                               "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\Laser]\n"
                               "\"frontOffsetX\"=\"1.5\"\n"
                               "\"duplexUnit\"=dword:00000001\n"
                               "\"frontOffsetY\"=\"-0.3\"\n"
                               "\"backOffsetX\"=\"0.0\"\n"
                               "\"backOffsetY\"=\"10.0\"\n"
                               "; tuned by hand\n"
                               "\n"
                               "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n"
                               "\"frontOffsetX\"=\"5.0\"\n"
                               "\n"
                               "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\잉크젯 2층]\n"
                               "\"frontOffsetX\"=\"-10.0\"\n"
                               "\"frontOffsetY\"=\"0.1\"\n"
                               "\"backOffsetX\"=\"2.0\"\n"
                               "\"backOffsetY\"=\"-2.5\"\n");
    EXPECT_EQ(Loaded(u"Laser"), laser);
    EXPECT_EQ(Loaded(u"LASER"), laser); // as the registry and the print server compare names
    EXPECT_EQ(Loaded(u"잉크젯 2층"), inkjet);
    AppSettings settings;
    settings.Load();
    EXPECT_EQ(settings.toPrint, 3u);

    // Saving one again rewrites its values in place and nothing else.
    const std::string before = ReadStore();
    const PrinterOffsets moved = Offsets(1.5, -0.4, 0, 10);
    EXPECT_EQ(moved.Save(u"Laser"), SaveResult::Saved);
    std::string expected = before;
    // Only the front Y offset differs between the two saves. The quoted text is 6 characters long
    // and occurs once in the file, so this swap gives the whole expected file.
    expected.replace(expected.find("\"-0.3\""), 6, "\"-0.4\"");
    EXPECT_EQ(ReadStore(), expected);
}

// A printer never saved, or gone from the system, is no reason to touch the store: nothing
// removes a key, and what the store holds of other printers stays through every save.
TEST_F(PrinterOffsetsTest, ARemovedPrintersOffsetsStay)
{
    const PrinterOffsets gone = Offsets(0.5, 0.5, -0.5, -0.5);
    ASSERT_EQ(gone.Save(u"Old printer"), SaveResult::Saved);
    const std::string saved = ReadStore();

    AppSettings{3, 1, u"궁서"}.Save();
    ASSERT_EQ(Offsets(1, 1, 1, 1).Save(u"New printer"), SaveResult::Saved);
    // 0.2 is in no saved key, so it tells an untouched object from one that Load reset to zero or
    // filled from another printer.
    const PrinterOffsets untouched = Loaded(u"Never saved", Offsets(0.2, 0, 0, 0));

    EXPECT_EQ(untouched, Offsets(0.2, 0, 0, 0));
    // Both later saves add sections of their own, which go at the end, so the earlier text must
    // still be there byte for byte as the start of the file.
    EXPECT_EQ(ReadStore().substr(0, saved.size()), saved);
    EXPECT_EQ(Loaded(u"Old printer"), gone);
}

// Names a registry key or a line of the store cannot hold as they are, and ones it can; each
// with the key it is stored under. Saved side by side, each reads back its own offsets.
TEST_F(PrinterOffsetsTest, EveryNameGetsAKeyOfItsOwn)
{
    struct Case
    {
        std::u16string name;
        std::string key;
    };
    // Backslashes and control characters become % and two uppercase hex digits. A % is itself
    // escaped only where two hex digits follow, as it would otherwise read as an escape: in "%%41"
    // the first % is followed by "%4" and stays, the second by "41" and becomes %25, giving
    // "%%2541". "a%5" has only one digit after it and stays.
    const std::vector<Case> cases = {
        {u"a\\b", "a%5Cb"},
        {u"a\\", "a%5C"},
        {u"a%5C", "a%255C"}, // would read as the escape of the name above
        {u"a%5", "a%5"},
        {u"100%", "100%"},
        {u"%zz%", "%zz%"},
        {u"%%41", "%%2541"},
        {u"a]", "a]"},
        {u"[a]", "[a]"},
        {u"]", "]"},
        {u"a=b", "a=b"},
        {u"\"q\"", "\"q\""},
        {u"; x", "; x"},
        {u" two  spaces ", " two  spaces "},
        {u"레이저 프린터", "레이저 프린터"},
        {u"\U0001F5A8", "\xF0\x9F\x96\xA8"},
        {u"line\nbreak", "line%0Abreak"},
        {u"cr\r", "cr%0D"},
        {u"tab\tx", "tab%09x"},
        {std::u16string(u"nul\0x", 5), "nul%00x"},
        {u"\x7f", "%7F"},
    };
    // All names are saved before any is read, so two names that shared a key would show: the later
    // save would overwrite the earlier offset.
    for (size_t i = 0; i < cases.size(); ++i) {
        PrinterOffsets offsets;
        // The index is the offset in tenths, so each name gets a different value, here 0 to 20.
        // Set refuses more than 10 mm, which limits this scheme to 101 names.
        ASSERT_EQ(offsets.Set(PrinterOffsets::FrontX, double(i) / 10), SetResult::Accepted);
        ASSERT_EQ(offsets.Save(cases[i].name), SaveResult::Saved) << cases[i].key;
    }
    const std::string text = ReadStore();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NE(text.find("\n[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\" + cases[i].key + "]\n"),
                  std::string::npos)
            << cases[i].key;
        // Starts from 9 mm, so a key that is not found gives 90 and cannot pass for the 0 expected
        // of the first name.
        EXPECT_EQ(Loaded(cases[i].name, Offsets(9, 0, 0, 0)).Tenths(PrinterOffsets::FrontX), int(i))
            << cases[i].key;
    }
}

TEST_F(PrinterOffsetsTest, ANameNoKeyCanBeMadeOfIsRefused)
{
    // The section has an empty name after the last backslash. If an empty printer name were simply
    // joined to the path, Load would find this section and return 1.0 instead of leaving the
    // offsets at zero.
    WriteStore(std::string(kSignature) + "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\]\n"
                                         "\"frontOffsetX\"=\"1.0\"\n");
    const std::string before = ReadStore();
    // The second name is a high surrogate without its partner, which has no valid UTF-8 form and
    // so cannot be written as text in the file.
    for (const std::u16string& name : {std::u16string(), std::u16string(1, char16_t(0xD800))}) {
        EXPECT_EQ(Offsets(1, 2, 3, 4).Save(name), SaveResult::NameRefused);
        EXPECT_EQ(Loaded(name), PrinterOffsets{});
    }
    EXPECT_EQ(ReadStore(), before);
}

// What an offset is read as, from a value written in the file by hand.
struct ReadCase
{
    const char* name;
    std::string value;
    int tenths; // 7 when the value counts as absent
};

// Shown as its name in test listings.
void PrintTo(const ReadCase& row, std::ostream* out)
{
    *out << row.name;
}

class ReadTest : public PrinterOffsetsTest, public testing::WithParamInterface<ReadCase>
{
};

TEST_P(ReadTest, ReadsTheOffset)
{
    const ReadCase& row = GetParam();
    // The value is put into the line as it stands, so each row brings its own quotes or type
    // prefix and can also hold malformed text.
    WriteStore(std::string(kSignature) +
               "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\P]\n"
               "\"backOffsetY\"=" +
               row.value + "\n");
    // Whole objects are compared, so the three offsets missing from the file must stay 0 as well.
    // The back Y offset starts at 7 tenths, which remains when the value is ignored.
    EXPECT_EQ(Loaded(u"P", Offsets(0, 0, 0, 0.7)), Offsets(0, 0, 0, row.tenths / 10.0));
}

// The accepted form is an optional sign, at least one digit, and optionally a point with at least
// one decimal; decimals past the first must be zeros. "-010.00" thus gives -100 tenths, while "1."
// and ".5" count as absent. The Huge row does not fit in 64 bits and must not wrap round to a
// value in range. A dword or plain binary value is not taken as text.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadTest,
    testing::Values(ReadCase{"AsSaved", "\"-1.5\"", -15}, ReadCase{"Whole", "\"3\"", 30},
                    ReadCase{"Plus", "\"+0.2\"", 2}, ReadCase{"ZerosAfterTheTenth", "\"0.30\"", 3},
                    ReadCase{"NegativeZero", "\"-0.0\"", 0},
                    ReadCase{"LeadingZeros", "\"-010.00\"", -100},
                    ReadCase{"ExpandSz", "hex(2):31,00,2e,00,35,00,00,00", 15},
                    ReadCase{"BeyondTen", "\"10.1\"", 7}, ReadCase{"Hundredths", "\"1.25\"", 7},
                    ReadCase{"Huge", "\"99999999999999999999\"", 7},
                    ReadCase{"PointWithoutDecimals", "\"1.\"", 7},
                    ReadCase{"NoWholeMillimetres", "\".5\"", 7}, ReadCase{"Blank", "\" 1.5\"", 7},
                    ReadCase{"DecimalComma", "\"1,5\"", 7}, ReadCase{"SignAlone", "\"-\"", 7},
                    ReadCase{"Empty", "\"\"", 7}, ReadCase{"Dword", "dword:0000000f", 7},
                    ReadCase{"BinaryText", "hex:31,00", 7}),
    RowName());

// A section spoilt by hand costs only what is spoilt: its good values still count, the other
// keys read as before, and a save keeps every spoilt line as it was.
TEST_F(PrinterOffsetsTest, ABrokenSectionCostsNothingElse)
{
    // Only the first value parses. The backOffsetX line ends in a backslash, so the line after it
    // is read as its continuation, and that line also lacks its closing quote.
    const std::string broken = "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\A]\n"
                               "\"frontOffsetX\"=\"1.0\"\n"
                               "\"frontOffsetY\"=dword:zz\n"
                               "garbage \xFF\xFE line\n"
                               "\"backOffsetX\"=hex:01,\\\n"
                               "\"backOffsetY\"=\"2.0\n";
    const std::string good = "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\B]\n"
                             "\"frontOffsetX\"=\"-1.0\"\n";
    WriteStore(std::string(kSignature) + broken + "\n" + good +
               "\n[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n\"shuffle\"=dword:00000004\n");

    EXPECT_EQ(Loaded(u"A", Offsets(0, 0.7, 0.7, 0.7)), Offsets(1, 0.7, 0.7, 0.7));
    EXPECT_EQ(Loaded(u"B"), Offsets(-1, 0, 0, 0));
    // The spoilt lines stay, so the new values have to be added beside them, and not where the
    // dangling backslash would swallow one. Reading back 2 for all four offsets below checks this.
    ASSERT_EQ(Offsets(2, 2, 2, 2).Save(u"A"), SaveResult::Saved);

    const std::string text = ReadStore();
    for (const char* line : {"garbage \xFF\xFE line\n", "\"frontOffsetY\"=dword:zz\n",
                             "\"backOffsetX\"=hex:01,\\\n", "\"backOffsetY\"=\"2.0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find(good), std::string::npos);
    EXPECT_EQ(Loaded(u"A"), Offsets(2, 2, 2, 2));
    EXPECT_EQ(Loaded(u"B"), Offsets(-1, 0, 0, 0));
    AppSettings settings;
    settings.Load();
    EXPECT_EQ(settings.shuffle, 4u);
}

TEST_F(PrinterOffsetsTest, AStoreThatCannotBeReadIsNotWritten)
{
    fs::create_directories(Folder());
    // A FIFO exists but is not a regular file, and opening one for reading normally blocks until a
    // writer comes. Unlike a folder without write permission, it has the same effect when the
    // tests run as root.
    ASSERT_EQ(::mkfifo(Store().c_str(), 0600), 0);
    EXPECT_EQ(Loaded(u"P", Offsets(1, 0, 0, 0)), Offsets(1, 0, 0, 0)); // must not wait for a writer
    EXPECT_EQ(Offsets(2, 0, 0, 0).Save(u"P"), SaveResult::NotWritten);
    EXPECT_TRUE(fs::is_fifo(Store()));
    EXPECT_EQ(FolderNames(), std::set<std::string>{"settings.reg"});
}

// Saves that run side by side, of several printers and of the program's settings, each from a
// process of its own: none loses what another wrote.
TEST_F(PrinterOffsetsTest, SavesSideBySideKeepEachOthersValues)
{
    constexpr int kPrinters = 6;
    // A pipe used as a starting gate. Nothing is ever written to it: read returns 0 once every
    // copy of the write end is closed, which releases all the children at about the same time.
    // Each child closes its own copy first, as otherwise it would wait for itself forever.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    // Runs one past the printers: children 0 to 5 each save a printer, and child 6 saves the
    // program's settings.
    for (int i = 0; i <= kPrinters; ++i) {
        const pid_t pid = ::fork();
        // The child leaves through _exit on both paths, so it never returns into the test runner
        // or runs its exit handlers. An expectation that failed here would not reach the parent's
        // results, so the outcome travels in the exit status.
        if (pid == 0) {
            ::close(start[1]);
            char go;
            (void)!::read(start[0], &go, 1); // until all of them can go
            if (i == kPrinters) {
                AppSettings{3, 5, u"궁서"}.Save();
                ::_exit(0);
            }
            PrinterOffsets offsets;
            offsets.Set(PrinterOffsets::BackX, i / 10.0);
            ::_exit(offsets.Save(u"printer " + std::u16string(1, char16_t(u'0' + i))) ==
                            SaveResult::Saved
                        ? 0
                        : 1);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    // All children are awaited before the store is read, so the checks below see its final state.
    // A child ended by a signal fails the WIFEXITED test, whatever its status bits hold.
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    for (int i = 0; i < kPrinters; ++i) {
        // Starts from 90 tenths, so a lost save shows even for printer 0, whose saved offset is
        // zero.
        EXPECT_EQ(Loaded(u"printer " + std::u16string(1, char16_t(u'0' + i)), Offsets(9, 9, 9, 9))
                      .Tenths(PrinterOffsets::BackX),
                  i)
            << ReadStore();
    }
    AppSettings settings;
    settings.Load();
    EXPECT_EQ(settings.shuffle, 5u);
}

} // namespace
