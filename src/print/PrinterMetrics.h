#pragma once

#include <cstdint>

class QPrinter;

// The page of the selected printer under its current settings, in device pixels unless named
// otherwise. The defaults describe an A4 portrait sheet at 10 pixels per millimetre with no
// unprintable margin; they stand when there is no printer.
struct PrinterMetrics
{
    int32_t widthMm = 210;          // width of the printable area, millimetres
    int32_t heightMm = 297;         // height of the printable area, millimetres
    int32_t physicalWidth = 2100;   // width of the whole sheet
    int32_t physicalHeight = 2970;  // height of the whole sheet
    int32_t printableWidth = 2100;  // width of the printable area
    int32_t printableHeight = 2970; // height of the printable area
    int32_t offsetX = 0;            // from the sheet's left edge to the printable area
    int32_t offsetY = 0;            // from the sheet's top edge to the printable area
    double pixelsPerMmX = 10.0;     // physicalWidth / widthMm
    double pixelsPerMmY = 10.0;     // physicalHeight / heightMm

    bool operator==(const PrinterMetrics&) const = default;
};

// Reads the metrics of `devMode`'s sheet as its settings (paper, orientation, margins,
// resolution) stand now; the defaults when `devMode` is null. A zero millimetre size is taken as
// it comes and makes the matching ratio not finite.
PrinterMetrics ReadPrinterMetrics(const QPrinter* devMode);
