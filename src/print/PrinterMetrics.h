// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"

#include <cstdint>

class QPrinter;

namespace saegimteul {

// The page of the selected printer under its current settings, in device pixels unless named
// otherwise. The defaults describe the page's own A4 sheet upright at 10 pixels
// per millimetre with no unprintable margin; they stand when there is no printer.
struct PrinterMetrics
{
    static constexpr int32_t kDefaultPixelsPerMm = 10;

    int32_t widthMm = kPageHeightMm;                              // of the printable area
    int32_t heightMm = kPageWidthMm;                              // of the printable area
    int32_t physicalWidth = kPageHeightMm * kDefaultPixelsPerMm;  // of the whole sheet
    int32_t physicalHeight = kPageWidthMm * kDefaultPixelsPerMm;  // of the whole sheet
    int32_t printableWidth = kPageHeightMm * kDefaultPixelsPerMm; // of the printable area
    int32_t printableHeight = kPageWidthMm * kDefaultPixelsPerMm; // of the printable area
    int32_t offsetX = 0;                       // from the sheet's left edge to the printable area
    int32_t offsetY = 0;                       // from the sheet's top edge to the printable area
    double pixelsPerMmX = kDefaultPixelsPerMm; // physicalWidth / widthMm
    double pixelsPerMmY = kDefaultPixelsPerMm; // physicalHeight / heightMm
    // The whole sheet to the fraction of a pixel: Qt's physical sizes are whole points rounded to
    // whole pixels (7017 × 4958 for A4 at 600 dpi, of the sheet's 7015.75 × 4960.63).
    double sheetWidth = physicalWidth;
    double sheetHeight = physicalHeight;

    bool operator==(const PrinterMetrics&) const = default;
};

// The metrics of `printer`'s sheet as its settings (paper, orientation, margins, resolution)
// stand now; the defaults when `printer` is null. A zero millimetre size is taken as it comes and
// makes the matching ratio not finite.
PrinterMetrics ReadMetrics(const QPrinter* printer);

} // namespace saegimteul
