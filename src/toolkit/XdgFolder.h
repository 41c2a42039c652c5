// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the user's own files of a kind go, by the XDG base-directory rules.

#include <filesystem>

namespace saegimteul {

// The folder named by the environment variable `variable` (say XDG_CONFIG_HOME) when it holds an
// absolute path; else `homeRelative` (say ".config") under the user's home, $HOME or, without an
// absolute one, the home of the password database. A relative value is invalid and ignored.
// Empty when there is no absolute home either.
std::filesystem::path XdgFolder(const char* variable, const char* homeRelative);

} // namespace saegimteul
