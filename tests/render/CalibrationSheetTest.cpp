// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/CalibrationSheet.h"

#include "render/PageCanvas.h"
#include "render/PageLayout.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

using namespace saegimteul;

namespace {

// The first and the one after the last black pixel along a row (`across`) or a column of the
// canvas through pixel `at`; (0, 0) when there is none.
std::pair<int, int> BlackRun(const CPageCanvas& canvas, bool across, int at)
{
    const QImage image = canvas.Image();
    const int end = across ? image.width() : image.height();
    std::pair<int, int> run{0, 0};
    for (int i = 0; i < end; ++i) {
        if (qGray(across ? image.pixel(i, at) : image.pixel(at, i)) != 0)
            continue;
        if (run.second == 0)
            run.first = i;
        run.second = i + 1;
    }
    return run;
}

// The crosshair's upright line, found along a row at 180 mm down, and its level line, along a
// column at 250 mm across: both clear of the rulers.
struct Crosshair
{
    std::pair<int, int> upright, level;
};

Crosshair Draw(double s, PageSide side, FlipEdge edge)
{
    CPageCanvas canvas;
    EXPECT_TRUE(MakePageCanvas(s, canvas));
    DrawCalibrationSheet(s, canvas, side, edge);
    return {BlackRun(canvas, true, int(180 * s)), BlackRun(canvas, false, int(250 * s))};
}

// The run of pixels behind `front` on a back mirrored about `twiceMiddle`, whole pixels.
std::pair<int, int> Mirrored(std::pair<int, int> front, int twiceMiddle)
{
    return {twiceMiddle - front.second, twiceMiddle - front.first};
}

} // namespace

// Each line of the crosshair is 0.2 mm of the nearest pixels and at least one, where 0.2 mm is
// less than a pixel too; on the back turned over either edge it lies on the front's pixels
// mirrored about the page's middle, to the nearest half pixel, its width kept.
TEST(CalibrationSheet, CrosshairLinesAreAtLeastAPixelAndBackToBack)
{
    for (const double dpi : {72.0, 100.0, 300.0, 600.0}) {
        const double s = dpi / 25.4;
        const auto nearest = [s](double mm) {
            const int from = int(std::lround((mm - 0.1) * s));
            return std::pair(from, std::max(from + 1, int(std::lround((mm + 0.1) * s))));
        };
        const Crosshair front = Draw(s, PageSide::Front, FlipEdge::Long);
        EXPECT_EQ(front.upright, nearest(kCalibrationCentreXMm)) << dpi;
        EXPECT_EQ(front.level, nearest(kCalibrationCentreYMm)) << dpi;

        const int across = int(std::floor(kPageWidthMm * s + 0.5));
        const int down = int(std::floor(kPageHeightMm * s + 0.5));
        const Crosshair overLong = Draw(s, PageSide::Back, FlipEdge::Long);
        EXPECT_EQ(overLong.upright, front.upright) << dpi;
        EXPECT_EQ(overLong.level, Mirrored(front.level, down)) << dpi;
        const Crosshair overShort = Draw(s, PageSide::Back, FlipEdge::Short);
        EXPECT_EQ(overShort.upright, Mirrored(front.upright, across)) << dpi;
        EXPECT_EQ(overShort.level, front.level) << dpi;
    }
}
