// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fast path of the lenient UTF-8 decoder: whole blocks of valid text whose characters take
// 1 to 3 bytes (ASCII, Hangul and the Hanja of the basic plane), decoded with the vector unit.

#include <cstddef>

namespace saegimteul {

// Decodes from `p` on, while at least 16 bytes lie before `end`, and stops before anything it
// does not take: a zero byte, a character of 4 bytes, an invalid sequence (all of which the
// caller decodes one by one) or a character that may not end before `end`. Advances `p` and
// `out` past what it decoded and adds its LFs to `lineFeeds`. `out` must have room for as many
// units as there are bytes from `p` to `end`. Does nothing on a processor without SSSE3 and POPCNT.
void DecodeUtf8Blocks(const unsigned char*& p, const unsigned char* end, char16_t*& out,
                      size_t& lineFeeds);

} // namespace saegimteul
