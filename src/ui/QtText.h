// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The layers below hold their texts as UTF-16 and their paths as the system's bytes; Qt's
// widgets take a QString. These make the one from the other at the ui layer's edge.

#include "toolkit/Utf8.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace saegimteul {

// `text`, UTF-16, as a QString.
inline QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// `text`, UTF-8 (a reading of libhangul's, a layout's name), as a QString.
inline QString Utf8Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The context of the program's own texts in its translations (res/translations/*.ts).
inline constexpr char kTextContext[] = "saegimteul";

// `text`, a Korean text of the window (messages/Messages.h, kProgramName), as the window shows
// it: in the language of the translation installed (ui/Translation.h), else as it is.
inline QString Tr(std::u16string_view text)
{
    return QCoreApplication::translate(kTextContext, Text(text).toUtf8().constData());
}

// `count` with its digits grouped in thousands, as the window's texts write a number of sheets
// ("138,204"), whatever the locale's own way.
inline QString GroupedNumber(int64_t count)
{
    return QLocale(QLocale::Korean, QLocale::SouthKorea).toString(qlonglong(count));
}

// `path` as the user reads it: its bytes as UTF-8, an invalid sequence shown as U+FFFD.
inline QString PathText(const std::filesystem::path& path)
{
    return Text(DecodeUtf8Lenient(path.native()));
}

} // namespace saegimteul
