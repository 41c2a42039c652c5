#pragma once

#include "PageSurface.h"

class QPainter;

// The page as vector graphics on an active painter whose unit is one page pixel: each outline a
// filled black rectangle on exactly the pixels the raster canvas blackens, each text its glyphs
// in the page's fonts, cut at its box. A glyph stands on the whole pixel nearest to its place on
// the canvas: viewers draw a large glyph on whole pixels whatever its place (poppler from the
// pixel below and left of it, cairo from the nearest), so that at the page's resolution they
// then agree with each other and with the canvas to half a pixel. On a PDF device the texts stay
// text, in subsets of the faces embedded in the file.
class CVectorSurface final : public CPageSurface
{
public:
    explicit CVectorSurface(QPainter& painter) : m_painter(painter) {}

    void FillBlack(const QRect& pixels) override;
    void DrawTexts(std::initializer_list<const CBoxText*> texts) override;

private:
    QPainter& m_painter;
};
