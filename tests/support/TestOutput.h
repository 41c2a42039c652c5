// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the tests name the rows of their tables and show texts in their messages.

#include "toolkit/Utf8.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace saegimteul {

// Names the rows of a table test after their `name` field.
struct RowName
{
    template<class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};

// UTF-8 for test output; a lone surrogate shows as \uXXXX.
inline std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (const std::optional<std::string> bytes = EncodeUtf8(text.substr(i, pair ? 2 : 1))) {
            out += *bytes;
            i += pair ? 1 : 0;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(text[i]));
            out += escape;
        }
    }
    return out;
}

} // namespace saegimteul
