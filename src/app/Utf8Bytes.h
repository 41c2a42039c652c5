// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tool's output is UTF-8; a lone surrogate of a word list comes out as U+FFFD.

#include <QByteArray>
#include <QString>
#include <string_view>

namespace saegimteul {

inline QByteArray Utf8(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toUtf8();
}

inline QByteArray Utf8(char32_t c)
{
    return QString::fromUcs4(&c, 1).toUtf8();
}

} // namespace saegimteul
