// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SheetMarks.h"

#include "render/BoxText.h"
#include "render/Fonts.h"
#include "render/PageRenderer.h"
#include "render/PageStyle.h"
#include "render/PageSurface.h"
#include "settings/Names.h"
#include "wordlist/WordList.h"

#include <QRect>
#include <algorithm>
#include <cmath>

namespace saegimteul {

namespace {

// What the pupil writes in; the same words on every sheet.
constexpr char16_t kNameLine[] = u"이름 ______  반 ____  날짜 ________";

constexpr double kDashMm = 1.0; // a guide's dashes and the gaps between them

} // namespace

// The length is passed along, so the view needs no terminating zero.
QString SheetText(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The Hanja face is worked out once from the style here; readings use kHangulFace whatever the
// style says.
CSheetMarks::CSheetMarks(const PageStyle& style, double pixelsPerMm, CPageSurface& surface)
    : m_pixelsPerMm(pixelsPerMm), m_surface(surface), m_hanjaFace(HanjaFace(style))
{
}

// Scales without rounding, so text boxes keep fractions of a pixel, while lines and dashes go
// through NearestPixels.
QRectF CSheetMarks::Pixels(const QRectF& mm) const
{
    return QRectF(mm.topLeft() * m_pixelsPerMm, mm.size() * m_pixelsPerMm);
}

void CSheetMarks::Head(const CWordList& list, int32_t page)
{
    constexpr double numberWidthMm = 30;
    Reading(QRectF(kSheetMarginMm, kSheetTitleTopMm, kSheetWidthMm - numberWidthMm,
                   2 * kSheetTitleEmMm),
            kSheetTitleEmMm, SheetText(list.FileTitle()));
    // The box starts lower than the title's by the difference of the two em heights, so that one
    // em down from either top is the same level. It fills the last 15 mm before the right margin.
    Reading(QRectF(kSheetMarginMm + kSheetWidthMm - numberWidthMm / 2,
                   kSheetTitleTopMm + kSheetTitleEmMm - kSheetNameEmMm, numberWidthMm / 2,
                   2 * kSheetNameEmMm),
            kSheetNameEmMm,
            QString::number(int64_t(page) + 1) + QLatin1Char('/') +
                QString::number(list.PageCount()));
    Reading(QRectF(kSheetMarginMm, kSheetNameTopMm, kSheetWidthMm, 2 * kSheetNameEmMm),
            kSheetNameEmMm, QString::fromUtf16(kNameLine));
}

void CSheetMarks::Reading(const QRectF& box, double em, const QString& text, bool centred)
{
    // The em height is cut to whole pixels: 4.5 mm at 2.6 pixels per millimetre is 11.7, so 11.
    // The lower bound of 1 keeps a tiny scale from asking for size 0.
    const QFont font =
        PageFont(QString::fromUtf16(kHangulFace), std::max(1, int32_t(m_pixelsPerMm * em)));
    const CBoxText line(font, Pixels(box), centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop,
                        text);
    // `line` is gone once this method returns, so a surface that finishes its texts in EndPage
    // cannot hold on to the pointer.
    m_surface.DrawTexts({&line});
}

void CSheetMarks::Hanja(const QRectF& box, double em, const QString& text,
                        std::optional<uint8_t> grey)
{
    const QFont font = PageFont(m_hanjaFace, std::max(1, int32_t(m_pixelsPerMm * em)));
    const CBoxText line(font, Pixels(box), Qt::AlignCenter, text);
    // Tests whether a grey was given, not its value: a grey of 0 still goes to DrawGreyTexts.
    if (grey)
        m_surface.DrawGreyTexts({&line}, *grey);
    else
        m_surface.DrawTexts({&line});
}

void CSheetMarks::Line(double x1, double y1, double x2, double y2)
{
    // Half the line's width is added at the ends too, so lines that meet at a corner fill it. The
    // first point must not lie right of or below the second: the negative extent would be raised
    // to one pixel.
    constexpr double half = kSheetLineMm / 2;
    QRect pixels = NearestPixels(
        QRectF(QPointF(x1 - half, y1 - half), QPointF(x2 + half, y2 + half)), m_pixelsPerMm);
    // At least a pixel wide, right and bottom inclusive as FillBlack takes them.
    pixels.setWidth(std::max(pixels.width(), 1));
    pixels.setHeight(std::max(pixels.height(), 1));
    m_surface.FillBlack(pixels);
}

void CSheetMarks::Frame(const QRectF& box)
{
    constexpr double half = kSheetLineMm / 2;
    // Moved in by half a line so that the strokes' outer edges, before rounding to pixels, lie on
    // the box and not outside it.
    const QRectF inside = box.adjusted(half, half, -half, -half);
    Line(inside.left(), inside.top(), inside.right(), inside.top());
    Line(inside.left(), inside.bottom(), inside.right(), inside.bottom());
    Line(inside.left(), inside.top(), inside.left(), inside.bottom());
    Line(inside.right(), inside.top(), inside.right(), inside.bottom());
}

void CSheetMarks::CrossGuides(const QRectF& cell)
{
    constexpr double half = kSheetLineMm / 2;
    const QPointF middle = cell.center();
    // Thin strokes could round to no pixels at small scales; the minimum of one keeps the guides
    // visible.
    const auto dash = [this](const QRectF& mm) {
        QRect pixels = NearestPixels(mm, m_pixelsPerMm);
        pixels.setWidth(std::max(pixels.width(), 1));
        pixels.setHeight(std::max(pixels.height(), 1));
        m_surface.FillGrey(pixels, kGuideGrey);
    };
    // Dashes and gaps of kDashMm, from half a gap in.
    for (double along = kDashMm / 2; along + kDashMm <= cell.width(); along += 2 * kDashMm)
        dash(QRectF(cell.left() + along, middle.y() - half, kDashMm, kSheetLineMm));
    // In an 18 mm cell the dashes start at 0.5, 2.5 and so on to 16.5, nine in all, and the last
    // ends half a gap before the edge. The fifth spans 8.5 to 9.5 in both directions, so the
    // guides cross in the cell's middle.
    for (double along = kDashMm / 2; along + kDashMm <= cell.height(); along += 2 * kDashMm)
        dash(QRectF(middle.x() - half, cell.top() + along, kSheetLineMm, kDashMm));
}

} // namespace saegimteul
