// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CentreWindow.h"

namespace saegimteul {

// Centres each axis on its own, then moves the window into the work area. On a work area from 0 to
// 1920, a window 400 wide centred on 1800 starts at 1600, would end at 2000, and is pulled back to
// 1520.
QPoint CentredTopLeft(const QSize& size, const QRect& centreOn, const QRect& workArea)
{
    // QRect's right() and bottom() are inclusive; the arithmetic below is in exclusive edges.
    const int centreX = (centreOn.left() + centreOn.left() + centreOn.width()) / 2;
    const int centreY = (centreOn.top() + centreOn.top() + centreOn.height()) / 2;
    int x = centreX - size.width() / 2;
    int y = centreY - size.height() / 2;
    const int workRight = workArea.left() + workArea.width();
    const int workBottom = workArea.top() + workArea.height();
    if (x + size.width() > workRight) {
        x = workRight - size.width();
    }
    if (y + size.height() > workBottom) {
        y = workBottom - size.height();
    }
    // Tested after the right edge, so the left one wins when both cannot fit.
    if (x < workArea.left()) {
        x = workArea.left();
    }
    if (y < workArea.top()) {
        y = workArea.top();
    }
    return {x, y};
}

} // namespace saegimteul
