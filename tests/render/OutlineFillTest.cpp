// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/OutlineFill.h"

#include "render/PageCanvas.h"
#include "support/RenderOutput.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace saegimteul;

namespace {

// The red byte of pixel (x, y); blue and green must match it on a page that is only ever grey.
int Grey(const CPageCanvas& canvas, int x, int y)
{
    const uint8_t* p = canvas.Bits() + size_t(y) * size_t(canvas.Stride()) +
                       size_t(x) * size_t(canvas.BytesPerPixel());
    EXPECT_EQ(p[0], p[2]);
    EXPECT_EQ(p[1], p[2]);
    if (canvas.BytesPerPixel() == 4) {
        EXPECT_EQ(p[3], 0) << "fourth byte at " << x << "," << y;
    }
    return p[2];
}

// Total darkness in pixels: 1 for each black pixel.
double Darkness(const CPageCanvas& canvas)
{
    double sum = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x)
            sum += (255 - Grey(canvas, x, y)) / 255.0;
    }
    return sum;
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

struct CoverageCase
{
    const char* name;
    QPainterPath path;
    QRect clip;
    // The expected grey of every pixel: 0 inside, 255 outside, in between by covered share.
    int (*expected)(int x, int y);
};

class OutlineFillCoverage : public testing::TestWithParam<CoverageCase>
{
};

TEST_P(OutlineFillCoverage, EachPixelDarkensByItsCoveredShare)
{
    const CoverageCase& c = GetParam();
    for (const int32_t depth : {24, 32}) {
        SCOPED_TRACE(depth);
        CPageCanvas canvas;
        ASSERT_EQ(canvas.Create(24, 12, depth), CanvasError::None);
        canvas.Clear();
        FillOutline(canvas, c.path, c.clip);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 24; ++x)
                EXPECT_NEAR(Grey(canvas, x, y), c.expected(x, y), 1) << x << "," << y;
        }
    }
}

int Inside(bool inside)
{
    return inside ? 0 : 255;
}

const QRect kAll(0, 0, 24, 12);

INSTANTIATE_TEST_SUITE_P(
    Shapes, OutlineFillCoverage,
    testing::Values(
        CoverageCase{"WholePixels", Polygon({{2, 3}, {9, 3}, {9, 7}, {2, 7}}), kAll,
                     [](int x, int y) { return Inside(x >= 2 && x < 9 && y >= 3 && y < 7); }},
        CoverageCase{"HalfAndQuarterColumns", Polygon({{2.5, 1}, {6.25, 1}, {6.25, 2}, {2.5, 2}}),
                     kAll,
                     [](int x, int y) {
                         if (y != 1 || x < 2 || x > 6)
                             return 255;
                         return x == 2 ? 128 : x == 6 ? 191 : 0;
                     }},
        // A square wound the other way inside a larger one leaves a hole; two overlapping
        // squares wound alike stay black where they overlap.
        CoverageCase{"HoleAndOverlap",
                     [] {
                         QPainterPath path = Polygon({{1, 1}, {11, 1}, {11, 11}, {1, 11}});
                         path.addPath(Polygon({{4, 4}, {4, 8}, {8, 8}, {8, 4}}));
                         path.addPath(Polygon({{14, 2}, {20, 2}, {20, 8}, {14, 8}}));
                         path.addPath(Polygon({{17, 5}, {23, 5}, {23, 11}, {17, 11}}));
                         return path;
                     }(),
                     kAll,
                     [](int x, int y) {
                         const bool frame = x >= 1 && x < 11 && y >= 1 && y < 11 &&
                                            !(x >= 4 && x < 8 && y >= 4 && y < 8);
                         const bool squares = (x >= 14 && x < 20 && y >= 2 && y < 8) ||
                                              (x >= 17 && x < 23 && y >= 5 && y < 11);
                         return Inside(frame || squares);
                     }},
        // Shapes reaching past the clip on the left, the right and below are cut at it, and
        // keep their coverage up to its edges.
        CoverageCase{"CutAtTheClip", Polygon({{-30, 2}, {60, 2}, {60, 20}, {-30, 20}}),
                     QRect(3, 4, 15, 5),
                     [](int x, int y) { return Inside(x >= 3 && x < 18 && y >= 4 && y < 9); }},
        CoverageCase{"SlantedEdgeCutOnTheLeft", Polygon({{-10, 0}, {6, 0}, {2, 12}, {-10, 12}}),
                     QRect(1, 0, 20, 12),
                     [](int x, int y) {
                         // The right edge runs from x 6 at the top to x 2 at the bottom.
                         if (x < 1)
                             return 255;
                         const double top = 6 - y / 3.0, bottom = 6 - (y + 1) / 3.0;
                         const double covered =
                             std::clamp((top + bottom) / 2 - x, 0.0, 1.0); // straight edge
                         return int(std::lround(255 * (1 - covered)));
                     }}),
    [](const testing::TestParamInfo<CoverageCase>& row) { return row.param.name; });

