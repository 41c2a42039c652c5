// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/BoxText.h"

#include <cstdint>
#include <vector>

class QFont;
class QRectF;
class QString;

namespace saegimteul {

// How a reading is made to fit its box, in pixels.
struct ReadingFit
{
    double width;            // the widest a line may be
    double height;           // the highest its lines may stand together once wrapped
    int32_t oneLineSmallest; // on one line it first shrinks down to this em height
    int32_t maxLines;        // it wraps at spaces onto no more lines than these
    // A word wider than `width` even at this em height is drawn in it, cut at its box's edges.
    int32_t cutSize;
};

// The reading `text` as the lines to draw: on one line centred in `lineBox` (shrunk down to
// fit.oneLineSmallest) where it fits so; else wrapped at its spaces onto the fewest lines, at most
// fit.maxLines, in the largest em height up to the font's own at which each line fits the width
// and the lines the height, lines of even widths stacked in the middle of `wrapBox`. Only when
// one of its words is wider than the width at fit.cutSize is it drawn at that size, cut.
std::vector<CBoxText> FitReading(const QFont& font, const QRectF& lineBox, const QRectF& wrapBox,
                                 const QString& text, const ReadingFit& fit);

} // namespace saegimteul
