// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/LayoutCheck.h"

#include <algorithm>
#include <cmath>

namespace saegimteul {

namespace {

// Whether cards of `size` every `pitch` from `start`, `count` of them, lie within 0..`page`.
bool WithinPage(double start, double pitch, int32_t count, double size, double page, double slack)
{
    // A negative pitch puts the last card before the first, hence the smaller and larger of the
    // two below. Three cards of 85 from 10 at a pitch of 90 start last at 190 and end at 275.
    const double last = start + (count - 1) * pitch;
    const double first = std::min(start, last);
    return first >= -slack && std::max(start, last) + size <= page + slack;
}

bool Overlaps(double pitch, int32_t count, double size, double slack)
{
    // A single card has no neighbour, so its pitch may be anything, even 0. With a slack of 2,
    // cards of 85 pass at a pitch of 83 but not at 82.
    return count > 1 && std::abs(pitch) < size - slack;
}

} // namespace

LayoutFault CheckLayout(const CardLayout& layout, double slackMm)
{
    if (!WithinPage(layout.leftMm, layout.pitchXMm, layout.columns, layout.cardWidthMm,
                    layout.PageWidthMm(), slackMm) ||
        !WithinPage(layout.topMm, layout.pitchYMm, layout.rows, layout.cardHeightMm,
                    layout.PageHeightMm(), slackMm))
        return LayoutFault::OffPaper;
    if (Overlaps(layout.pitchXMm, layout.columns, layout.cardWidthMm, slackMm) ||
        Overlaps(layout.pitchYMm, layout.rows, layout.cardHeightMm, slackMm))
        return LayoutFault::Overlap;
    return LayoutFault::None;
}

} // namespace saegimteul
