#include "VectorSurface.h"

#include "BoxText.h"

#include <QPainter>
#include <QRect>

void CVectorSurface::FillBlack(const QRect& pixels)
{
    m_painter.fillRect(pixels, Qt::black);
}

void CVectorSurface::DrawTexts(std::initializer_list<const CBoxText*> texts)
{
    for (const CBoxText* text : texts) {
        if (text->IsEmpty())
            continue;
        // Most lines lie inside their box: a clip would put one, and a saved graphics state, on
        // the page for every text.
        const bool cut = text->Overhangs();
        if (cut) {
            m_painter.save();
            m_painter.setClipRect(text->Box(), Qt::IntersectClip);
        }
        text->Paint(m_painter);
        if (cut)
            m_painter.restore();
    }
}
