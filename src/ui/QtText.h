#pragma once

// The layers below hold their texts as UTF-16 and their paths as the system's bytes; Qt's
// widgets take a QString. These make the one from the other at the ui layer's edge.

#include "toolkit/Utf8.h"

#include <QString>
#include <filesystem>
#include <string_view>

namespace saegimteul {

// `text`, UTF-16, as a QString.
inline QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// `path` as the user reads it: its bytes as UTF-8, an invalid sequence shown as U+FFFD.
inline QString PathText(const std::filesystem::path& path)
{
    return Text(DecodeUtf8Lenient(path.native()));
}

} // namespace saegimteul
