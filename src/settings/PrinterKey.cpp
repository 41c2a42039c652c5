// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PrinterKey.h"

#include "settings/Names.h"
#include "toolkit/Utf8.h"

namespace saegimteul {

namespace {

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Whether the code unit at `i` is written as an escape. A `%` stands as it is unless two hex
// digits follow it, which would read back as the escape of another character.
bool Escaped(std::u16string_view name, size_t i)
{
    const char16_t c = name[i];
    if (c == u'%')
        return i + 2 < name.size() && IsHexDigit(name[i + 1]) && IsHexDigit(name[i + 2]);
    return c == u'\\' || c < 0x20 || c == 0x7F;
}

} // namespace

std::optional<std::string> PrinterKeyPath(std::u16string_view printerName)
{
    if (printerName.empty())
        return std::nullopt;
    std::u16string escaped;
    for (size_t i = 0; i < printerName.size(); ++i) {
        if (!Escaped(printerName, i)) {
            escaped.push_back(printerName[i]);
            continue;
        }
        static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
        escaped += {u'%', kDigits[printerName[i] >> 4], kDigits[printerName[i] & 0xF]};
    }
    const std::optional<std::string> utf8 = EncodeUtf8(escaped);
    if (!utf8)
        return std::nullopt;
    return std::string(kProgramKey) + "\\" + *utf8;
}

} // namespace saegimteul
