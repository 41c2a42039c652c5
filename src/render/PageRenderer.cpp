// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PageRenderer.h"

#include "render/BoxText.h"
#include "render/Fonts.h"
#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "render/ReadingFit.h"
#include "render/SheetPages.h"
#include "settings/Names.h"
#include "wordlist/WordList.h"

#include <QFont>
#include <QGlyphRun>
#include <QPoint>
#include <QRawFont>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace saegimteul {

namespace {

// A box given by its left, top, right and bottom pixel, right and bottom exclusive.
QRect Box(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// A canvas side of `mm` millimetres at `pixelsPerMm`, or 0 when the product is no usable size.
int32_t CanvasSide(double mm, double pixelsPerMm)
{
    const double side = std::trunc(mm * pixelsPerMm);
    if (!(side >= 1.0 && side <= double(std::numeric_limits<int32_t>::max())))
        return 0;
    return int32_t(side);
}

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Outlines `width` pixels wide, centred on the one-pixel lines, their ends grown alike so that
// the corners stay square.
class COutlines
{
public:
    COutlines(CPageSurface& surface, int32_t width)
        : m_surface(surface), m_before(width / 2), m_after(width - 1 - width / 2)
    {
    }
    void H(int32_t x1, int32_t y, int32_t x2)
    {
        m_surface.FillBlack(
            QRect(QPoint(x1 - m_before, y - m_before), QPoint(x2 + m_after, y + m_after)));
    }
    void V(int32_t x, int32_t y1, int32_t y2)
    {
        m_surface.FillBlack(
            QRect(QPoint(x - m_before, y1 - m_before), QPoint(x + m_after, y2 + m_after)));
    }

private:
    CPageSurface& m_surface;
    int32_t m_before;
    int32_t m_after;
};

// The pixel positions of the one-pixel outlines of the card in `row` and `column`: its two sides,
// the upper box's top, the edge the two boxes share and the lower box's bottom.
struct CardLines
{
    int32_t left, right;
    int32_t top, shared, bottom;
};

CardLines CardOutlines(const CardLayout& layout, int32_t row, int32_t column, double pixelsPerMm)
{
    // The edge the two boxes share, and their right edge, inside the card's margin.
    const double sharedEdge = layout.CardTopMm(row) + layout.marginMm + layout.HanjaBoxHeightMm();
    const double rightEdge = layout.CardLeftMm(column) + layout.marginMm + layout.ContentWidthMm();
    return {PagePixels(rightEdge - layout.ContentWidthMm(), pixelsPerMm),
            PagePixels(rightEdge, pixelsPerMm),
            PagePixels(sharedEdge - layout.HanjaBoxHeightMm(), pixelsPerMm),
            PagePixels(sharedEdge, pixelsPerMm),
            PagePixels(sharedEdge + layout.ReadingBoxHeightMm(), pixelsPerMm)};
}

// "8획 · 木부": the stroke count, then the radical.
QString StrokeLine(const HanjaStrokes& strokes)
{
    return QString::number(strokes.strokes) + QStringLiteral("획 · ") +
           QString::fromUcs4(&strokes.radical, 1) + QStringLiteral("부");
}

// How far the ink of `sample` lies below the middle of its line in `font`, in pixels: a box
// centres the line, and the faces' ink sits low in it.
double InkDrop(const QFont& font, const QString& sample)
{
    QTextLayout layout(sample, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return 0;
    QRectF ink;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            ink |= raw.boundingRect(glyphs[i]).translated(positions[i]);
    }
    return ink.isEmpty() ? 0 : ink.center().y() - (line.ascent() + line.descent()) / 2;
}

// The default page keeps its texts where they have always stood, as the sheets printed of it do;
// on every other layout the ink of a full character is centred in its box.
bool CentresInk(const CardLayout& layout)
{
    return layout.name != DefaultLayout().name;
}

// The back of a page: each card's reading behind its card, as RenderPage tells.
void RenderBack(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                const QRectF& sheet, CPageSurface& surface, int32_t firstCard)
{
    // The readings are centred by their design widths, not by widths of whole pixels, so that
    // the back lies behind the front by the same millimetres on every device and in a PDF file.
    const CardLayout& layout = style.layout;
    QFont font = PageFont(QString::fromUtf16(kHangulFace),
                          int32_t(pixelsPerMm * layout.cardHeightMm * kBackEmMm / 30));
    font.setHintingPreference(QFont::PreferNoHinting);
    QFont strokeFont = font;
    strokeFont.setPixelSize(std::max(1, int32_t(pixelsPerMm * kStrokeEmMm)));
    // On one line a reading shrinks down to the fronts' size, as backs always have, so that a
    // short one stays one line; wrapped, it shrinks below that only when three lines cannot hold
    // it.
    const int32_t frontEm = int32_t(pixelsPerMm * layout.ReadingEmMm());
    const double margin = kBackMarginMm * pixelsPerMm;
    const ReadingFit fit{layout.ContentWidthMm() * pixelsPerMm - margin, 0, frontEm, 3,
                         (frontEm + 1) / 2};
    const double drop = CentresInk(layout) ? InkDrop(font, QStringLiteral("국")) : 0;
    // A portrait page's long edge runs down it: turned over that edge, x mirrors.
    const bool portrait = layout.PageHeightMm() > layout.PageWidthMm();
    const FlipEdge across =
        portrait == (style.flipEdge == FlipEdge::Long) ? FlipEdge::Short : FlipEdge::Long;
    int32_t position = firstCard;
    for (int32_t row = 0; row < layout.rows; ++row) {
        for (int32_t column = 0; column < layout.columns; ++column, ++position) {
            const std::optional<WordEntry> card = list.CardAt(position);
            if (!card)
                return;
            // Behind the pixels the front's outlines cover, not behind their millimetres: the
            // front's edges are cut to whole pixels and the page is drawn at the sheet's scale.
            const CardLines lines = CardOutlines(layout, row, column, pixelsPerMm);
            const QRectF front(QPointF(lines.left, lines.top),
                               QPointF(lines.right + 1, lines.bottom + 1));
            const QRectF behind = Behind(front, across, sheet).translated(0, -drop);
            const std::optional<HanjaStrokes> strokes =
                style.strokeInfo ? list.StrokesOf(card->hanja) : std::nullopt;
            // Above the line, the reading's box loses twice the rise at its bottom, so that both
            // stay in the area behind the card; wrapped, its lines take the area above the line's
            // box, which is twice the line's em high around its middle.
            const double rise = strokes ? kStrokeReadingRiseMm * pixelsPerMm : 0.0;
            const double lineMiddle = behind.center().y() + kStrokeLineDropMm * pixelsPerMm;
            const double lineEm = kStrokeEmMm * pixelsPerMm;
            const QRectF wrapBox = strokes ? QRectF(QPointF(behind.left(), behind.top()),
                                                    QPointF(behind.right(), lineMiddle - lineEm))
                                           : behind;
            ReadingFit cardFit = fit;
            cardFit.height = wrapBox.height() - margin;
            const std::vector<CBoxText> reading =
                FitReading(font, behind.adjusted(0, 0, 0, -2 * rise), wrapBox,
                           ToQString(card->hangul), cardFit);
            if (!strokes) {
                surface.DrawTexts({&reading[0]});
            } else {
                const CBoxText line(
                    strokeFont,
                    QRectF(behind.left(), lineMiddle - lineEm, behind.width(), 2 * lineEm),
                    Qt::AlignCenter, StrokeLine(*strokes));
                surface.DrawTexts({&reading[0], &line});
            }
            for (size_t i = 1; i < reading.size(); ++i)
                surface.DrawTexts({&reading[i]});
        }
    }
}

} // namespace

QRect NearestPixels(const QRectF& mm, double pixelsPerMm)
{
    const auto at = [pixelsPerMm](double v) { return int32_t(std::lround(v * pixelsPerMm)); };
    return Box(at(mm.left()), at(mm.top()), at(mm.right()), at(mm.bottom()));
}

QRectF PageSheet(double pixelsPerMm, const CardLayout& layout)
{
    return QRectF(0, 0, layout.PageWidthMm() * pixelsPerMm, layout.PageHeightMm() * pixelsPerMm);
}

QRectF Behind(const QRectF& front, FlipEdge edge, const QRectF& sheet)
{
    if (edge == FlipEdge::Short) {
        const double mirror = sheet.left() + sheet.right();
        return QRectF(QPointF(mirror - front.right(), front.top()),
                      QPointF(mirror - front.left(), front.bottom()));
    }
    const double mirror = sheet.top() + sheet.bottom();
    return QRectF(QPointF(front.left(), mirror - front.bottom()),
                  QPointF(front.right(), mirror - front.top()));
}

QRect BehindPixels(const QRect& front, FlipEdge edge, const QRectF& sheet)
{
    // Mirrored about the half pixel nearest to the sheet's middle, so that whole pixels land on
    // whole pixels: a sheet from 0 to the sum of its edges, rounded, has its middle there.
    const QRectF whole(0, 0, std::floor(sheet.left() + sheet.right() + 0.5),
                       std::floor(sheet.top() + sheet.bottom() + 0.5));
    return Behind(QRectF(front), edge, whole).toRect();
}

bool DrawCell(const CWordList& list, const PageStyle& style, CPageSurface& surface,
              const QRectF& upperBox, const QRect& lowerBox, int32_t position,
              const QFont& hanjaFont, const QFont& hangulFont)
{
    const std::optional<WordEntry> card = list.CardAt(position);
    if (!card)
        return false;
    const bool hanja = style.content == PrintContent::HanjaOnly ||
                       style.content == PrintContent::HanjaAndHangul ||
                       style.content == PrintContent::TwoSided;
    const bool hangul =
        style.content == PrintContent::HangulOnly || style.content == PrintContent::HanjaAndHangul;
    const QString none;
    const CBoxText upper(hanjaFont, upperBox, Qt::AlignCenter,
                         hanja ? ToQString(card->hanja) : none);
    const QString reading = hangul ? ToQString(card->hangul) : none;
    // A fitted reading keeps clear of the outlines around it, shrinking to half its size on one
    // line and then wrapping onto two.
    const int32_t half = (hangulFont.pixelSize() + 1) / 2;
    const std::vector<CBoxText> lower =
        style.fitReadings
            ? FitReading(hangulFont, lowerBox, lowerBox, reading,
                         {lowerBox.width() - 2.0, lowerBox.height() - 2.0, half, 2, half})
            : std::vector{CBoxText(hangulFont, lowerBox, Qt::AlignCenter, reading)};
    surface.DrawTexts({&upper, &lower[0]});
    for (size_t i = 1; i < lower.size(); ++i)
        surface.DrawTexts({&lower[i]});
    return int64_t(position) < int64_t(list.Words().size()) - 1;
}

bool ScaleFits(double pixelsPerMm, const CardLayout& layout)
{
    return pixelsPerMm > 0.0 &&
           std::max(layout.PageWidthMm(), layout.PageHeightMm()) * pixelsPerMm <
               double(std::numeric_limits<int32_t>::max());
}

void RenderPage(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                CPageSurface& surface, int32_t page, PageSide side, const QRectF& sheet)
{
    const CardLayout& layout = style.layout;
    if (!ScaleFits(pixelsPerMm, layout) || layout.CardsPerPage() < 1)
        return;
    if (style.sheet != SheetKind::Cards) {
        DrawSheetPage(list, style, pixelsPerMm, surface, page, side == PageSide::Back);
        return;
    }

    // CardLayout positions past the int32 range hold no card (and a negative page none either).
    const int32_t perPage = layout.CardsPerPage();
    const bool hasCards =
        page >= 0 && page <= (std::numeric_limits<int32_t>::max() - (perPage - 1)) / perPage;
    int32_t position = hasCards ? perPage * page : 0;
    // The page is drawn as one, for the surface to finish its texts together.
    surface.BeginPage();
    if (side == PageSide::Back) {
        if (hasCards)
            RenderBack(list, style, pixelsPerMm,
                       sheet.isEmpty() ? PageSheet(pixelsPerMm, layout) : sheet, surface, position);
        surface.EndPage();
        return;
    }

    const QString hanjaFace = HanjaFace(style);
    const QString hangulFace = QString::fromUtf16(kHangulFace);
    const QFont hanjaFont = PageFont(hanjaFace, int32_t(pixelsPerMm * layout.HanjaEmMm()));
    const QFont hangulFont = PageFont(hangulFace, int32_t(pixelsPerMm * layout.ReadingEmMm()));

    const double hanjaDrop = CentresInk(layout) ? InkDrop(hanjaFont, QStringLiteral("國")) : 0;

    COutlines lines(surface, style.thickLines
                                 ? std::max(1, int32_t(std::lround(kThickLineMm * pixelsPerMm)))
                                 : 1);
    for (int32_t row = 0; row < layout.rows; ++row) {
        for (int32_t column = 0; column < layout.columns; ++column) {
            const auto [left, right, t0, t1, t2] = CardOutlines(layout, row, column, pixelsPerMm);
            if (layout.outlines) {
                lines.H(left, t0, right);
                lines.H(left, t1, right);
                lines.V(left, t0, t1);
                lines.V(right, t0, t1);
                lines.H(left, t1, right);
                lines.H(left, t2, right);
                lines.V(left, t1, t2);
                lines.V(right, t1, t2);
            }
            if (hasCards)
                DrawCell(list, style, surface,
                         QRectF(Box(left, t0, right, t1)).translated(0, -hanjaDrop),
                         Box(left, t1, right, t2), position++, hanjaFont, hangulFont);
        }
    }

    if (!layout.HasHeader()) {
        surface.EndPage();
        return;
    }
    const QFont headerFont = PageFont(hangulFace, int32_t(pixelsPerMm * kHeaderEmMm));
    const QRect headerBox =
        Box(PagePixels(layout.leftMm, pixelsPerMm), PagePixels(layout.HeaderTopMm(), pixelsPerMm),
            PagePixels(layout.PageWidthMm(), pixelsPerMm),
            PagePixels(layout.PageHeightMm(), pixelsPerMm));
    const QString header = QString::fromUtf16(kProgramName) + QStringLiteral(" - ") +
                           ToQString(list.FileTitle()) + QStringLiteral(", 페이지: ") +
                           QString::number(int64_t(page) + 1) + QLatin1Char('/') +
                           QString::number(list.PageCount());
    const CBoxText text(headerFont, headerBox, Qt::AlignLeft | Qt::AlignTop, header);
    surface.DrawTexts({&text});
    surface.EndPage();
}

bool MakePageCanvas(double pixelsPerMm, CPageCanvas& canvas, const CardLayout& layout)
{
    canvas.Destroy();
    if (canvas.Create(CanvasSide(layout.PageWidthMm(), pixelsPerMm),
                      CanvasSide(layout.PageHeightMm(), pixelsPerMm), 32) != CanvasError::None)
        return false;
    canvas.Clear();
    return true;
}

bool RenderPrintPage(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                     CPageCanvas& canvas, int32_t page, PageSide side)
{
    if (!MakePageCanvas(pixelsPerMm, canvas, style.layout))
        return false;
    RenderPage(list, style, pixelsPerMm, canvas, page, side);
    return true;
}

} // namespace saegimteul
