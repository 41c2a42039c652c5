// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wordlist/WordList.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace saegimteul {

// Pages are laid out in millimetres from their top-left corner (x to the right, y downward). A
// position of m millimetres is PagePixels(m, pixelsPerMm) at `pixelsPerMm` pixels per
// millimetre, each position converted on its own.

// The default page, an A4 sheet in landscape: a one-line header, then ten columns and five rows
// of cards 25 × 30 mm, the first card's top-left corner at (kGridLeftMm, kGridTopMm), the cards
// following each other every pitch, so that 1 mm separates neighbours. Each card is a box for
// the Hanja above a box for the reading, the two sharing an edge.
inline constexpr int32_t kPageWidthMm = 297;
inline constexpr int32_t kPageHeightMm = 210;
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
inline constexpr int32_t kHeaderLeftMm = kGridLeftMm;
inline constexpr int32_t kHeaderTopMm = 20;
// The em heights of the three fonts on this page.
inline constexpr double kHanjaEmMm = 12.0;
inline constexpr double kHangulEmMm = 4.0;
inline constexpr double kHeaderEmMm = 2.0;

enum class Orientation
{
    Portrait,
    Landscape,
};

// A sheet of paper as it comes, its short side first.
struct Paper
{
    std::string_view name;
    double shortMm;
    double longMm;
};

inline constexpr Paper kA4{"A4", 210, 297};
inline constexpr Paper kLetter{"Letter", 215.9, 279.4};

// How cards lie on a page: the paper and how it is turned, the grid of columns × rows, each
// card's size, the first card's top-left corner, and the distance from one card to the next.
// A label stock's card may keep its content a margin inside its edges. The content splits as
// the default page's cards do: the Hanja box the upper 22/30, the reading box the lower 8/30,
// the texts' em heights scaled with their boxes.
struct CardLayout
{
    std::string_view name;
    Paper paper;
    Orientation orientation;
    int32_t columns;
    int32_t rows;
    double cardWidthMm;
    double cardHeightMm;
    double leftMm; // the first card's
    double topMm;
    double pitchXMm;
    double pitchYMm;
    bool outlines;       // cut lines on plain paper; none on pre-cut stock
    double marginMm = 0; // between the card's edges and its boxes, on every side

    constexpr double PageWidthMm() const
    {
        return orientation == Orientation::Landscape ? paper.longMm : paper.shortMm;
    }
    constexpr double PageHeightMm() const
    {
        return orientation == Orientation::Landscape ? paper.shortMm : paper.longMm;
    }
    constexpr int32_t CardsPerPage() const { return columns * rows; }
    constexpr double CardLeftMm(int32_t column) const { return leftMm + column * pitchXMm; }
    constexpr double CardTopMm(int32_t row) const { return topMm + row * pitchYMm; }
    // The boxes' part of the card; the whole card without a margin.
    constexpr double ContentWidthMm() const { return cardWidthMm - 2 * marginMm; }
    constexpr double ContentHeightMm() const { return cardHeightMm - 2 * marginMm; }
    // Multiplied first, so that whole millimetres stay whole.
    constexpr double HanjaBoxHeightMm() const { return ContentHeightMm() * 22 / 30; }
    constexpr double ReadingBoxHeightMm() const { return ContentHeightMm() - HanjaBoxHeightMm(); }
    constexpr double HanjaEmMm() const { return ContentHeightMm() * kHanjaEmMm / 30; }
    constexpr double ReadingEmMm() const { return ContentHeightMm() * kHangulEmMm / 30; }
    // The header needs room above the first row; where the cards start nearer the edge, the
    // page has none.
    constexpr bool HasHeader() const { return topMm >= 8; }
    constexpr double HeaderTopMm() const { return topMm - 7; }
};

// The layouts the program knows, the default first.
std::span<const CardLayout> BuiltInLayouts();

// The default page above.
const CardLayout& DefaultLayout();

// The built-in layout named `name` (exactly); none when there is no such layout.
const CardLayout* FindLayout(std::string_view name);

// A length in millimetres as the layouts are listed: at most two places, no trailing zeros
// ("88.9", "25").
std::string MmText(double mm);

// trunc(mm × pixelsPerMm), for a product that fits in 32 bits.
constexpr int32_t PagePixels(double mm, double pixelsPerMm)
{
    return int32_t(mm * pixelsPerMm);
}

// The on-screen preview: page 1 at 2.6 pixels per millimetre, on a canvas exactly one default
// page in size (772 × 546).
inline constexpr double kPreviewScale = 2.6;
inline constexpr int32_t kPreviewWidth = PagePixels(kPageWidthMm, kPreviewScale);
inline constexpr int32_t kPreviewHeight = PagePixels(kPageHeightMm, kPreviewScale);

// The part of kPreviewScale a page of `layout` is shown at, upright, so that it fits where the
// default page is shown: 1 for a page no larger than it.
constexpr double PreviewFit(const CardLayout& layout)
{
    return std::min(
        {1.0, kPageWidthMm / layout.PageWidthMm(), kPageHeightMm / layout.PageHeightMm()});
}

} // namespace saegimteul
