// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the word lists are: the program's own folder "Data" (beside it, or installed under
// share/saegimteul), the user's own folder of lists, and their "*.txt" files.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace saegimteul {

// The files the file list offers.
inline constexpr std::u16string_view kWordListPattern = u"*.txt";

// The folder of the running executable (from /proc/self/exe), worked out on the first call
// and kept for the life of the process; empty if it cannot be had.
const std::filesystem::path& ProgramFolder();

// The program's own folder of data `name`: ProgramFolder() / name, as in the build tree, when
// that is a folder; else the installed <prefix>/share/saegimteul/name of a program in
// <prefix>/bin, when that is one; else ProgramFolder() / name all the same.
std::filesystem::path ProgramDataFolder(std::string_view name);

// Where the bundled word lists live: ProgramDataFolder("Data").
std::filesystem::path DataFolder();

// Where the user keeps word lists of their own: Saegimteul/Data in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share). Empty when there is no home to put it in; the folder
// itself need not exist.
std::filesystem::path UserDataFolder();

// The paths (folder / name) of the entries of `folder` whose names match the wildcard
// `pattern` ("*" any run, "?" any one UTF-16 unit; A to Z without case) and that are regular
// files or links to them, in the order the file system gives them, unsorted. A folder that is
// missing or cannot be read gives nothing; an error part-way ends the list where it is.
std::vector<std::filesystem::path> ListFilesMatching(const std::filesystem::path& folder,
                                                     std::u16string_view pattern);

// The text after the last "/" of `path`; all of it when it holds none. "\" and "|" are ordinary
// characters of a Linux file name.
std::u16string NameFromPath(std::u16string_view path);

} // namespace saegimteul
