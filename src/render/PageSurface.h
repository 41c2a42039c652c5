// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>

class QRect;

namespace saegimteul {

class CBoxText;

// What RenderPage draws a page on, in the page's pixels at the scale it is drawn at: black
// rectangles for the outlines and laid-out lines of text, and grey ones for the sheets' guides. The
// raster canvas (CPageCanvas) writes them into pixels; the vector surface (CVectorSurface) hands
// them to a painter as rectangles and as text in the page's fonts.
class CPageSurface
{
public:
    // Blackens the pixels of `pixels` (its right and bottom pixels included), as far as they lie
    // on the surface.
    virtual void FillBlack(const QRect& pixels) = 0;
    // Draws each text that is not empty, cut at its box.
    virtual void DrawTexts(std::initializer_list<const CBoxText*> texts) = 0;
    // The same in grey, `grey` being the value of the grey's red, green and blue (0 black, 255
    // white): guide lines and Hanja to trace over, which the black outlines and texts stand out
    // from. Where grey meets darker marks drawn before it, the canvas keeps them and a painter
    // paints over them: grey goes first.
    virtual void FillGrey(const QRect& pixels, uint8_t grey) = 0;
    virtual void DrawGreyTexts(std::initializer_list<const CBoxText*> texts, uint8_t grey) = 0;
    // A whole page is drawn between the two (RenderPage): the surface may finish its texts together
    // at the end, where EndPage throws what finishing them throws. Nothing reads the surface in
    // between. A page left unfinished by an exception ends with the next BeginPage.
    virtual void BeginPage() {}
    virtual void EndPage() {}

protected:
    ~CPageSurface() = default;
};

} // namespace saegimteul
