// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/VectorSurface.h"

#include "render/BoxText.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace saegimteul {

// Paints fills and texts directly through the borrowed painter, which must outlive this object.
// Grey texts go through the same DrawTexts as black ones, with the painter's pen changed around
// the call.
void CVectorSurface::FillBlack(const QRect& pixels)
{
    m_painter.fillRect(pixels, Qt::black);
}

void CVectorSurface::DrawTexts(std::initializer_list<const CBoxText*> texts)
{
    for (const CBoxText* text : texts) {
        if (!text->IsEmpty())
            text->Paint(m_painter);
    }
}

void CVectorSurface::FillGrey(const QRect& pixels, uint8_t grey)
{
    m_painter.fillRect(pixels, QColor(grey, grey, grey));
}

void CVectorSurface::DrawGreyTexts(std::initializer_list<const CBoxText*> texts, uint8_t grey)
{
    // A copy of the current pen, put back afterwards so that later texts do not stay grey.
    const QPen black = m_painter.pen();
    m_painter.setPen(QColor(grey, grey, grey));
    DrawTexts(texts);
    m_painter.setPen(black);
}

} // namespace saegimteul
