// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/AppSettings.h"

#include "support/ConfigFolder.h"
#include "support/TestOutput.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace saegimteul;

namespace fs = std::filesystem;

namespace {

// Ends right after the line of our key, so that value lines appended to it fall under that key.
constexpr std::string_view kHead = "Windows Registry Editor Version 5.00\n\n"
                                   "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n";

// Covers only the three fields that every save writes. The options and the two-sided settings are
// not compared here, so their tests look at them one by one.
auto Fields(const AppSettings& settings)
{
    return std::tuple(settings.toPrint, settings.shuffle, settings.fontName);
}

// Runs `work` in a child process and gives its exit status; the child never returns into the
// test runner. When `unprivileged`, a root runner drops to nobody first, so that folder
// permissions hold for it; exit code 77 says that it could not.
template<typename Work>
int RunInChild(Work work, bool unprivileged = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group any more.
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(77);
        // What `work` finds out stays in the child, so a status of 0 says only that it returned.
        // _exit skips destructors and exit handlers, which keeps the child from cleaning up
        // folders that the parent still uses.
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no exit status can be, so a crash in Save fails a
    // check for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AppSettingsTest : public ConfigFolderTest
{
protected:
    using Field = std::pair<std::string, uint32_t AppSettings::*>;

    // Each of `fields` on its own: absent from a store saved with none set, in it once set (the
    // others still absent), read back, and kept as 0 once turned off again.
    void ExpectEachStoredOnceUsed(const std::vector<Field>& fields)
    {
        for (const auto& [name, field] : fields) {
            SCOPED_TRACE(name);
            fs::remove_all(Folder());
            AppSettings{}.Save();
            EXPECT_EQ(ReadStore().find(name), std::string::npos) << ReadStore();

            AppSettings on;
            on.*field = 1;
            on.Save();
            EXPECT_NE(ReadStore().find("\n\"" + name + "\"=dword:00000001\n"), std::string::npos)
                << ReadStore();
            for (const auto& [otherName, otherField] : fields) {
                if (otherField != field) {
                    EXPECT_EQ(ReadStore().find(otherName), std::string::npos) << ReadStore();
                }
            }
            AppSettings loaded;
            loaded.Load();
            EXPECT_EQ(loaded.*field, 1u);

            AppSettings{}.Save();
            EXPECT_NE(ReadStore().find("\n\"" + name + "\"=dword:00000000\n"), std::string::npos)
                << ReadStore();
            loaded.Load();
            EXPECT_EQ(loaded.*field, 0u);
        }
    }
};

TEST_F(AppSettingsTest, StorePathFollowsTheConfigurationFolder)
{
    struct Case
    {
        // No value stands for the variable being unset, which the failure message prints as
        // (unset).
        std::optional<std::string> xdg;
        std::string home;
        fs::path expected;
    };
    // Only an absolute XDG_CONFIG_HOME counts. With "relative" and a home of /h the path is
    // /h/.config/Saegimteul/settings.reg, just as when the variable is unset.
    const Case cases[] = {
        {"/x/config", "/h", "/x/config/Saegimteul/settings.reg"},
        {std::nullopt, "/h", "/h/.config/Saegimteul/settings.reg"},
        {"", "/h", "/h/.config/Saegimteul/settings.reg"},
        {"relative", "/h", "/h/.config/Saegimteul/settings.reg"},
    };
    for (const Case& row : cases) {
        SetEnv("XDG_CONFIG_HOME", row.xdg);
        SetEnv("HOME", row.home);
        EXPECT_EQ(AppSettings::StorePath(), row.expected) << row.xdg.value_or("(unset)");
    }
}

// What Load makes of a stored file, starting from fields that no row stores.
struct LoadCase
{
    // Becomes part of the test's name through RowName, so it must be unique in its table and made
    // of letters and digits.
    const char* name;
    std::optional<std::string> file; // none: no file at all
    // This and the next two are the fields expected after Load; 9, 9 and 이전 mean that the field
    // kept its value from before.
    uint32_t toPrint;
    uint32_t shuffle;
    std::u16string fontName;
};

// Also differs from the defaults, 0, 0 and 맑은 고딕, so a Load that reset a field instead of leaving
// it alone would show.
const AppSettings kBefore{9, 9, u"이전"};

// Shown as its name in test listings.
void PrintTo(const LoadCase& row, std::ostream* out)
{
    *out << row.name;
}

class LoadTest : public AppSettingsTest, public testing::WithParamInterface<LoadCase>
{
};

TEST_P(LoadTest, ReadsTheFields)
{
    const LoadCase& row = GetParam();
    if (row.file)
        WriteStore(*row.file);
    AppSettings settings = kBefore;
    settings.Load();
    EXPECT_EQ(Fields(settings), std::tuple(row.toPrint, row.shuffle, row.fontName));
}

// The rows join value lines to this with +, which a string_view does not offer for a literal.
const std::string kHeadText(kHead);

INSTANTIATE_TEST_SUITE_P(
    StoredValues, LoadTest,
    testing::Values(
        LoadCase{"NoFile", std::nullopt, 9, 9, u"이전"},
        LoadCase{"NoKey",
                 "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n"
                 "\"toPrint\"=dword:1\n\"fontName\"=\"궁서\"\n",
                 9, 9, u"이전"},
        LoadCase{"EmptyKey", kHeadText, 9, 9, u"이전"},
        LoadCase{"AsSaved",
                 kHeadText + "\"toPrint\"=dword:00000001\n\"shuffle\"=dword:0000000a\n"
                             "\"fontName\"=\"나눔고딕\"\n",
                 1, 10, u"나눔고딕"},
        LoadCase{"OutOfRangeKept", kHeadText + "\"toPrint\"=dword:5\n\"shuffle\"=dword:63\n", 5, 99,
                 u"이전"},
        LoadCase{"ToPrintAsOneBinaryByte", kHeadText + "\"toPrint\"=hex:02\n", 2, 9, u"이전"},
        LoadCase{"ShuffleAsQwordFails", kHeadText + "\"shuffle\"=hex(b):01,00,00,00,00,00,00,00\n",
                 9, 9, u"이전"},
        LoadCase{"ShuffleFromThreeBytesOfAnyType", kHeadText + "\"shuffle\"=hex(1):01,02,03\n", 9,
                 0x030201, u"이전"},
        LoadCase{"NumberFromZeroBytes", kHeadText + "\"toPrint\"=hex:\n", 0, 9, u"이전"},
        LoadCase{"NumberFromAShortString", kHeadText + "\"toPrint\"=\"A\"\n", 0x41, 9, u"이전"},
        LoadCase{"FontAsDwordIgnored", kHeadText + "\"fontName\"=dword:00000041\n", 9, 9, u"이전"},
        LoadCase{"FontAsBinaryIgnored", kHeadText + "\"fontName\"=hex:41,00\n", 9, 9, u"이전"},
        LoadCase{"FontWithZeroBytesIgnored", kHeadText + "\"fontName\"=\"\"\n", 9, 9, u"이전"},
        LoadCase{"FontOfASingleNull", kHeadText + "\"fontName\"=hex(1):00,00\n", 9, 9, u""},
        LoadCase{"FontMultiSzFirstString",
                 kHeadText + "\"fontName\"=hex(7):81,ad,1c,c1,00,00,74,ad,bc,b9,00,00,00,00\n", 9,
                 9, u"궁서"},
        LoadCase{"FontExpandSzLiteral",
                 kHeadText + "\"fontName\"=hex(2):25,00,57,00,49,00,4e,00,25,00,00,00\n", 9, 9,
                 u"%WIN%"},
        LoadCase{"FontUpToTheFirstNull", kHeadText + "\"fontName\"=hex(1):41,00,00,00,42,00\n", 9,
                 9, u"A"},
        LoadCase{"FontOddLastByte", kHeadText + "\"fontName\"=hex(1):41,00,42\n", 9, 9, u"AB"},
        LoadCase{"FontOneByte", kHeadText + "\"fontName\"=hex(1):41\n", 9, 9, u"A"},
        LoadCase{"UnparsableLinesCountAsAbsent",
                 kHeadText + "\"toPrint\"=dword:xyz\n\"fontName\"=\"open\n", 9, 9, u"이전"},
        LoadCase{"NamesWithoutCase", kHeadText + "\"TOPRINT\"=dword:2\n\"FontName\"=\"x\"\n", 2, 9,
                 u"x"},
        LoadCase{"SubkeyIgnored",
                 kHeadText +
                     "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\Old]\n\"toPrint\"=dword:1\n",
                 9, 9, u"이전"},
        LoadCase{"CrlfAndLongContinuedString",
                 "Windows Registry Editor Version 5.00\r\n\r\n"
                 "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\r\n"
                 "\"fontName\"=hex(1):41,00,\\\r\n  42,00\r\n",
                 9, 9, u"AB"}),
    RowName());

TEST_F(AppSettingsTest, FirstSaveCreatesFolderFileAndKey)
{
    AppSettings().Save();
    // The whole text is compared, so the order of the values and the eight-digit form of the
    // numbers are fixed here, and so is the absence of the options nobody has used.
    EXPECT_EQ(ReadStore(), kHeadText + "\"toPrint\"=dword:00000000\n"
                                       "\"shuffle\"=dword:00000000\n"
                                       "\"fontName\"=\"맑은 고딕\"\n");
    // Any temporary file the save used must be gone by now.
    EXPECT_EQ(FolderNames(), std::set<std::string>{"settings.reg"});
}

// Save, then Load into fields that differ from every row.
struct RoundTripCase
{
    const char* name;
    AppSettings saved;
    std::string fontLine; // as the file holds it
    // Kept apart from saved.fontName because the two can differ: a name of AB, a null and CD is
    // written as "AB" and comes back as that.
    std::u16string loadedFont;
};

// Shown as its name in test listings.
void PrintTo(const RoundTripCase& row, std::ostream* out)
{
    *out << row.name;
}

class RoundTripTest : public AppSettingsTest, public testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(RoundTripTest, LoadGivesBackWhatSaveWrote)
{
    const RoundTripCase& row = GetParam();
    row.saved.Save();
    // The line breaks on both sides make this match a whole line, not the start of a longer one.
    EXPECT_NE(ReadStore().find("\n" + row.fontLine + "\n"), std::string::npos) << ReadStore();
    AppSettings loaded = kBefore;
    loaded.Load();
    EXPECT_EQ(Fields(loaded), std::tuple(row.saved.toPrint, row.saved.shuffle, row.loadedFont));
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundTripTest,
    testing::Values(
        RoundTripCase{"Defaults", AppSettings{}, "\"fontName\"=\"맑은 고딕\"", u"맑은 고딕"},
        RoundTripCase{"OutOfRangeKept", AppSettings{5, 99, u"궁서"}, "\"fontName\"=\"궁서\"",
                      u"궁서"},
        RoundTripCase{"TwoSidedContent", AppSettings{3, 4, u"궁서"}, "\"fontName\"=\"궁서\"",
                      u"궁서"},
        RoundTripCase{"LargestNumbers", AppSettings{0xffffffff, 0xfffffffe, u"x"},
                      "\"fontName\"=\"x\"", u"x"},
        // Zero bytes of data, which the next Load ignores, as it would the registry's value.
        RoundTripCase{"EmptyNameWrittenWithZeroBytes", AppSettings{1, 2, u""}, "\"fontName\"=\"\"",
                      u"이전"},
        RoundTripCase{"QuotesAndBackslashes", AppSettings{1, 2, u"a\"b\\c"},
                      "\"fontName\"=\"a\\\"b\\\\c\"", u"a\"b\\c"},
        RoundTripCase{"LoneSurrogateKeptAsHex", AppSettings{1, 2, u"\xd800x"},
                      "\"fontName\"=hex(1):00,d8,78,00", u"\xd800x"},
        RoundTripCase{"UpToTheFirstNull", AppSettings{1, 2, std::u16string(u"AB\0CD", 5)},
                      "\"fontName\"=\"AB\"", u"AB"}),
    RowName());

// The two options beside the preview: in the store once either differs from its default (thick
// lines off, fitted readings on), or once the store holds them, and read back; a store never
// written with them stays as it was, and a stored 0 stays off.
TEST_F(AppSettingsTest, TheOptionsAreStoredOnceUsed)
{
    AppSettings{}.Save();
    const std::string untouched = ReadStore();
    EXPECT_EQ(untouched.find("thickLines"), std::string::npos) << untouched;
    EXPECT_EQ(untouched.find("fitReadings"), std::string::npos) << untouched;

    AppSettings on;
    on.thickLines = 1;
    on.Save();
    EXPECT_NE(ReadStore().find("\n\"thickLines\"=dword:00000001\n"), std::string::npos)
        << ReadStore();
    EXPECT_EQ(ReadStore().find("fitReadings"), std::string::npos) << ReadStore();
    AppSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.thickLines, 1u);
    EXPECT_EQ(loaded.fitReadings, 1u); // absent: on

    // Turned off again, it stays in the store as off.
    AppSettings{}.Save();
    EXPECT_NE(ReadStore().find("\n\"thickLines\"=dword:00000000\n"), std::string::npos)
        << ReadStore();
    WriteStore(ReadStore() + "\"fitReadings\"=dword:00000007\n");
    loaded.Load();
    EXPECT_EQ(loaded.thickLines, 0u);
    EXPECT_EQ(loaded.fitReadings, 7u);

    // Off, it is stored as 0 and read back off.
    AppSettings off;
    off.fitReadings = 0;
    off.Save();
    EXPECT_NE(ReadStore().find("\n\"fitReadings\"=dword:00000000\n"), std::string::npos)
        << ReadStore();
    loaded.Load();
    EXPECT_EQ(loaded.fitReadings, 0u);
}

// How two-sided sheets are printed and what their backs show: in the store once set, each on
// its own, and kept there as 0 once turned off again.
TEST_F(AppSettingsTest, TheTwoSidedSettingsAreStoredOnceUsed)
{
    ExpectEachStoredOnceUsed({{"flipEdge", &AppSettings::flipEdge},
                              {"backsReversed", &AppSettings::backsReversed},
                              {"strokeInfo", &AppSettings::strokeInfo}});
}

// The sheet kind and the quiz's two options likewise: a store never written with them is the
// cards' as it was.
TEST_F(AppSettingsTest, TheSheetSettingsAreStoredOnceUsed)
{
    ExpectEachStoredOnceUsed({{"sheetKind", &AppSettings::sheetKind},
                              {"noWriting", &AppSettings::noWriting},
                              {"noAnswers", &AppSettings::noAnswers}});
}

// The folder a list was last opened from: in the store once there is one, as a string, and read
// back; a store never written with it stays as it was.
TEST_F(AppSettingsTest, TheOtherListFolderIsStoredOnceUsed)
{
    AppSettings{}.Save();
    EXPECT_EQ(ReadStore().find("otherListFolder"), std::string::npos) << ReadStore();

    AppSettings used;
    used.otherListFolder = u"/home/선생님/목록";
    used.Save();
    EXPECT_NE(ReadStore().find("\n\"otherListFolder\"=\"/home/선생님/목록\"\n"), std::string::npos)
        << ReadStore();
    AppSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.otherListFolder, u"/home/선생님/목록");

