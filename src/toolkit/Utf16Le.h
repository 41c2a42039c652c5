// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// UTF-16LE: code units as pairs of bytes, the low byte first, as registry strings and marked
// word lists hold them. Units are taken as they are; nothing checks for well-formed UTF-16.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace saegimteul {

// The unit whose low byte is at `bytes` and whose high byte follows it.
constexpr char16_t Utf16LeUnit(const unsigned char* bytes)
{
    return char16_t(bytes[0] | (bytes[1] << 8));
}

// Each unit of `text` as two bytes, the low byte first.
std::vector<uint8_t> PackUtf16Le(std::u16string_view text);

// The units of `bytes`, two bytes each; an odd last byte is the low byte of a last unit.
std::u16string UnpackUtf16Le(std::span<const uint8_t> bytes);

} // namespace saegimteul
