// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace saegimteul {

// What one call of a streaming decoder made of a piece of bytes.
struct DecodedPiece
{
    size_t consumed;  // bytes taken; with `more`, the rest (a character that may go on in the
                      // next piece, at most 3 bytes) is for the next call
    size_t units;     // UTF-16 code units written
    size_t lineFeeds; // how many of them are LF
    bool ended;       // a zero byte ended the text
    bool invalid;     // the bytes held a sequence that is no character of the encoding
};

} // namespace saegimteul