    // Loaded and saved again, it stays; a value of another type is not a folder.
    loaded.Save();
    EXPECT_NE(ReadStore().find("\"otherListFolder\"=\"/home/"), std::string::npos) << ReadStore();
    WriteStore(kHeadText + "\"otherListFolder\"=dword:00000001\n");
    AppSettings other;
    other.Load();
    EXPECT_EQ(other.otherListFolder, u"");
}

// The layout: absent until one is chosen, then stored as a string and read back.
TEST_F(AppSettingsTest, TheLayoutIsStoredOnceChosen)
{
    AppSettings{}.Save();
    EXPECT_EQ(ReadStore().find("layout"), std::string::npos) << ReadStore();
    AppSettings chosen;
    chosen.layout = u"a4-10-85x54";
    chosen.Save();
    EXPECT_NE(ReadStore().find("\n\"layout\"=\"a4-10-85x54\"\n"), std::string::npos) << ReadStore();
    AppSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.layout, u"a4-10-85x54");
}

// They are read as the other numbers are: any type of at most 4 bytes, a value out of range kept.
TEST_F(AppSettingsTest, TheTwoSidedSettingsReadInTheTypesANumberIsReadIn)
{
    WriteStore(kHeadText +
               "\"flipEdge\"=hex:01\n\"backsReversed\"=hex(b):01,00,00,00,00,00,00,00\n");
    AppSettings settings;
    // 9 is in neither stored value, so it shows which field Load passed over: flipEdge becomes 1
    // from its single byte, while backsReversed has eight bytes and stays 9.
    settings.flipEdge = 9;
    settings.backsReversed = 9;
    settings.Load();
    EXPECT_EQ(std::pair(settings.flipEdge, settings.backsReversed), std::pair(1u, 9u));

    // The fields are not set back in between: flipEdge goes from 1 to 7 and backsReversed from 9
    // to 0. The name in capitals must still be found.
    WriteStore(kHeadText + "\"FLIPEDGE\"=dword:00000007\n\"backsReversed\"=\"\"\n");
    settings.Load();
    EXPECT_EQ(std::pair(settings.flipEdge, settings.backsReversed), std::pair(7u, 0u));
}

