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
#include <string_view>

namespace saegimteul {

namespace {

constexpr double kLineMm = 0.2;     // the width of every mark
constexpr double kRulerEdgeMm = 10; // the rulers' base lines from the page's top and left edges
constexpr double kNumberEmMm = 2.5;
constexpr double kSideEmMm = 10;
constexpr double kWordsEmMm = 3.5;
// The lines of words, below the left ruler and left of the upright line: the crosshair's lines
// stay clear of them along most of their length, where the other side's rulers are read.
constexpr double kWordsLeftMm = 15;
constexpr double kWordsWidthMm = kCalibrationCentreXMm - 1 - kWordsLeftMm;
constexpr double kWordsTopMm = 140;
constexpr double kWordsPitchMm = 8;
constexpr double kSignWidthMm = 30;

// What the sheet says, Korean as every printed page is.
constexpr std::u16string_view kFrontName = u"앞면";
constexpr std::u16string_view kBackName = u"뒷면";
constexpr std::u16string_view kHowTo = u"불빛에 비추어 앞뒤 십자의 어긋남을 자로 잽니다";
constexpr std::u16string_view kFrontReading =
    u"앞면 십자가 올 곳: 종이 왼쪽 끝에서 148.5 mm, 위 끝에서 105 mm";
static_assert(kCalibrationCentreXMm == 148.5 && kCalibrationCentreYMm == 105);
constexpr std::u16string_view kBackReading =
    u"뒷면 보정값에 더할 값: 앞면 십자가 지나는 이 면의 눈금 (mm)";
constexpr std::u16string_view kPlusMeaning =
    u"보정값 +는 이 면의 인쇄를 가로 → 오른쪽, 세로 ↓ 아래쪽으로 옮깁니다";
constexpr std::u16string_view kAcrossPlus = u"가로 + →";
constexpr std::u16string_view kDownPlus = u"세로 + ↓";

// The marks of one side, each given by its place on the side as it is looked at, the front's
// crosshair and rulers on the back too: the back's page is the front's mirrored over the edge
// the sheet turns over, so that each side's rulers count up to the right and down as that side
// reads. Drawn on the pixels behind that mirror's, the lines about the centre lie back to back.
class CMarks
{
public:
    CMarks(double pixelsPerMm, CPageSurface& surface, PageSide side, FlipEdge edge,
           const QRectF& sheet)
        : m_pixelsPerMm(pixelsPerMm), m_surface(surface), m_back(side == PageSide::Back),
          m_edge(edge), m_sheet(sheet.isEmpty() ? PageSheet(pixelsPerMm) : sheet)
    {
    }

    // A line from (x1, y1) to (x2, y2) mm, level or upright, at least a pixel wide.
    void Line(double x1, double y1, double x2, double y2)
    {
        const double half = kLineMm / 2;
        m_surface.FillBlack(
            Pixels(QRectF(QPointF(x1 - half, y1 - half), QPointF(x2 + half, y2 + half))));
    }

    // `text` in `em` mm centred on (x, y) mm.
    void Centred(double x, double y, double em, const QString& text)
    {
        Text(QRectF(x - 2 * em, y - em, 4 * em, 2 * em), em, Qt::AlignCenter, text);
    }

    // `text` in `em` mm from (x, top) mm on, cut `width` mm further.
    void FromLeft(double x, double top, double width, double em, std::u16string_view text)
    {
        Text(QRectF(x, top, width, 2 * em), em, Qt::AlignLeft | Qt::AlignTop,
             QString::fromUtf16(text.data(), qsizetype(text.size())));
    }

private:
    // `text` in `em` mm in `box` (mm), centred or from its top-left corner (`alignment` as
    // CBoxText takes it).
    void Text(const QRectF& box, double em, Qt::Alignment alignment, const QString& text)
    {
        const QFont font = PageFont(QString::fromUtf16(kHangulFace), int32_t(m_pixelsPerMm * em));
        const CBoxText words(font, Pixels(box), alignment, text);
        m_surface.DrawTexts({&words});
    }

    // The pixels of an area of this side (millimetres): on the back, those behind the front's
    // pixels of that area mirrored about the page's middle over the edge. A thin area keeps at
    // least one pixel.
    QRect Pixels(QRectF area) const
    {
        if (m_back && m_edge == FlipEdge::Short)
            area = QRectF(kPageWidthMm - area.right(), area.top(), area.width(), area.height());
        if (m_back && m_edge == FlipEdge::Long)
            area = QRectF(area.left(), kPageHeightMm - area.bottom(), area.width(), area.height());
        QRect pixels = NearestPixels(area, m_pixelsPerMm);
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
            const QString number = k > 0 ? u'+' + QString::number(k) : QString::number(k);
            marks.Centred(cx + k, kRulerEdgeMm + 5 + kNumberEmMm, kNumberEmMm, number);
            marks.Centred(kRulerEdgeMm + 5 + 2 * kNumberEmMm, cy + k, kNumberEmMm, number);
        }
    }
    // Which way each ruler counts up, past its plus end.
    marks.FromLeft(cx + r + 3, kRulerEdgeMm - kWordsEmMm, kSignWidthMm, kWordsEmMm, kAcrossPlus);
    marks.FromLeft(kRulerEdgeMm - 3, cy + r + 3, kSignWidthMm, kWordsEmMm, kDownPlus);

    const bool back = side == PageSide::Back;
    marks.FromLeft(kWordsLeftMm, 25, kWordsWidthMm, kSideEmMm, back ? kBackName : kFrontName);
    const std::u16string_view lines[] = {kHowTo, back ? kBackReading : kFrontReading, kPlusMeaning};
    double top = kWordsTopMm;
    for (const std::u16string_view line : lines) {
        marks.FromLeft(kWordsLeftMm, top, kWordsWidthMm, kWordsEmMm, line);
        top += kWordsPitchMm;
    }
}

} // namespace saegimteul
