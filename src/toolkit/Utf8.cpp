// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Utf8.h"

#include "toolkit/Utf8Blocks.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace saegimteul {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
// An invalid subpart is marked in the top bit of the line-feed count, which no count reaches:
// the decoding loop then keeps no variable more than it needs anyway, and runs as fast.
constexpr size_t kInvalidSeen = size_t(1) << 63;
constexpr uint64_t kLowBits = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;
constexpr uint64_t kLow7Bits = 0x7F7F7F7F7F7F7F7F;

// The sequence length that each first byte announces; 0 for bytes that never start one.
constexpr std::array<uint8_t, 256> kSequenceLength = [] {
    std::array<uint8_t, 256> lengths{};
    for (int b = 0; b < 0x80; ++b)
        lengths[b] = 1;
    for (int b = 0xC2; b <= 0xDF; ++b)
        lengths[b] = 2;
    for (int b = 0xE0; b <= 0xEF; ++b)
        lengths[b] = 3;
    for (int b = 0xF0; b <= 0xF4; ++b)
        lengths[b] = 4;
    return lengths;
}();

// The high bit of each byte of `w` that is zero, exactly (no borrow between bytes).
constexpr uint64_t ZeroBytes(uint64_t w)
{
    return ~(((w & kLow7Bits) + kLow7Bits) | w | kLow7Bits);
}

// Decodes the one sequence at `p` (not a zero byte), or turns its maximal invalid subpart
// into one U+FFFD and marks `lineFeeds`, checking every byte; returns where the next one starts.
const unsigned char* DecodeSequence(const unsigned char* p, const unsigned char* end,
                                    char16_t*& out, size_t& lineFeeds)
{
    const unsigned lead = *p;
    const unsigned length = kSequenceLength[lead];
    if (length == 0) {
        *out++ = kReplacement; // a continuation byte, C0, C1 or F5 to FF: never a start
        lineFeeds |= kInvalidSeen;
        return p + 1;
    }
    // The bounds of the second byte rule out overlong forms, surrogates and values above
    // U+10FFFF; every later byte is a plain continuation byte.
    unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    uint32_t cp = lead & (0xFF >> (length + 1));
    for (unsigned i = 1; i < length; ++i) {
        const unsigned b = p + i < end ? p[i] : 0;
        if (b < low || b > high) {
            *out++ = kReplacement; // the bytes taken so far are the maximal subpart
            lineFeeds |= kInvalidSeen;
            return p + i;
        }
        cp = (cp << 6) | (b & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    if (cp >= 0x10000) {
        *out++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
        *out++ = char16_t(0xDC00 + (cp & 0x3FF));
    } else {
        *out++ = char16_t(cp);
    }
    return p + length;
}

} // namespace

DecodedPiece DecodeUtf8Lenient(std::string_view bytes, char16_t* out, bool more)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    // Where the last sequence may start; every sequence that starts before it can be told
    // complete or invalid from the bytes at hand.
    const auto* const stop = !more ? end : bytes.size() > 3 ? end - 3 : begin;
    const unsigned char* p = begin;
    char16_t* o = out;
    size_t lineFeeds = 0;
    bool ended = false;
    while (p < stop) {
        DecodeUtf8Blocks(p, end, o, lineFeeds);
        if (p >= stop)
            break;
        // Three-byte characters (Hangul, Hanja) are the common case of word lists, and come in
        // runs: a word's syllables, taken in one tight loop.
        while (p < stop && end - p >= 3 && (*p & 0xF0) == 0xE0) {
            const unsigned b1 = p[1];
            const unsigned b2 = p[2];
            const unsigned cp = ((*p & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
            if (((b1 & 0xC0) | ((b2 & 0xC0) >> 2)) != 0xA0 || cp < 0x800 || (cp & 0xF800) == 0xD800)
                break; // an invalid one: DecodeSequence tells its maximal subpart
            *o++ = char16_t(cp);
            p += 3;
        }
        if (p >= stop)
            break;
        const unsigned c = *p;
        if (c < 0x80) {
            // Eight ASCII bytes at a time while there is no zero byte among them.
            uint64_t w;
            if (end - p >= 8 && (std::memcpy(&w, p, 8), (w & kHighBits) == 0) &&
                ZeroBytes(w) == 0) {
                lineFeeds += size_t(std::popcount(ZeroBytes(w ^ (kLowBits * '\n'))));
                for (int i = 0; i < 8; ++i)
                    o[i] = char16_t(p[i]);
                p += 8;
                o += 8;
                continue;
            }
            if (c == 0) {
                ended = true;
                break;
            }
            lineFeeds += c == '\n';
            *o++ = char16_t(c);
            ++p;
            continue;
        }
        p = DecodeSequence(p, end, o, lineFeeds);
    }
    return {size_t(p - begin), size_t(o - out), lineFeeds & ~kInvalidSeen, ended,
            (lineFeeds & kInvalidSeen) != 0};
}

std::u16string DecodeUtf8Lenient(std::string_view bytes)
{
    std::u16string text(bytes.size(), u'\0');
    text.resize(DecodeUtf8Lenient(bytes, text.data()).units);
    return text;
}

std::optional<std::u16string> DecodeUtf8Strict(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        size_t length = 0;
        char32_t c = 0;
        char32_t min = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            min = 0x10000;
        } else {
            return std::nullopt;
        }
        if (length > bytes.size() - i)
            return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        if (c < 0x10000) {
            text.push_back(static_cast<char16_t>(c));
        } else {
            c -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
        i += length;
    }
    return text;
}

void AppendUtf8(std::string& bytes, char32_t c)
{
    if (c < 0x80) {
        bytes.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char* EncodeUtf8Lenient(std::u16string_view text, char* at)
{
    // A unit takes at most 3 bytes, a pair 4 for its 2.
    auto* out = reinterpret_cast<unsigned char*>(at);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c < 0x80 || (c >= 0x800 && (c < 0xD800 || c > 0xDFFF))) {
            // ASCII and three bytes (the spaces and the syllables of a reading) are written
            // alike, without a branch on which it is: ASCII leaves two bytes for the next one.
            const bool ascii = c < 0x80;
            out[0] = static_cast<unsigned char>(ascii ? c : 0xE0 | (c >> 12));
            out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            out += ascii ? 1 : 3;
        } else if (c < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            const char32_t codePoint =
                0x10000 + ((c - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00);
            *out++ = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        } else {
            *out++ = '?';
        }
    }
    return reinterpret_cast<char*>(out);
}

std::optional<std::string> EncodeUtf8(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return std::nullopt;
        }
        AppendUtf8(bytes, c);
    }
    return bytes;
}

} // namespace saegimteul
