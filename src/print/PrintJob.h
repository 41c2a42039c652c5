#pragma once

#include <QString>
#include <cstdint>

class CPageCanvas;
class CWordList;
class QPrinter;
struct PageStyle;
struct PrinterMetrics;

// How a print job ended.
enum class PrintResult
{
    Sent,            // every page of every copy went out in one document
    NothingToPrint,  // no cards (the last load failed), no pages or no copies: nothing started
    NoPrinter,       // no device settings, or their printer is no longer there
    Refused,         // the printer or the PDF file did not take the document
    PageNotPrepared, // a page could not be drawn at the printer's resolution: the job was given up
};

// The text of the message box (caption "새김틀") that reports `result` to the user; empty for the
// results that the print button passes over in silence.
QString PrintResultMessage(PrintResult result);

// Draws page p (from 0) of `list` at s pixels per millimetre into a canvas made anew for it:
// whatever the canvas held is released, then it is made trunc(297 × s) × trunc(210 × s) pixels
// at 32 bits, cleared and drawn. False, with an empty canvas, when it cannot be made.
bool RenderPrintPage(const CWordList& list, const PageStyle& style, double s, CPageCanvas& canvas,
                     int32_t p);

// Prints `copies` copies of every page of `list` on `devMode` as one document named "새김틀",
// all pages of a copy before the next (1, 2, 1, 2, …). Each page is drawn at
// s = max(physicalWidth, physicalHeight) / 297 so that the page's 297 mm span the sheet's long
// side, turned a quarter turn clockwise on a sheet taller than wide, and placed with its origin
// at the sheet's top-left corner (what falls outside the printable area is cut off). Images go
// out losslessly. One page's canvas exists at a time; a later copy of a page draws the first
// copy's images again, as far as they fit in a few dozen megabytes, which the engine stores once.
// Each page is drawn while the engine encodes the sheet before it. A first page that cannot be
// drawn sends nothing; a later one ends the document where it stands.
PrintResult PrintAll(QPrinter* devMode, const PrinterMetrics& metrics, const CWordList& list,
                     const PageStyle& style, int32_t copies);
