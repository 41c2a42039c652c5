// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/LayoutCheck.h"

#include <algorithm>
#include <cmath>

namespace saegimteul {

namespace {

// Whether cards of `size` every `pitch` from `start`, `count` of them, lie within 0..`page`.
bool WithinPage(double start, double pitch, int32_t count, double size, double page)
{
    const double last = start + (count - 1) * pitch;
    const double first = std::min(start, last);
    return first >= -kLayoutSlackMm && std::max(start, last) + size <= page + kLayoutSlackMm;
}

bool Overlaps(double pitch, int32_t count, double size)
{
    return count > 1 && std::abs(pitch) < size - kLayoutSlackMm;
}

} // namespace

LayoutFault CheckLayout(const CardLayout& layout)
{
    if (!WithinPage(layout.leftMm, layout.pitchXMm, layout.columns, layout.cardWidthMm,
                    layout.PageWidthMm()) ||
        !WithinPage(layout.topMm, layout.pitchYMm, layout.rows, layout.cardHeightMm,
                    layout.PageHeightMm()))
        return LayoutFault::OffPaper;
    if (Overlaps(layout.pitchXMm, layout.columns, layout.cardWidthMm) ||
        Overlaps(layout.pitchYMm, layout.rows, layout.cardHeightMm))
        return LayoutFault::Overlap;
    return LayoutFault::None;
}

} // namespace saegimteul
