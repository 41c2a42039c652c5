// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/StoreValues.h"

#include "toolkit/Utf16Le.h"

namespace saegimteul {

std::optional<uint32_t> NumberFrom(const std::optional<RegValue>& value)
{
    // The limit of 4 bytes also keeps the shifts below at 24 bits or less, within the width of
    // `number`.
    if (!value || value->data.size() > 4)
        return std::nullopt;
    uint32_t number = 0;
    // Bytes 10 27 (hex) give 0x10 | 0x27 << 8 = 0x2710; bytes not present count as zero, so empty
    // data gives 0.
    for (size_t i = 0; i < value->data.size(); ++i)
        number |= static_cast<uint32_t>(value->data[i]) << (8 * i);
    return number;
}

std::optional<std::u16string> TextFrom(const std::optional<RegValue>& value)
{
    if (!value || value->data.empty() ||
        (value->type != kRegSz && value->type != kRegExpandSz && value->type != kRegMultiSz))
        return std::nullopt;
    const std::u16string text = UnpackUtf16Le(value->data);
    // Without a null, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find(u'\0'));
}

RegValue DwordValue(uint32_t number)
{
    return RegValue{kRegDword,
                    {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                     static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)}};
}

RegValue SzValue(std::u16string_view text)
{
    // An empty text, or one starting with a null, leaves no data bytes, which TextFrom reads as
    // none.
    return RegValue{kRegSz, PackUtf16Le(text.substr(0, text.find(u'\0')))};
}

} // namespace saegimteul
