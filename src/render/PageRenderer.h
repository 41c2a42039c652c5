#pragma once

#include "PageStyle.h"

#include <cstdint>

class CPageCanvas;
class CPageSurface;
class CWordList;
class QFont;
class QRect;

// Whether a page can be drawn at s pixels per millimetre: s is a positive number small enough for
// the page to fit in 32-bit pixel positions.
bool ScaleFits(double s);

// Draws page p (from 0) of `list` at s pixels per millimetre onto a surface (a created, cleared
// canvas, or a vector surface): the outlined card boxes of PageLayout.h, the card texts the style
// asks for and the header "<kProgramName> - title, 페이지: p+1/total". The one drawing routine
// behind the preview, the printer, PNG and PDF output. Every position is PagePixels(mm, s) on its
// own; every box is outlined whether or not a card falls in it. Draws nothing for an s that
// ScaleFits refuses.
void RenderPage(const CWordList& list, const PageStyle& style, double s, CPageSurface& surface,
                int32_t p);

// Draws page p of `list` at s pixels per millimetre into a canvas made anew for it: whatever the
// canvas held is released, then it is made PagePixels(kPageWidthMm, s) × PagePixels(kPageHeightMm,
// s) pixels at 32 bits, cleared and drawn with RenderPage. False, with an empty canvas, when it
// cannot be made.
bool RenderPrintPage(const CWordList& list, const PageStyle& style, double s, CPageCanvas& canvas,
                     int32_t p);

// Draws the texts of the card at layout position q into its two boxes (page pixels; right
// and bottom exclusive) in the two fonts, as the style's content asks: each text on one line,
// centred in its box and cut at the box's edges. Nothing when no card is at q. True when a
// further card follows position q.
bool DrawCell(const CWordList& list, const PageStyle& style, CPageSurface& surface,
              const QRect& upperBox, const QRect& lowerBox, int32_t q, const QFont& hanjaFont,
              const QFont& hangulFont);
