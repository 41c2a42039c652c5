// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/XdgFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

using namespace saegimteul;

namespace fs = std::filesystem;

namespace {

// An unset variable gives nullopt and an empty one gives "", so the two stay apart. The text is
// copied because a later setenv or unsetenv may invalidate getenv's pointer.
std::optional<std::string> Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Passing nullopt removes the variable, so a value read by Env is put back exactly, even when it
// was unset.
void SetEnv(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

// Sets XDG_DATA_HOME and HOME for one test and puts them back after it.
class XdgFolderTest : public testing::Test
{
protected:
    void TearDown() override
    {
        SetEnv("XDG_DATA_HOME", m_savedXdg);
        SetEnv("HOME", m_savedHome);
    }

private:
    // These initialisers run as the fixture is constructed, before the test body changes either
    // variable.
    std::optional<std::string> m_savedXdg = Env("XDG_DATA_HOME");
    std::optional<std::string> m_savedHome = Env("HOME");
};

TEST_F(XdgFolderTest, TakesTheVariableThenTheHome)
{
    // The last two rows expect this user's home from the password database, so a missing entry
    // ends the test here.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const fs::path database = fs::path(user->pw_dir) / ".local/share";
    const struct
    {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    } rows[] = {
        {"the variable", "/x/share", "/h", "/x/share"},
        {"unset: the home", std::nullopt, "/h", "/h/.local/share"},
        {"empty: the home", "", "/h", "/h/.local/share"},
        {"relative: ignored", "share", "/h", "/h/.local/share"},
        {"no home: the password database's", std::nullopt, std::nullopt, database},
        {"a relative home: the password database's", std::nullopt, "h", database},
    };
    for (const auto& row : rows) {
        // Both variables are set or removed for each row, so nothing carries over from the one
        // before.
        SetEnv("XDG_DATA_HOME", row.xdg);
        SetEnv("HOME", row.home);
        EXPECT_EQ(XdgFolder("XDG_DATA_HOME", ".local/share"), row.expected) << row.name;
    }
}

} // namespace
