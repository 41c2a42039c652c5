// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"
#include "render/PageStyle.h"

#include <QRectF>
#include <cstdint>

class QFont;
class QRect;

namespace saegimteul {

class CPageCanvas;
class CPageSurface;
class CWordList;

// The two sides of a sheet.
enum class PageSide
{
    Front,
    Back,
};

// The layout's own sheet at `pixelsPerMm` pixels per millimetre, in its pixels: its page width ×
// height from its corner (297 × 210 mm for the default page).
QRectF PageSheet(double pixelsPerMm, const CardLayout& layout = DefaultLayout());

// Where the area `front` of a sheet's front (page pixels) lies on its back when the sheet is
// turned over `edge`, in the back page's own pixels, `sheet` being where the sheet lies in the
// page's pixels on either side: over the long edge y mirrors about the sheet's middle, over the
// short edge x does. On the page's own sheet the front's (x, y) mm is over the long edge behind
// (x, 210 − y) mm, over the short edge behind (297 − x, y) mm.
QRectF Behind(const QRectF& front, FlipEdge edge, const QRectF& sheet);

// The whole pixels behind the pixels `front` (right and bottom exclusive): Behind, moved onto
// whole pixels by the same fraction for every area of the sheet, so that areas keep their sizes
// and their distances.
QRect BehindPixels(const QRect& front, FlipEdge edge, const QRectF& sheet);

// The pixels of a page area given in millimetres at `pixelsPerMm` pixels per millimetre, each edge
// at its nearest pixel (right and bottom exclusive).
QRect NearestPixels(const QRectF& mm, double pixelsPerMm);

// The largest em height of a back's readings on the default page's cards (on others it scales with
// the card's height), and how much narrower than the card they keep.
inline constexpr double kBackEmMm = 8.0;
inline constexpr double kBackMarginMm = 2.0;

// The line a back may show under its reading ("8획 · 木부"): its em height, and how far the
// middle of the reading rises above the middle of the area behind the card and the line's
// middle lies below it, so that the two keep apart.
inline constexpr double kStrokeEmMm = 2.5;
inline constexpr double kStrokeReadingRiseMm = 2.0;
inline constexpr double kStrokeLineDropMm = 6.0;

// Whether a page of `layout` can be drawn at `pixelsPerMm` pixels per millimetre: `pixelsPerMm` is
// a positive number small enough for the page to fit in 32-bit pixel positions.
bool ScaleFits(double pixelsPerMm, const CardLayout& layout = DefaultLayout());

// Draws page `page` (from 0) of `list` at `pixelsPerMm` pixels per millimetre onto a surface (a
// created, cleared canvas, or a vector surface). The one drawing routine behind the preview, the
// printer, PNG and PDF output. Draws nothing for a `pixelsPerMm` that ScaleFits refuses.
//
// The cards lie where the style's layout puts them, page `page` holding its cards from position
// CardsPerPage() × page on, row by row.
//
// The front: the card boxes, the card texts the style asks for (the Hanja alone for TwoSided) and,
// where the layout has room for it, the header "<kProgramName> - title, 페이지: page+1/total".
// Every position is PagePixels(mm, pixelsPerMm) on its own; where the layout has outlines every box
// is outlined whether or not a card falls in it. On every layout but the default one, the Hanja's
// box is moved so that the ink of a full Hanja ("國") in its face is centred in it.
//
// The back, for two-sided cards: each card's reading alone, centred to the fraction of a pixel in
// the area behind the pixels of the card's two boxes and their outlines on the front (Behind the
// style's flip edge on `sheet`, the page's own sheet when it is empty; on a portrait page the long
// edge mirrors x, the short one y): on one line in the largest em height up to kBackEmMm (scaled
// with the card) at which it keeps kBackMarginMm narrower than the card, as long as that is no
// smaller than the fronts' readings; else wrapped at its spaces onto up to three lines in the
// largest size at which they keep that width and kBackMarginMm less than the area's height
// (FitReading), cut only for a word too wide at half the fronts' reading size. With the style's
// strokeInfo, a card whose Hanja the list has a stroke count and radical for (StrokesOf) has its
// one-line reading risen by kStrokeReadingRiseMm (its wrapped lines above the line) and, centred
// kStrokeLineDropMm below the area's middle, the line "<count>획 · <radical>부" in kStrokeEmMm;
// any other card is drawn as without it. Off the default layout the area is moved so that the ink
// of a full syllable ("국") is centred in it. No outlines and no header, so that a back printed a
// little off shows no second grid.
//
// A style of another sheet kind than the cards draws that sheet's page (DrawSheetPage).
void RenderPage(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                CPageSurface& surface, int32_t page, PageSide side = PageSide::Front,
                const QRectF& sheet = {});

// Makes the canvas anew for a page of `layout` at `pixelsPerMm` pixels per millimetre: whatever it
// held is released, then it is made PagePixels(PageWidthMm(), pixelsPerMm) ×
// PagePixels(PageHeightMm(), pixelsPerMm) pixels at 32 bits and cleared. False, with an empty
// canvas, when it cannot be made.
bool MakePageCanvas(double pixelsPerMm, CPageCanvas& canvas,
                    const CardLayout& layout = DefaultLayout());

// Draws page `page` of `list` at `pixelsPerMm` pixels per millimetre into a canvas made anew for it
// (MakePageCanvas, of the style's layout) with RenderPage. False, with an empty canvas, when it
// cannot be made.
bool RenderPrintPage(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                     CPageCanvas& canvas, int32_t page, PageSide side = PageSide::Front);

// Draws the texts of the card at layout position `position` into its two boxes (page pixels;
// right and bottom exclusive) in the two fonts, as the style's content asks: each text centred in
// its box and cut at the box's edges, on one line but for a reading the style fits (FitReading:
// down to half its size on one line, then onto two lines). Nothing when no card is at `position`.
// True when a further card follows it.
bool DrawCell(const CWordList& list, const PageStyle& style, CPageSurface& surface,
              const QRectF& upperBox, const QRect& lowerBox, int32_t position,
              const QFont& hanjaFont, const QFont& hangulFont);

} // namespace saegimteul
