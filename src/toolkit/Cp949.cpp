// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Cp949.h"

#include <algorithm>
#include <bit>
#include <cerrno>

namespace saegimteul {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

iconv_t OpenConverter()
{
    const iconv_t converter =
        iconv_open(std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE", "CP949");
    return converter == kNoConverter ? nullptr : converter;
}

} // namespace

CCp949Decoder::CCp949Decoder() : m_iconv(OpenConverter()) {}

DecodedPiece CCp949Decoder::Decode(std::string_view bytes, char16_t* out, bool more)
{
    if (!m_iconv)
        return {0, 0, 0, false, true};
    // No CP949 character holds a zero byte: the text ends there.
    const size_t zero = bytes.find('\0');
    const bool ended = zero != std::string_view::npos;
    if (ended) {
        bytes = bytes.substr(0, zero);
        more = false;
    }
    char* in = const_cast<char*>(bytes.data()); // iconv reads through a pointer to non-const
    size_t inLeft = bytes.size();
    char* outAt = reinterpret_cast<char*>(out);
    size_t outLeft = bytes.size() * sizeof(char16_t);
    bool invalid = false;
    if (iconv(m_iconv.get(), &in, &inLeft, &outAt, &outLeft) == size_t(-1)) {
        if (errno != EINVAL) {
            invalid = true; // EILSEQ; E2BIG would be a character of more units than bytes
        } else if (!more) {
            const char16_t replacement = 0xFFFD; // a character cut short by the end of the text
            std::copy_n(reinterpret_cast<const char*>(&replacement), sizeof replacement, outAt);
            outAt += sizeof replacement;
            inLeft = 0;
        }
    }
    const size_t units = size_t(outAt - reinterpret_cast<char*>(out)) / sizeof(char16_t);
    return {bytes.size() - inLeft, units, size_t(std::count(out, out + units, u'\n')), ended,
            invalid};
}

} // namespace saegimteul
