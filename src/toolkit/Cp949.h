// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// CP949, the Windows code page for Korean (a superset of EUC-KR), to UTF-16 through the C
// library's iconv: the encoding of word lists saved by older Windows programs.

#include "toolkit/DecodedPiece.h"

#include <iconv.h>
#include <memory>
#include <string_view>
#include <type_traits>

namespace saegimteul {

class CCp949Decoder
{
public:
    CCp949Decoder();

    // Decodes CP949 up to the first zero byte or the end of `bytes`, whichever comes first, into
    // `out`, which must have room for bytes.size() code units (CP949 never takes more). It stops
    // at the first sequence that is no CP949 character, `invalid` set, having written what came
    // before; without a converter (the C library lacks it, or memory) nothing is valid. With
    // `more`, the text goes on in bytes that a later call gets, and a character cut by the end of
    // `bytes` is left for that call; otherwise, or before the zero byte, it becomes one U+FFFD.
    DecodedPiece Decode(std::string_view bytes, char16_t* out, bool more);

private:
    struct Closer
    {
        void operator()(iconv_t converter) const { iconv_close(converter); }
    };
    std::unique_ptr<std::remove_pointer_t<iconv_t>, Closer> m_iconv; // none without a converter
};

} // namespace saegimteul
