// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wordlist/WordList.h"

#include <cstdint>

namespace saegimteul {

// The page every output shows, in whole millimetres from its top-left corner (x to the right, y
// downward): an A4 sheet in landscape, a one-line header, and the cards in rows and columns, each
// card a box for the Hanja above a box for the reading, the two sharing an edge. A position of m
// millimetres is PagePixels(m, pixelsPerMm) at `pixelsPerMm` pixels per millimetre, each position
// converted on its own.

inline constexpr int32_t kPageWidthMm = 297;
inline constexpr int32_t kPageHeightMm = 210;

// The grid: the first card's upper box has its top-left corner at (kGridLeftMm, kGridTopMm), and
// the cards follow each other every pitch, so that 1 mm separates neighbours.
inline constexpr int32_t kCardRows = 5;
inline constexpr int32_t kCardColumns = 10;
inline constexpr int32_t kGridLeftMm = 18;
inline constexpr int32_t kGridTopMm = 27;
inline constexpr int32_t kColumnPitchMm = 26;
inline constexpr int32_t kRowPitchMm = 31;
inline constexpr int32_t kBoxWidthMm = 25;
inline constexpr int32_t kUpperBoxHeightMm = 22; // the Hanja
inline constexpr int32_t kLowerBoxHeightMm = 8;  // the reading
static_assert(kCardRows * kCardColumns == CWordList::kCardsPerPage);

// The header's text rectangle reaches from here to the page's bottom-right corner.
inline constexpr int32_t kHeaderLeftMm = 18;
inline constexpr int32_t kHeaderTopMm = 20;

// The em heights of the three fonts.
inline constexpr double kHanjaEmMm = 12.0;
inline constexpr double kHangulEmMm = 4.0;
inline constexpr double kHeaderEmMm = 2.0;

// trunc(mm × pixelsPerMm), for a product that fits in 32 bits.
constexpr int32_t PagePixels(int32_t mm, double pixelsPerMm)
{
    return int32_t(double(mm) * pixelsPerMm);
}

// The on-screen preview: page 1 at 2.6 pixels per millimetre, on a canvas exactly one page in
// size (772 × 546).
inline constexpr double kPreviewScale = 2.6;
inline constexpr int32_t kPreviewWidth = PagePixels(kPageWidthMm, kPreviewScale);
inline constexpr int32_t kPreviewHeight = PagePixels(kPageHeightMm, kPreviewScale);

} // namespace saegimteul
