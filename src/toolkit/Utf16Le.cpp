// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Utf16Le.h"

namespace saegimteul {

// Converts between units and byte pairs by shifts and masks, so the host's byte order never
// matters; unpacking packed text restores it.
std::vector<uint8_t> PackUtf16Le(std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * text.size());
    for (const char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

std::u16string UnpackUtf16Le(std::span<const uint8_t> bytes)
{
    std::u16string text;
    text.reserve((bytes.size() + 1) / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(Utf16LeUnit(&bytes[i]));
    // The bytes 41 00 42 give U+0041 in the loop and U+0042 here, with a zero high byte.
    if (bytes.size() % 2 != 0)
        text.push_back(char16_t(bytes.back()));
    return text;
}

} // namespace saegimteul
