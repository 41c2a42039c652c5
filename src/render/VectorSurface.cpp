// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/VectorSurface.h"

#include "render/BoxText.h"

#include <QPainter>
#include <QRect>

namespace saegimteul {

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

} // namespace saegimteul
