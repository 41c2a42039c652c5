// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPainterPath;
class QRect;

namespace saegimteul {

class CPageCanvas;

// Darkens the canvas pixels under `path` towards black, each by the exact share of its area
// that the path covers (non-zero winding), inside `clip` only. The fourth byte is left as it
// is. This is how large glyphs reach the page: Qt fills glyphs above its glyph-cache size as
// general paths, many times slower.
void FillOutline(CPageCanvas& canvas, const QPainterPath& path, const QRect& clip);

} // namespace saegimteul
