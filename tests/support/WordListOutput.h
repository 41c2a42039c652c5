// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A failed expectation on a load's result (and on what it found wrong) names it instead of showing
// its bytes; the wordlist and the robustness tests compare it.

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

inline void PrintTo(ListFault fault, std::ostream* out)
{
    switch (fault) {
    case ListFault::None:
        *out << "None";
        return;
    case ListFault::EmptyFile:
        *out << "EmptyFile";
        return;
    case ListFault::NotText:
        *out << "NotText";
        return;
    case ListFault::NoDataHeader:
        *out << "NoDataHeader";
        return;
    case ListFault::EmptyData:
        *out << "EmptyData";
        return;
    case ListFault::NoReadings:
        *out << "NoReadings";
        return;
    }
    *out << "ListFault(" << int(fault) << ')';
}

} // namespace saegimteul
