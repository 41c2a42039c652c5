// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/XdgFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace saegimteul {

namespace fs = std::filesystem;

// Tries three sources in turn, each of which counts only when its first character is a slash; the
// variable's path is returned as it stands, the two homes get `homeRelative` appended.
fs::path XdgFolder(const char* variable, const char* homeRelative)
{
    if (const char* xdg = std::getenv(variable); xdg != nullptr && xdg[0] == '/')
        return xdg;
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return fs::path(home) / homeRelative;
    if (const passwd* user = ::getpwuid(::getuid());
        user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/')
        return fs::path(user->pw_dir) / homeRelative;
    return {};
}

} // namespace saegimteul
