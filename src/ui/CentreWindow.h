// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace saegimteul {

// Where a window of `size` goes when it is centred on `centreOn`: the centre minus half the
// size (halves rounded toward zero), then pulled left and up until its right and bottom edges
// lie within `workArea`, then pushed right and down until its left and top edges do. A window
// larger than the work area ends at the work area's top-left corner.
QPoint CentredTopLeft(const QSize& size, const QRect& centreOn, const QRect& workArea);

} // namespace saegimteul
