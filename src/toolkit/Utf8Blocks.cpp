// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Utf8Blocks.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <array>
#include <bit>
#include <cstdint>
#include <immintrin.h>

namespace saegimteul {

namespace {

// For the characters that start in 8 bytes (bit i of the index: one starts at byte i), where
// the first three bytes of each go in a 32-bit lane, in order, zero above them: lanes 0 to 3
// in the first half, 4 to 7 in the second.
struct Gather
{
    alignas(16) uint8_t lanes[2][16];
};

constexpr std::array<Gather, 256> kGathers = [] {
    std::array<Gather, 256> gathers{};
    for (unsigned starts = 0; starts < 256; ++starts) {
        Gather& g = gathers[starts];
        for (auto& half : g.lanes)
            for (uint8_t& b : half)
                b = 0x80; // zero
        unsigned lane = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if (((starts >> i) & 1) == 0)
                continue;
            for (unsigned k = 0; k < 3; ++k)
                g.lanes[lane / 4][4 * (lane % 4) + k] = uint8_t(i + k);
            ++lane;
        }
    }
    return gathers;
}();

// The units of four characters, each in a lane as Gather puts it: an ASCII byte alone, or a
// three-byte lead and its two continuations.
__attribute__((target("ssse3,popcnt"))) inline __m128i Units(__m128i lanes)
{
    const __m128i three =
        _mm_cmpeq_epi32(_mm_and_si128(lanes, _mm_set1_epi32(0x80)), _mm_set1_epi32(0x80));
    const __m128i decoded =
        _mm_or_si128(_mm_or_si128(_mm_slli_epi32(_mm_and_si128(lanes, _mm_set1_epi32(0x0F)), 12),
                                  _mm_and_si128(_mm_srli_epi32(lanes, 2), _mm_set1_epi32(0xFC0))),
                     _mm_and_si128(_mm_srli_epi32(lanes, 16), _mm_set1_epi32(0x3F)));
    return _mm_or_si128(_mm_and_si128(three, decoded),
                        _mm_andnot_si128(three, _mm_and_si128(lanes, _mm_set1_epi32(0x7F))));
}

// Decodes the characters that start in the first 8 bytes of `bytes` (bit i of `starts`: one
// starts at byte i) to `out`, writing 4 units or 8; returns how many are theirs.
__attribute__((target("ssse3,popcnt"))) inline unsigned DecodeHalf(__m128i bytes, unsigned starts,
                                                                   char16_t* out)
{
    const Gather& g = kGathers[starts];
    const __m128i low = Units(
        _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(g.lanes[0]))));
    // The low unit of each lane, the four of a vector in its low half.
    const __m128i pack = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    const unsigned count = unsigned(std::popcount(starts));
    if (count <= 4) { // as in most text of three-byte characters
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(low, pack));
        return count;
    }
    const __m128i high = Units(
        _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(g.lanes[1]))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_unpacklo_epi64(_mm_shuffle_epi8(low, pack), _mm_shuffle_epi8(high, pack)));
    return count;
}

// Blocks of 16 bytes at fixed places, so that no block waits for the one before it: each
// decodes the characters that start in it, reading the continuations of its last one beyond.
__attribute__((target("ssse3,popcnt"))) void
DecodeSsse3(const unsigned char*& p, const unsigned char* end, char16_t*& out, size_t& lineFeeds)
{
    const auto mask = [](__m128i m) { return unsigned(_mm_movemask_epi8(m)); };
    const auto equal = [](__m128i v, int b) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(char(b))); };
    const auto masked = [](__m128i v, int m) { return _mm_and_si128(v, _mm_set1_epi8(char(m))); };
    const __m128i zero = _mm_setzero_si128();
    unsigned carried = 0; // the continuations that the block before called for in this one
    while (end - p >= 24) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned high = mask(v); // bytes from 0x80 on
        const unsigned zeros = mask(_mm_cmpeq_epi8(v, zero));
        const unsigned lineFeeds16 = mask(equal(v, '\n'));
        if ((high | zeros) == 0) { // sixteen ASCII characters (none carried: they would be high)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
            lineFeeds += size_t(std::popcount(lineFeeds16));
            p += 16;
            out += 16;
            continue;
        }
        const __m128i back = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        // Bit i: byte i is a continuation; 16 and 17 are the two bytes after the block.
        const unsigned continuation = mask(equal(masked(v, 0xC0), 0x80)) |
                                      ((mask(equal(masked(back, 0xC0), 0x80)) >> 8) << 16);
        const unsigned lead3 = mask(equal(masked(v, 0xF0), 0xE0));
        const unsigned ascii = ~(high | zeros) & 0xFFFF;
        const unsigned wanted = (lead3 << 1) | (lead3 << 2) | carried;
        // Whether the byte after each one is below A0: after E0 it makes an overlong form,
        // after ED it is wanted (A0 and above make a surrogate).
        const unsigned nextBelowA0 = mask(
            _mm_cmplt_epi8(_mm_xor_si128(next, _mm_set1_epi8(char(0x80))), _mm_set1_epi8(0x20)));
        const unsigned overlongOrSurrogate =
            (mask(equal(v, 0xE0)) & nextBelowA0) | (mask(equal(v, 0xED)) & ~nextBelowA0);
        // Valid when every byte is ASCII other than zero, a three-byte lead or a continuation,
        // the continuations are exactly those the leads call for (those after the block at
        // least), and no form is overlong or a surrogate. Anything else is left to the caller,
        // from the first character that starts in this block on.
        if ((ascii | lead3 | (continuation & 0xFFFF)) != 0xFFFF ||
            ((continuation ^ wanted) & 0xFFFF) != 0 || (wanted & ~continuation) != 0 ||
            overlongOrSurrogate != 0)
            break;
        carried = wanted >> 16;
        const unsigned starts = ascii | lead3;
        out += DecodeHalf(v, starts & 0xFF, out);
        out += DecodeHalf(back, starts >> 8, out);
        lineFeeds += size_t(std::popcount(lineFeeds16));
        p += 16;
    }
    p += std::popcount(carried);
}

bool HasVectorUnit()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
}

} // namespace

void DecodeUtf8Blocks(const unsigned char*& p, const unsigned char* end, char16_t*& out,
                      size_t& lineFeeds)
{
    static const bool vectorUnit = HasVectorUnit();
    if (vectorUnit)
        DecodeSsse3(p, end, out, lineFeeds);
}

#else

void DecodeUtf8Blocks(const unsigned char*&, const unsigned char*, char16_t*&, size_t&) {}

#endif

} // namespace saegimteul
