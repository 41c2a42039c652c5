// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/DataFolder.h"

#include "support/IniFiles.h"

#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace saegimteul;

namespace fs = std::filesystem;

namespace {

// The names of `folder` in the order the file system reports them.
std::vector<std::string> RawOrder(const fs::path& folder)
{
    // The expected order comes from readdir() itself, since it differs between file systems and
    // cannot be written down. The result also holds "." and ".." and the files that do not match;
    // Expected() filters them out.
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* entry = readdir(dir))
        names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

std::vector<std::string> Names(const std::vector<fs::path>& paths)
{
    std::vector<std::string> names;
    for (const fs::path& path : paths)
        names.push_back(path.filename().string());
    return names;
}

class DataFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Created out of order, and enough of them that a sorted list would show.
        for (const int i : {7, 3, 11, 0, 19, 5, 14, 1, 9, 16, 2, 18, 6, 12, 4, 17, 8, 13, 10, 15})
            WriteFile(m_folder / ("w" + std::to_string(100 + i).substr(1) + ".txt"), "[data]\n");
        // The first two differ from the pattern only in case. The rest come close without
        // matching: "txt" has no dot, and "b.txt.bak" does not end in ".txt".
        for (const char* name : {"a.TXT", "WORDS.TXT", "notes.doc", "txt", "b.txt.bak"})
            WriteFile(m_folder / name, "");
        // From here on the names match but the type matters: a folder must not be listed as a
        // file.
        fs::create_directory(m_folder / "old.txt");
        // A named pipe must be left out too: opening one to read would wait until something writes
        // to it.
        mkfifo((m_folder / "x.txt").c_str(), 0600);
        // A link counts as what it leads to. This one reaches a regular file and is listed; the
        // next two reach nothing and a folder, and are not.
        fs::create_symlink(m_folder / "a.TXT", m_folder / "link.txt");
        fs::create_symlink(m_folder / "gone", m_folder / "broken.txt");
        fs::create_symlink(m_folder / "old.txt", m_folder / "folderlink.txt");
    }

    // The raw order, keeping only `listed`.
    std::vector<std::string> Expected(const std::set<std::string>& listed) const
    {
        std::vector<std::string> names;
        for (const std::string& name : RawOrder(m_folder.Path())) {
            if (listed.count(name))
                names.push_back(name);
        }
        return names;
    }

    CScratchFolder m_folder;
};

TEST_F(DataFolderTest, ListsMatchingFilesInFileSystemOrder)
{
    // old.txt, x.txt, broken.txt and folderlink.txt are absent on purpose: their names match, but
    // none of them is a regular file or leads to one.
    std::set<std::string> listed = {"a.TXT", "WORDS.TXT", "link.txt"};
    // Adding 100 and cutting the first digit pads to two places: 7 gives "107", then "07", so
    // w07.txt.
    for (int i = 0; i < 20; ++i)
        listed.insert("w" + std::to_string(100 + i).substr(1) + ".txt");
    const std::vector<fs::path> files = ListFilesMatching(m_folder.Path(), kWordListPattern);
    EXPECT_EQ(Names(files), Expected(listed));
    // Stops the test here on an empty result, as files[0] below would read past the end.
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files[0].parent_path(), m_folder.Path());
}

TEST_F(DataFolderTest, WildcardsMatchWithoutCase)
{
    // "?" stands for exactly one character, so W0? takes w00 to w09 and leaves w10 to w19.
    std::set<std::string> listed;
    for (int i = 0; i < 10; ++i)
        listed.insert("w0" + std::to_string(i) + ".txt");
    EXPECT_EQ(Names(ListFilesMatching(m_folder.Path(), u"W0?.TXT")), Expected(listed));
    // The pattern needs a second dot after a "t", which only b.txt.bak has. A "*" may cover
    // several characters or none.
    EXPECT_EQ(Names(ListFilesMatching(m_folder.Path(), u"*.t*t.*")), Expected({"b.txt.bak"}));
    EXPECT_EQ(Names(ListFilesMatching(m_folder.Path(), u"*o*s*")),
              Expected({"WORDS.TXT", "notes.doc"}));
    // Without wildcards the whole name must be equal; names that merely end in "txt" do not count.
    EXPECT_EQ(Names(ListFilesMatching(m_folder.Path(), u"txt")), Expected({"txt"}));
}

TEST(DataFolder, MissingFolderGivesNothing)
{
    // "Data" is never created in the scratch folder, so a missing folder must give an empty list
    // and not an exception.
    const CScratchFolder folder;
    EXPECT_TRUE(ListFilesMatching(folder / "Data", kWordListPattern).empty());
}

TEST(DataFolder, ProgramFolderIsTheExecutablesFolder)
{
    // canonical() resolves links on both sides, so two spellings of the same folder compare equal.
    EXPECT_EQ(fs::canonical(ProgramFolder()), fs::canonical(SAEGIMTEUL_TEST_BINARY_DIR));
    EXPECT_EQ(DataFolder(), ProgramFolder() / "Data");
}

TEST(DataFolder, UserDataFolderIsInTheUsersDataFolder)
{
    // An empty optional means the variable was not set, which differs from set but empty. The
    // value is copied because setenv() may invalidate the pointer getenv() gave.
    std::optional<std::string> saved[2];
    const char* names[] = {"XDG_DATA_HOME", "HOME"};
    for (size_t i = 0; i < 2; ++i) {
        if (const char* value = std::getenv(names[i]))
            saved[i] = value;
    }
    ::setenv("HOME", "/h", 1);
    ::setenv("XDG_DATA_HOME", "/x/share", 1);
    // Both variables are set here, and XDG_DATA_HOME wins over HOME.
    EXPECT_EQ(UserDataFolder(), "/x/share/Saegimteul/Data");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataFolder(), "/h/.local/share/Saegimteul/Data");
    // Puts the environment back for the tests that run later in this process. The checks above are
    // EXPECT, not ASSERT, so a failed one still gets here.
    for (size_t i = 0; i < 2; ++i) {
        if (saved[i])
            ::setenv(names[i], saved[i]->c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

// The name is all that follows the last "/": "a\\b/c|d" gives "c|d", a path without "/" is
// returned whole, and one that ends in "/" gives an empty name.
TEST(DataFolder, NameFromPath)
{
    const struct
    {
        std::u16string path;
        std::u16string name;
    } rows[] = {
        {u"/home/me/Data/a.txt", u"a.txt"},
        // Only "/" separates: "\\" and "|" are a Linux file name's own characters.
        {u"/data/Q|A.txt", u"Q|A.txt"},
        {u"/data/a\\b.txt", u"a\\b.txt"},
        {u"D:\\Cards\\한자.txt", u"D:\\Cards\\한자.txt"},
        {u"a\\b/c|d", u"c|d"},
        {u"plain.txt", u"plain.txt"},
        {u"folder/", u""},
        {u"", u""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NameFromPath(row.path), row.name) << Utf8(row.path);
}

} // namespace
