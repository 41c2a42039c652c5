// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// UTF-8 to and from UTF-16: a lenient decoder for word lists and file names, which gives every
// byte string a text, and a strict decoder and encoder for the settings store, which refuse
// anything that would not read back the same.

#include "toolkit/DecodedPiece.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace saegimteul {

// Decodes UTF-8 up to the first zero byte or the end of `bytes`, whichever comes first, into
// `out`, which must have room for bytes.size() code units (never more are written). Every
// maximal invalid subpart (a stray or truncated sequence, an overlong form, an encoded
// surrogate, a value above U+10FFFF) becomes one U+FFFD, as the platform converter does;
// characters above U+FFFF become surrogate pairs. With `more`, the text goes on in bytes that
// a later call gets: the last 3 bytes, which may begin a sequence that goes on there, are left
// for that call, so that a text decodes alike whatever its pieces. `invalid` tells whether a
// U+FFFD stands for an invalid subpart (a U+FFFD written as such is valid), so that one pass
// both decodes and tells valid UTF-8 from other text.
DecodedPiece DecodeUtf8Lenient(std::string_view bytes, char16_t* out, bool more = false);

// The same decoding into a string; never fails, so any byte string (a file name) has a text.
std::u16string DecodeUtf8Lenient(std::string_view bytes);

// The UTF-16 of `bytes` when they are well-formed UTF-8 throughout, zero bytes included; none
// for any overlong form, encoded surrogate, value above U+10FFFF, stray or cut sequence.
std::optional<std::u16string> DecodeUtf8Strict(std::string_view bytes);

// Appends the UTF-8 of the code point `c` (at most U+10FFFF, not a surrogate) to `bytes`.
void AppendUtf8(std::string& bytes, char32_t c);

// The most bytes EncodeUtf8Lenient writes for `units` units of text.
constexpr size_t MaxUtf8Bytes(size_t units)
{
    return 3 * units;
}

// Writes the UTF-8 of `text` at `out`, each lone surrogate as "?", as QString::toUtf8 writes it,
// and returns the end of what it wrote: the tool's output straight into its buffer, without a
// QString and a QByteArray for each text. `out` must have room for MaxUtf8Bytes(text.size()).
char* EncodeUtf8Lenient(std::u16string_view text, char* out);

// The UTF-8 of well-formed UTF-16; none when it holds a lone surrogate.
std::optional<std::string> EncodeUtf8(std::u16string_view text);

} // namespace saegimteul