// What killed saves left (their temporary files) goes with the next save that ends; only files of
// that pattern, only regular ones, only ones older than the save.
TEST_F(AppSettingsTest, ASaveRemovesWhatKilledSavesLeft)
{
    // Comes first, since the files, the link and the folder made below need the settings folder,
    // and the link points to the store.
    WriteStore("");
    // The stream is a temporary, so the file is written and closed when the statement ends, before
    // Save looks at it.
    const auto make = [&](const std::string& name) {
        std::ofstream(Folder() / name, std::ios::binary) << "left";
        return Folder() / name;
    };
    // These two have exactly six characters after ".settings.reg." and are regular files, so they
    // must go.
    for (const char* name : {".settings.reg.aB3xYz", ".settings.reg.000000"})
        make(name);
    // Not ours: another name, another length, another file's temporary, a link, a folder.
    const std::set<std::string> others = {".settings.reg.aB3xY",  ".settings.reg.aB3xYz7",
                                          ".other.reg.aB3xYz",    "settings.reg.aB3xYz",
                                          ".settings.reg.link01", ".settings.reg.folder"};
    // The link and the folder also have six characters at the end (link01, folder), so their names
    // fit the pattern and only their type protects them. The others differ by name: aB3xY is one
    // character short and aB3xYz7 one too long.
    for (const std::string& name : others) {
        if (name == ".settings.reg.link01")
            fs::create_symlink(Store(), Folder() / name);
        else if (name == ".settings.reg.folder")
            fs::create_directory(Folder() / name);
        else
            make(name);
    }
    // One written after the save began is a save running beside this one.
    const fs::path running = make(".settings.reg.RuNNer");
    // The first entry is the access time and the second the modification time, set an hour ahead.
    // Left as made, the file would be older than the save and be removed as a leftover.
    const timespec later[2] = {{0, UTIME_NOW}, {::time(nullptr) + 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, running.c_str(), later, 0), 0);

    AppSettings{}.Save();
    // Everything is expected to stay but the two files that fit the pattern.
    std::set<std::string> expected = others;
    expected.insert("settings.reg");
    expected.insert(".settings.reg.RuNNer");
    EXPECT_EQ(FolderNames(), expected);
}

