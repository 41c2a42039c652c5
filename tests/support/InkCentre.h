// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace saegimteul {

// The middle of the ink within `mm` of a page `width` × `height` pixels at `pixelsPerMm`, in
// millimetres, `dark(x, y)` telling the pixels of ink; none where there is none.
template<typename Dark>
std::optional<QPointF> InkCentre(int32_t width, int32_t height, double pixelsPerMm,
                                 const QRectF& mm, Dark dark)
{
    int32_t left = width, top = height, right = -1, bottom = -1;
    for (int32_t y = std::max(0, int32_t(mm.top() * pixelsPerMm));
         y < std::min(height, int32_t(mm.bottom() * pixelsPerMm)); ++y) {
        for (int32_t x = std::max(0, int32_t(mm.left() * pixelsPerMm));
             x < std::min(width, int32_t(mm.right() * pixelsPerMm)); ++x) {
            if (dark(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return std::nullopt;
    return QPointF((left + right + 1) / 2.0 / pixelsPerMm, (top + bottom + 1) / 2.0 / pixelsPerMm);
}

} // namespace saegimteul
