// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace saegimteul {

// Sends one printf-style line to the trace receiver, a datagram socket named LogTap in
// $XDG_RUNTIME_DIR, when one is bound there; otherwise nothing is formatted or sent. The
// receiver gets the line as UTF-16LE (the format and its strings are UTF-8) with its
// terminating null, cut after 4,096 units. Never blocks: a full receiver loses the line.
void SendTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace saegimteul
