// SPDX-License-Identifier: GPL-3.0-or-later
// Grey fills and texts on both surfaces: the canvas's pixels and a painter's.

#include "render/BoxText.h"
#include "render/Fonts.h"
#include "render/PageCanvas.h"
#include "render/VectorSurface.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace saegimteul {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 160;
constexpr uint8_t kGrey = 204;

// Draws onto a white page of either surface and hands back what it holds, as an image.
using Drawing = std::function<void(CPageSurface&)>;

QImage OnCanvas(const Drawing& draw)
{
    CPageCanvas canvas;
    EXPECT_EQ(canvas.Create(kWidth, kHeight, 32), CanvasError::None);
    canvas.Clear();
    canvas.BeginPage();
    draw(canvas);
    canvas.EndPage();
    return canvas.Image().copy();
}

QImage OnPainter(const Drawing& draw)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CVectorSurface surface(painter);
    draw(surface);
    painter.end();
    return image;
}

struct SurfaceRow
{
    const char* name;
    QImage (*draw)(const Drawing&);
};

class GreyInk : public testing::TestWithParam<SurfaceRow>
{
};

// A grey fill is that grey on exactly its pixels.
TEST_P(GreyInk, FillsItsPixelsInItsGrey)
{
    const QRect area(10, 20, 30, 5);
    const QImage page =
        GetParam().draw([&](CPageSurface& surface) { surface.FillGrey(area, kGrey); });
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(qRed(page.pixel(x, y)), area.contains(x, y) ? kGrey : 0xFF) << x << "," << y;
        }
    }
}

// A grey text, small as the painter draws it or large as the canvas fills it, is no darker than
// its grey, and is that grey where its glyphs cover whole pixels.
TEST_P(GreyInk, DrawsTextsInTheirGrey)
{
    for (const int em : {24, 2 * CBoxText::kLargeText}) {
        SCOPED_TRACE(em);
        const QImage page = GetParam().draw([&](CPageSurface& surface) {
            const CBoxText text(PageFont(QStringLiteral("궁서"), em), QRectF(0, 0, kWidth, kHeight),
                                Qt::AlignCenter, QStringLiteral("天"));
            surface.DrawGreyTexts({&text}, kGrey);
        });
        int darkest = 0xFF, atGrey = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int value = qGray(page.pixel(x, y));
                darkest = std::min(darkest, value);
                atGrey += std::abs(value - kGrey) <= 2;
            }
        }
        EXPECT_GE(darkest, kGrey - 2);
        EXPECT_GT(atGrey, em / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, GreyInk,
                         testing::Values(SurfaceRow{"canvas", OnCanvas},
                                         SurfaceRow{"vector", OnPainter}),
                         [](const testing::TestParamInfo<SurfaceRow>& row) {
                             return std::string(row.param.name);
                         });

// On the canvas grey leaves darker pixels dark.
TEST(GreyInkCanvas, KeepsWhatIsDarker)
{
    const QImage page = OnCanvas([](CPageSurface& surface) {
        surface.FillBlack(QRect(5, 5, 10, 1));
        surface.FillGrey(QRect(0, 0, 20, 20), kGrey);
    });
    EXPECT_EQ(qGray(page.pixel(7, 5)), 0);
    EXPECT_EQ(qGray(page.pixel(7, 6)), kGrey);
}

} // namespace

} // namespace saegimteul
