// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"
#include "render/PageRenderer.h"

namespace saegimteul {

class CPageSurface;

// The sheet a printer's offsets are found with, both sides alike: a crosshair through the page's
// centre (148.5 mm, 105 mm) across the whole page, and millimetre rulers from -20 to +20 about
// it, along the top edge and along the left one, a long tick every 10 mm, a middle one every 5
// with its number. The back is the front turned over `edge` (every mark on the pixels BehindPixels
// its pixels on the front on `sheet`, the page's own sheet when it is empty), so that held against
// the light each side's crosshair crosses the other side's rulers at the millimetres by which the
// back lies off the front.
inline constexpr double kCalibrationCentreXMm = double(kPageWidthMm) / 2;
inline constexpr double kCalibrationCentreYMm = double(kPageHeightMm) / 2;
inline constexpr int kCalibrationRulerMm = 20;

// Draws side `side` of the calibration sheet at `pixelsPerMm` pixels per millimetre. Nothing for a
// `pixelsPerMm` that ScaleFits refuses.
void DrawCalibrationSheet(double pixelsPerMm, CPageSurface& surface, PageSide side, FlipEdge edge,
                          const QRectF& sheet = {});

} // namespace saegimteul
