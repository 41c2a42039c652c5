// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixture of the tests that read and write the settings store: every test gets its own
// configuration folder in XDG_CONFIG_HOME, and the environment back as it was after it.

#include "support/ScratchFolder.h"
#include "support/TestOutput.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace saegimteul {

class ConfigFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedXdg = Env("XDG_CONFIG_HOME");
        m_savedHome = Env("HOME");
        std::string path =
            (std::filesystem::temp_directory_path() / "saegimteul-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(path.data()), nullptr);
        m_config = path;
        ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }

    void TearDown() override
    {
        namespace fs = std::filesystem;
        std::error_code error;
        for (const fs::path& folder : {m_config, Folder()})
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(m_config, error);
        SetEnv("XDG_CONFIG_HOME", m_savedXdg);
        SetEnv("HOME", m_savedHome);
    }

    static std::optional<std::string> Env(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    static void SetEnv(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::filesystem::path Folder() const { return m_config / "Saegimteul"; }
    std::filesystem::path Store() const { return Folder() / "settings.reg"; }

    void WriteStore(std::string_view text) const
    {
        WriteFile(Store(), text);
    }

    std::string ReadStore() const { return ReadFile(Store()); }

    // The names in the folder, to see that no temporary file is left.
    std::set<std::string> FolderNames() const
    {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Folder(), error))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::filesystem::path m_config;

private:
    std::optional<std::string> m_savedXdg;
    std::optional<std::string> m_savedHome;
};

} // namespace saegimteul
