// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/SheetKind.h"

#include <cstdint>

namespace saegimteul {

class CPageSurface;
class CWordList;
struct PageStyle;

// The style a kind is drawn in: for a sheet, its own page in place of the cards' layout, and
// one side whatever the content, since a sheet has no backs to put readings on. The cards'
// style is left as it is.
PageStyle SheetStyle(PageStyle style);

// Tells `list` how many pages its items make in `style`'s kind: the layout's cards a page, the
// practice sheet's rows a page, or the quiz's question and answer pages.
void CountPagesOf(CWordList& list, const PageStyle& style);

// Whether pages of `style` show stroke counts (CWordList::LookUpStrokes): the practice sheet's
// rows, and two-sided cards' backs with the style's strokeInfo.
bool ShowsStrokes(const PageStyle& style);

// Draws page `page` of a sheet of `list` onto the surface, the page begun and ended: RenderPage
// for a kind other than the cards. A sheet's back is blank.
void DrawSheetPage(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                   CPageSurface& surface, int32_t page, bool back);

} // namespace saegimteul
