// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SheetDrawing.h"

#include "render/LayoutCheck.h"

#include <QPainter>
#include <algorithm>

namespace saegimteul {

namespace {

// Left free on each side of the drawing, so that outlines at its edge are not cut off.
constexpr int kMarginPixels = 4;
const QColor kCardColour(70, 130, 200, 110);
const QColor kOffPaperColour(220, 40, 40, 150);

} // namespace

// Starts from the default layout, so there is something valid to measure and paint before the
// first SetLayout.
CSheetDrawing::CSheetDrawing(QWidget* parent) : QWidget(parent), m_layout(DefaultLayout())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CSheetDrawing::SetLayout(const CardLayout& layout)
{
    m_layout = layout;
    update();
}

QSize CSheetDrawing::sizeHint() const
{
    const int side = 12 * fontMetrics().height();
    return {side, side};
}

QSize CSheetDrawing::minimumSizeHint() const
{
    const int side = 6 * fontMetrics().height();
    return {side, side};
}

// The smallest rectangle that holds both the page and the cards, so cards off the paper still
// show. min and max allow for a last column left of the first: lefts of 100 and 20 with cards 50
// wide span 20 to 150.
QRectF CSheetDrawing::ShownMm() const
{
    const CardLayout& layout = m_layout;
    const double lastLeft = layout.CardLeftMm(layout.columns - 1);
    const double lastTop = layout.CardTopMm(layout.rows - 1);
    const QRectF cards(QPointF(std::min(layout.leftMm, lastLeft), std::min(layout.topMm, lastTop)),
                       QPointF(std::max(layout.leftMm, lastLeft) + layout.cardWidthMm,
                               std::max(layout.topMm, lastTop) + layout.cardHeightMm));
    return cards.united(QRectF(0, 0, layout.PageWidthMm(), layout.PageHeightMm()));
}

double CSheetDrawing::PixelsPerMm() const
{
    const QRectF shown = ShownMm();
    const QRectF room =
        QRectF(rect()).adjusted(kMarginPixels, kMarginPixels, -kMarginPixels, -kMarginPixels);
    // The tighter direction sets one scale for both, so proportions hold: room of 200 by 300
    // pixels for 210 by 297 mm gives about 0.95. A widget smaller than its margins has negative
    // room, which becomes 0.
    return std::max(0.0, std::min(room.width() / shown.width(), room.height() / shown.height()));
}

QRectF CSheetDrawing::Drawn(const QRectF& millimetres) const
{
    const QRectF shown = ShownMm();
    const double pixelsPerMm = PixelsPerMm();
    // The whole drawing centred in the widget.
    const QPointF origin = QRectF(rect()).center() - shown.center() * pixelsPerMm;
    // `origin` is the pixel place of the page's corner at 0, 0 mm; cards left of or above the page
    // have negative millimetres and land before it.
    return QRectF(origin + millimetres.topLeft() * pixelsPerMm, millimetres.size() * pixelsPerMm);
}

QRectF CSheetDrawing::PageRect() const
{
    return Drawn(QRectF(0, 0, m_layout.PageWidthMm(), m_layout.PageHeightMm()));
}

void CSheetDrawing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF page = PageRect();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    // Widened by the slack, so that a card over the edge by no more than that is still coloured as
    // on the paper.
    const QRectF pageMm =
        QRectF(0, 0, m_layout.PageWidthMm(), m_layout.PageHeightMm())
            .adjusted(-kLayoutSlackMm, -kLayoutSlackMm, kLayoutSlackMm, kLayoutSlackMm);
    for (int32_t row = 0; row < m_layout.rows; ++row) {
        for (int32_t column = 0; column < m_layout.columns; ++column) {
            const QRectF cardMm(m_layout.CardLeftMm(column), m_layout.CardTopMm(row),
                                m_layout.cardWidthMm, m_layout.cardHeightMm);
            const QRectF card = Drawn(cardMm);
            // Set anew for each card, because the dividing line below leaves a gray pen behind.
            painter.setPen(m_layout.outlines ? QPen(Qt::black) : QPen(Qt::NoPen));
            painter.setBrush(pageMm.contains(cardMm) ? kCardColour : kOffPaperColour);
            painter.drawRect(card);
            // A height needs only the scale; the origin is already in card.top().
            const double split = card.top() + m_layout.HanjaBoxHeightMm() * PixelsPerMm();
            painter.setPen(QPen(Qt::gray));
            painter.drawLine(QPointF(card.left(), split), QPointF(card.right(), split));
        }
    }
}

} // namespace saegimteul
