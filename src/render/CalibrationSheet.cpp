// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/CalibrationSheet.h"

#include "render/BoxText.h"
#include "render/Fonts.h"
#include "render/PageSurface.h"
#include "settings/Names.h"

#include <QRect>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace saegimteul {

namespace {

constexpr double kLineMm = 0.2;      // the width of every mark
constexpr double kRulerEdgeMm = 10;  // the rulers' base lines from the page's top and left edges
constexpr double kNumberEmMm = 2.5;

// The marks of one side, each given by its place on the front.
class CMarks
{
public:
    CMarks(double pixelsPerMm, CPageSurface& surface, PageSide side, FlipEdge edge,
           const QRectF& sheet)
        : m_pixelsPerMm(pixelsPerMm), m_surface(surface), m_back(side == PageSide::Back),
          m_edge(edge), m_sheet(sheet.isEmpty() ? PageSheet(pixelsPerMm) : sheet),
          m_font(PageFont(QString::fromUtf16(kHangulFace), int32_t(pixelsPerMm * kNumberEmMm)))
    {
    }

    // A line from (x1, y1) to (x2, y2) mm, level or upright, at least a pixel wide.
    void Line(double x1, double y1, double x2, double y2)
    {
        const double half = kLineMm / 2;
        m_surface.FillBlack(
            Pixels(QRectF(QPointF(x1 - half, y1 - half), QPointF(x2 + half, y2 + half))));
    }

    // `text` centred on (x, y) mm.
    void Number(double x, double y, const QString& text)
    {
        const double em = kNumberEmMm;
        const CBoxText number(m_font, Pixels(QRectF(x - 2 * em, y - em, 4 * em, 2 * em)),
                              Qt::AlignCenter, text);
        m_surface.DrawTexts({&number});
    }

private:
    // The pixels of an area of the front (millimetres), on this side: the back has the front's
    // pixels behind them, so that the marks of the two sides lie back to back. A thin area keeps
    // at least one pixel.
    QRect Pixels(const QRectF& front) const
    {
        QRect pixels = NearestPixels(front, m_pixelsPerMm);
        if (pixels.width() < 1)
            pixels.setWidth(1);
        if (pixels.height() < 1)
            pixels.setHeight(1);
        return m_back ? BehindPixels(pixels, m_edge, m_sheet) : pixels;
    }

    double m_pixelsPerMm;
    CPageSurface& m_surface;
    bool m_back;
    FlipEdge m_edge;
    QRectF m_sheet;
    QFont m_font;
};

} // namespace

void DrawCalibrationSheet(double pixelsPerMm, CPageSurface& surface, PageSide side, FlipEdge edge,
                          const QRectF& sheet)
{
    if (!ScaleFits(pixelsPerMm))
        return;
    constexpr double cx = kCalibrationCentreXMm;
    constexpr double cy = kCalibrationCentreYMm;
    constexpr double r = kCalibrationRulerMm;
    CMarks marks(pixelsPerMm, surface, side, edge, sheet);
    marks.Line(0, cy, double(kPageWidthMm), cy);
    marks.Line(cx, 0, cx, double(kPageHeightMm));
    marks.Line(cx - r, kRulerEdgeMm, cx + r, kRulerEdgeMm);
    marks.Line(kRulerEdgeMm, cy - r, kRulerEdgeMm, cy + r);
    for (int k = -kCalibrationRulerMm; k <= kCalibrationRulerMm; ++k) {
        const double length = k % 10 == 0 ? 5 : k % 5 == 0 ? 3.5 : 2;
        marks.Line(cx + k, kRulerEdgeMm, cx + k, kRulerEdgeMm + length);
        marks.Line(kRulerEdgeMm, cy + k, kRulerEdgeMm + length, cy + k);
        if (k % 5 == 0) {
            const QString number = QString::number(k);
            marks.Number(cx + k, kRulerEdgeMm + 5 + kNumberEmMm, number);
            marks.Number(kRulerEdgeMm + 5 + 2 * kNumberEmMm, cy + k, number);
        }
    }
}

} // namespace saegimteul
