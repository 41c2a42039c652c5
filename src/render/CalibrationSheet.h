// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"
#include "render/PageRenderer.h"

namespace saegimteul {

class CPageSurface;

// The sheet a printer's offsets are found with: a crosshair through the page's centre
// (148.5 mm, 105 mm) across the whole page, and millimetre rulers from -20 to +20 about it, along
// the top edge and along the left one, a long tick every 10 mm, a middle one every 5 with its
// number (+ to the right and down). Each side says in words which side it is ("앞면", "뒷면"), how
// the sheet is read, which way a plus offset moves that side (the rulers' plus ends say it too)
// and, on the front, where its crosshair belongs on the paper. The back is laid out as the front
// is, as the back is looked at: drawn on the pixels BehindPixels the front's mirrored over `edge`
// (on `sheet`, the page's own sheet when it is empty), so that its crosshair lies behind the
// front's and, held against the light, the front's crosshair crosses the back's rulers at what
// the back's offsets need added.
inline constexpr double kCalibrationCentreXMm = double(kPageWidthMm) / 2;
inline constexpr double kCalibrationCentreYMm = double(kPageHeightMm) / 2;
inline constexpr int kCalibrationRulerMm = 20;

// Draws side `side` of the calibration sheet at `pixelsPerMm` pixels per millimetre. Nothing for a
// `pixelsPerMm` that ScaleFits refuses.
void DrawCalibrationSheet(double pixelsPerMm, CPageSurface& surface, PageSide side, FlipEdge edge,
                          const QRectF& sheet = {});

} // namespace saegimteul