// What Save makes of a file that holds more than our values.
struct KeepCase
{
    const char* name;
    std::string before;
    std::string after;
};

// Shown as its name in test listings.
void PrintTo(const KeepCase& row, std::ostream* out)
{
    *out << row.name;
}

class KeepTest : public AppSettingsTest, public testing::WithParamInterface<KeepCase>
{
};

TEST_P(KeepTest, SaveKeepsEverythingElse)
{
    const KeepCase& row = GetParam();
    WriteStore(row.before);
    // 2, 7 and 궁서 are the values that each row's `after` text holds.
    AppSettings{2, 7, u"궁서"}.Save();
    EXPECT_EQ(ReadStore(), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeepTest,
    testing::Values(
        KeepCase{"ForeignKeysValuesCommentsAndBrokenLines",
                 "Windows Registry Editor Version 5.00\n"
                 "; written by hand\n"
                 "\n"
                 "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n"
                 "\"toPrint\"=dword:00000005\n"
                 "\n"
                 "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n"
                 "\"shuffle\"=dword:00000001\n"
                 "\"window\"=hex:01,02,\\\n"
                 "  03,04\n"
                 "\"toPrint\"=dword:zz\n"
                 "garbage \xFF\xFE line\n"
                 "\"TOPRINT\"=dword:00000001\n"
                 "\n"
                 "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\Sub]\n"
                 "\"fontName\"=\"sub\"\n",
                 "Windows Registry Editor Version 5.00\n"
                 "; written by hand\n"
                 "\n"
                 "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n"
                 "\"toPrint\"=dword:00000005\n"
                 "\n"
                 "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n"
                 "\"shuffle\"=dword:00000007\n"
                 "\"window\"=hex:01,02,\\\n"
                 "  03,04\n"
                 "\"toPrint\"=dword:zz\n"
                 "garbage \xFF\xFE line\n"
                 "\"TOPRINT\"=dword:00000002\n"
                 "\"fontName\"=\"궁서\"\n"
                 "\n"
                 "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul\\Sub]\n"
                 "\"fontName\"=\"sub\"\n"},
        KeepCase{
            "CrlfAndByteOrderMarkWithoutOurKey",
            "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n"
            "\"a\"=\"b\"",
            "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n"
            "\"a\"=\"b\"\r\n\r\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\r\n"
            "\"toPrint\"=dword:00000002\r\n"
            "\"shuffle\"=dword:00000007\r\n"
            "\"fontName\"=\"궁서\"\r\n"}),
    RowName());

TEST_F(AppSettingsTest, SaveKeepsTheFileMode)
{
    WriteStore(kHead);
    // Read permission for group and others is what tells: a file made by mkstemp has mode 0600, so
    // a save that put such a file in place without copying the mode would lose it.
    fs::permissions(Store(), fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read);
    AppSettings().Save();
    EXPECT_EQ(fs::status(Store()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(AppSettingsTest, SaveThroughALinkReplacesItsTarget)
{
    // In another folder than the link, so a save that works only beside the link's own path would
    // not update it.
    const fs::path target = m_config / "dotfiles" / "settings.reg";
    fs::create_directories(target.parent_path());
    std::ofstream(target) << kHead;
    fs::create_directories(Folder());
    fs::create_symlink(target, Store());

    AppSettings{1, 3, u"궁서"}.Save();

    // Renaming a new file onto the link's path would have replaced the link itself and left the
    // target as it was.
    EXPECT_TRUE(fs::is_symlink(Store()));
    AppSettings loaded = kBefore;
    loaded.Load();
    EXPECT_EQ(Fields(loaded), std::tuple(1u, 3u, std::u16string(u"궁서")));
}

TEST_F(AppSettingsTest, AStoreThatIsNotAFileIsLeftAlone)
{
    fs::create_directories(Folder());
    // Opening a FIFO to read normally blocks until somebody opens it to write, and nobody does
    // here.
    ASSERT_EQ(::mkfifo(Store().c_str(), 0600), 0);
    AppSettings settings = kBefore;
    settings.Load(); // must not wait for a writer
    settings.Save();
    EXPECT_EQ(Fields(settings), Fields(kBefore));
    // A save that renamed its file over the store would have turned the FIFO into a regular file.
    EXPECT_TRUE(fs::is_fifo(Store()));
    EXPECT_EQ(FolderNames(), std::set<std::string>{"settings.reg"});
}

TEST_F(AppSettingsTest, UnwritableFolderDropsTheSettings)
{
    struct Case
    {
        const char* name;
        // Picks the step that fails: with a file, replacing it inside a read-only folder; without
        // one, creating the settings folder at all.
        bool existingFile;
    };
    for (const Case row :
         {Case{"ExistingFileInReadOnlyFolder", true}, Case{"FolderCannotBeCreated", false}}) {
        SCOPED_TRACE(row.name);
        fs::remove_all(Folder());
        // The child may run as nobody, so others need to be able to enter and read the
        // configuration folder; only the missing write permission is to stop it.
        fs::permissions(m_config, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
        if (row.existingFile) {
            WriteStore(kHeadText + "\"toPrint\"=dword:00000001\n");
            fs::permissions(Store(), fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read | fs::perms::others_read);
            // Creating, renaming and removing names needs write permission on the folder, whatever
            // the file's own mode allows.
            fs::permissions(
                Folder(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
        } else {
            fs::permissions(m_config, fs::perms::owner_write, fs::perm_options::remove);
        }

        // Run unprivileged because root is not held back by permission bits, and the save would
        // succeed.
        const int status = RunInChild([] { AppSettings{2, 5, u"궁서"}.Save(); }, true);
        // Given back before any check or skip can leave the test, so that the folder can be
        // cleaned up.
        fs::permissions(m_config, fs::perms::owner_write, fs::perm_options::add);
        if (status == 77)
            GTEST_SKIP() << "cannot drop root privileges";
        EXPECT_EQ(status, 0);
        if (row.existingFile) {
            EXPECT_EQ(ReadStore(), kHeadText + "\"toPrint\"=dword:00000001\n");
            EXPECT_EQ(FolderNames(), std::set<std::string>{"settings.reg"});
        } else {
            EXPECT_FALSE(fs::exists(Folder()));
        }
        std::error_code error;
        // Lets the next round remove the read-only folder. In the second row the folder does not
        // exist, which is why the error is taken and ignored.
        fs::permissions(Folder(), fs::perms::owner_all, fs::perm_options::add, error);
    }
}

TEST_F(AppSettingsTest, FullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    std::string before = kHeadText + "\"toPrint\"=dword:00000001\n";
    // 200 lines of 60 bytes make 12,000, well past the limit of 4096 set below, so the new text
    // cannot be written whole.
    for (int i = 0; i < 200; ++i)
        before += "; a comment that makes the file longer than the disk allows\n";
    WriteStore(before);

    // The limit lasts for the rest of a process, so it is set in a child and the runner can go on
    // writing files.
    const int status = RunInChild([] {
        // Writes beyond this size fail as they would on a full disk.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // By default this signal ends the process. Ignored, it lets the write fail with an error
        // that Save has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        AppSettings{2, 5, u"궁서"}.Save();
    });

    EXPECT_EQ(status, 0);
    // Byte for byte the same, which rules out a save that empties or overwrites the store before
    // the new text is complete.
    EXPECT_EQ(ReadStore(), before);
    EXPECT_EQ(FolderNames(), std::set<std::string>{"settings.reg"});
}

std::u16string Digits(int n)
{
    std::u16string text;
    // Digits have the same code in UTF-16 as in char, so each one is simply widened.
    for (const char c : std::to_string(n))
        text.push_back(static_cast<char16_t>(c));
    return text;
}

// A child saves over and over and is killed at a random moment; every time the file must read
// back as the old settings or the new ones, with everything else in it intact.
TEST_F(AppSettingsTest, KilledSaveLeavesTheOldFileOrTheNewOne)
{
    std::string foreign = "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n";
    for (int i = 0; i < 20; ++i)
        foreign += "\"v" + std::to_string(i) + "\"=hex:00,11,22,33,44,55,66,77\n";
    // A long line makes writing a good part of a save without making parsing slow, so that
    // a save that is not atomic gets killed half-written within a few rounds.
    foreign += "; " + std::string(100000, 'x') + "\n";
    // Our key is not in it yet; the timed save below adds it.
    WriteStore(std::string("Windows Registry Editor Version 5.00\n\n") + foreign);

    // Kill moments spread over about twice the time one save takes here.
    const auto start = std::chrono::steady_clock::now();
    AppSettings().Save();
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    // In microseconds: a save of 3000 gives 6000, one of 100 is raised to 500, and one of 15,000
    // is cut to 20,000, which bounds the time the 150 rounds spend waiting.
    const int64_t maxDelay = std::clamp<int64_t>(2 * saveTime.count(), 500, 20000);

    const unsigned seed = std::random_device()();
    // A failure prints the seed, from which the same delays can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int64_t> delay(0, maxDelay);

    // Read after the timed save, so the first old state already holds our key with the default
    // values.
    std::string old = ReadStore();
    for (int i = 0; i < 150; ++i) {
        // Different in every round: round 7 saves 1, 107 and 글꼴7. Values found after a kill can
        // therefore be traced to that round's child.
        const AppSettings next{static_cast<uint32_t>(i % 3), static_cast<uint32_t>(100 + i),
                               u"글꼴" + Digits(i)};
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Never left but by the kill, so the child cannot return into the test. Saves after
            // the first write the same values again, which means the kill can land in any of them.
            for (;;)
                next.Save();
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        const std::string now = ReadStore();
        // The kill came before the first save took effect, so the state before still counts.
        if (now == old)
            continue;
        AppSettings loaded = kBefore;
        loaded.Load();
        // The bytes changed, so they must be a complete save of this round. A half-written file
        // would fail here or at the next check.
        ASSERT_EQ(Fields(loaded), Fields(next)) << "round " << i;
        // The other program's key and the long line are looked for as one piece, so nothing may be
        // lost, moved or inserted within them.
        ASSERT_NE(now.find(foreign), std::string::npos) << "round " << i;
        old = now;
    }
}

} // namespace
