// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A failed expectation on a load's result or on a page range's names it instead of showing its
// bytes; the wordlist and the robustness tests compare them.

#include "wordlist/PageRange.h"
#include "wordlist/WordList.h"

#include <ostream>

namespace saegimteul {

inline void PrintTo(LoadResult result, std::ostream* out)
{
    switch (result) {
    case LoadResult::Ok:
        *out << "Ok";
        return;
    case LoadResult::OpenFailed:
        *out << "OpenFailed";
        return;
    case LoadResult::NoData:
        *out << "NoData";
        return;
    case LoadResult::NoCards:
        *out << "NoCards";
        return;
    }
    *out << "LoadResult(" << int(result) << ')';
}

inline void PrintTo(PageRangeResult result, std::ostream* out)
{
    switch (result) {
    case PageRangeResult::Ok:
        *out << "Ok";
        return;
    case PageRangeResult::Malformed:
        *out << "Malformed";
        return;
    case PageRangeResult::BeyondList:
        *out << "BeyondList";
        return;
    }
    *out << "PageRangeResult(" << int(result) << ')';
}

} // namespace saegimteul
