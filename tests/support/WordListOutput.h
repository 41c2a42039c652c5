// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A failed expectation on a load's result (and on what it found wrong), on a page range's or on a
// card's strokes names it instead of showing its bytes; the wordlist and the robustness tests
// compare them.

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

inline void PrintTo(const HanjaStrokes& strokes, std::ostream* out)
{
    *out << strokes.strokes << " strokes, radical U+" << std::hex << std::uppercase
         << uint32_t(strokes.radical) << std::dec << std::nouppercase;
}

} // namespace saegimteul
