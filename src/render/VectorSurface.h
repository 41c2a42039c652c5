// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageSurface.h"

class QPainter;

namespace saegimteul {

// The page as vector graphics on an active painter whose unit is one page pixel: each outline a
// filled black rectangle on exactly the pixels the raster canvas blackens, each text its glyphs
// in the page's fonts where the canvas has them, to a fraction of a pixel, cut at its box. On a
// PDF device the texts stay text, in subsets of the faces embedded in the file (and MendPdf has
// viewers fill them at those places).
class CVectorSurface final : public CPageSurface
{
public:
    explicit CVectorSurface(QPainter& painter) : m_painter(painter) {}

    void FillBlack(const QRect& pixels) override;
    void DrawTexts(std::initializer_list<const CBoxText*> texts) override;
    void FillGrey(const QRect& pixels, uint8_t grey) override;
    void DrawGreyTexts(std::initializer_list<const CBoxText*> texts, uint8_t grey) override;

private:
    QPainter& m_painter;
};

} // namespace saegimteul
