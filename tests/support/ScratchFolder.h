// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Folders and files of a test's own: a scratch folder removed at the end, files written from
// bytes and read back as bytes.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace saegimteul {

// A fresh folder under the temp folder (or `parent`), removed with everything in it at the end.
// A folder that cannot be made fails the test, and Path() is then empty.
class CScratchFolder
{
public:
    explicit CScratchFolder(
        const std::filesystem::path& parent = std::filesystem::temp_directory_path())
    {
        std::string pattern = (parent / "saegimteul-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        else
            ADD_FAILURE() << "cannot make a scratch folder in " << parent;
    }
    ~CScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const
    {
        return m_path / name;
    }

    // A subfolder, made now; fails the test when it cannot be.
    std::filesystem::path Make(const std::filesystem::path& name) const
    {
        EXPECT_FALSE(m_path.empty()) << "no scratch folder";
        std::error_code error;
        std::filesystem::create_directories(m_path / name, error);
        EXPECT_FALSE(error) << error.message();
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};

// Writes `bytes` to `path`, replacing what was there and making the folders it needs.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace saegimteul
