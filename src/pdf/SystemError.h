// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <system_error>

namespace saegimteul {

// The reason the system call that just failed gave, as errno holds it. Qt's file classes tell the
// reason of a failed open, write or rename only there: errno is cleared before such a call, so
// that a call that failed without a system call leaves no stale reason (an empty one).
inline std::error_code LastError()
{
    return std::error_code(errno, std::system_category());
}

} // namespace saegimteul