// Each colour byte keeps its share of what was there, by the covered share of its pixel; the
// fourth byte stays as it was, covered or not.
TEST(OutlineFill, DarkensTheColoursUnderItAndKeepsTheFourthByte)
{
    // Whole pixels from x 3 to 29 and rows 1 to 8, the half of column 2, and a hole from x 12 to
    // 20 in rows 4 and 5: runs of one coverage longer and shorter than a few pixels.
    QPainterPath path = Polygon({{2.5, 1}, {30, 1}, {30, 9}, {2.5, 9}});
    path.addPath(Polygon({{12, 4}, {12, 6}, {20, 6}, {20, 4}}));
    const auto keep = [](int x, int y) {
        if (y < 1 || y >= 9 || x < 2 || x >= 30)
            return 256;
        if (x == 2)
            return 128;
        return y >= 4 && y < 6 && x >= 12 && x < 20 ? 256 : 0;
    };
    const auto colour = [](int x, int y, int k) { return uint8_t(x * 8 + y * 16 + k * 50); };
    for (const int32_t depth : {24, 32}) {
        SCOPED_TRACE(depth);
        CPageCanvas canvas;
        ASSERT_EQ(canvas.Create(34, 10, depth), CanvasError::None);
        const int bytes = canvas.BytesPerPixel();
        for (int y = 0; y < 10; ++y) {
            uint8_t* row = canvas.Bits() + size_t(y) * size_t(canvas.Stride());
            for (int x = 0; x < 34; ++x) {
                for (int k = 0; k < bytes; ++k)
                    row[x * bytes + k] = k == 3 ? uint8_t(0x80 + x) : colour(x, y, k);
            }
        }
        FillOutline(canvas, path, QRect(0, 0, 34, 10));
        for (int y = 0; y < 10; ++y) {
            const uint8_t* row = canvas.Bits() + size_t(y) * size_t(canvas.Stride());
            for (int x = 0; x < 34; ++x) {
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(row[x * bytes + k], colour(x, y, k) * keep(x, y) >> 8)
                        << x << "," << y << " byte " << k;
                if (bytes == 4) {
                    EXPECT_EQ(row[x * bytes + 3], 0x80 + x) << x << "," << y;
                }
            }
        }
    }
}

TEST(OutlineFill, CurvesCoverTheirArea)
{
    CPageCanvas canvas;
    ASSERT_EQ(canvas.Create(120, 80, 32), CanvasError::None);
    canvas.Clear();
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(10.3, 10.7, 90.2, 60.9));
    FillOutline(canvas, ellipse, QRect(0, 0, 120, 80));
    const double area = std::numbers::pi * 45.1 * 30.45;
    EXPECT_NEAR(Darkness(canvas), area, area * 0.01); // the curve is flattened to within 0.2 px
    EXPECT_EQ(Grey(canvas, 55, 41), 0);
    EXPECT_EQ(Grey(canvas, 12, 12), 255);
}

TEST(OutlineFill, NothingOutsideTheCanvasOrOnAnEmptyOne)
{
    CPageCanvas empty;
    FillOutline(empty, Polygon({{0, 0}, {5, 0}, {5, 5}}), QRect(0, 0, 5, 5));

    CPageCanvas canvas;
    ASSERT_EQ(canvas.Create(8, 8, 32), CanvasError::None);
    canvas.Clear();
    FillOutline(canvas, Polygon({{-20, -20}, {40, -20}, {40, 40}, {-20, 40}}),
                QRect(-100, -100, 300, 300));
    EXPECT_EQ(Darkness(canvas), 64);
    canvas.Clear();
    FillOutline(canvas, Polygon({{20, 0}, {30, 0}, {30, 5}}), QRect(0, 0, 100, 100));
    EXPECT_EQ(Darkness(canvas), 0);
}

} // namespace
