// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/PrintResult.h"
#include "render/PageLayout.h"
#include "settings/PrinterOffsets.h"
#include "wordlist/PageRange.h"

#include <QPoint>
#include <cstdint>
#include <functional>
#include <system_error>

class QPrinter;

namespace saegimteul {

class CWordList;
enum class FlipEdge : uint32_t;
enum class PageSide;
struct PageStyle;
struct PrinterMetrics;

// The most copies a job is given, in the dialog and on the command line: from 1 to this.
inline constexpr int32_t kMostCopies = 999;

// How a job into a PDF file draws its pages; a job to a CUPS queue always sends images.
enum class PdfDrawing
{
    Vector, // the outlines as filled rectangles and the texts as text in embedded font subsets
    Raster, // the images a printer is sent, losslessly
};

// How a job places its pages on the sheets and, for two-sided cards, gets the backs printed.
struct SheetSetup
{
    // The printer's calibration: the fronts' offsets move every front, the backs' every back.
    PrinterOffsets offsets;
    // On a printer without a duplex unit the backs go out as a second document after all the
    // fronts; true sends them last sheet first.
    bool backsReversed = false;
    // Asked on a printer without a duplex unit once the fronts have gone out, to have the stack
    // turned over and put back; its answer false gives the job up there (the fronts stay
    // printed) with the result Cancelled. Without it such a job prints no backs and ends
    // Cancelled after the fronts.
    std::function<bool()> turnStack;
};

// Whether `printer` is a CUPS queue that prints both sides of a sheet turned over `edge` by
// itself: its duplex unit offers the matching two-sided mode.
bool HasDuplexUnit(const QPrinter& printer, FlipEdge edge);

// How far the page is moved on side `side` by `offsets`, in page pixels at `pixelsPerMm` (x along
// the page's width, y down it): each millimetre offset times pixelsPerMm, rounded to a whole
// pixel.
QPoint PageShift(const PrinterOffsets& offsets, PageSide side, double pixelsPerMm);

// The scale a job draws its pages of `layout` at on the sheet of `metrics`: pixels per millimetre
// such that the page's long side spans the sheet's long side.
double SheetScale(const PrinterMetrics& metrics, const CardLayout& layout = DefaultLayout());

// Prints `copies` copies of the pages of `list` that `pages` chooses (every one by default) on
// `printer` as one document named kProgramName, all pages of a copy before the next (1, 2, 1, 2,
// …). Two-sided cards (PrintContent::TwoSided)
// give each page its back (RenderPage's PageSide::Back): into a PDF file, and on a printer with a
// duplex unit for the style's flip edge (HasDuplexUnit), front 1, back 1, front 2, back 2, … of
// each copy in one document, the printer set to print both sides turned over that edge (whatever
// was chosen for it in its own settings); on any other printer every front of every copy in one
// document, then `setup.turnStack`, then the backs in a second document (printed one-sided),
// reversed when `setup.backsReversed`. One-sided cards print as the printer's own settings say.
// A back lies behind its front on the sheet's own size (PrinterMetrics::sheetWidth and
// sheetHeight) where the page lies on it. Each side is moved by PageShift of the setup's offsets,
// on top of the printable area's place.
// Each page is drawn at
// SheetScale(metrics, style.layout), turned a quarter turn clockwise where it is wider than tall
// and the sheet taller than wide or the other way round, and placed
// with its origin at the sheet's top-left corner (what falls outside the printable area is cut
// off). Into a PDF file (a printer whose output format is PDF) the pages go as vector graphics
// unless `pdfDrawing` asks for images: the outlines on the pixels the raster page blackens and
// the texts as searchable text, with the faces embedded as subsets, on pages of the sheet's exact
// size in points (Qt's own are whole points: 842 × 595 for A4). Otherwise images go out
// losslessly. One page's canvas exists at a time; a later copy of a page draws the first copy's
// images again, as far as they fit in a few dozen megabytes, which the document stores once.
// Each page is drawn while the images of the one before are made and the sheet before is encoded
// (CSheetWriter). A first page that cannot be drawn sends nothing; a later one ends the document
// where it stands. Sent to a CUPS queue, the document counts as sent only once the queue holds
// its job. A PDF file is put in place only once the document is complete (see CStagedPdf); for a
// Refused job, `cause`, when given, is set to the system's reason when the file (or the spool
// file) could not be made, written or put in place, for OutOfMemory to ENOMEM; otherwise it is
// cleared. A page canvas or a sheet's images that cannot be had for lack of memory make the page
// one not prepared (PageNotPrepared); running out of memory anywhere else in the job gives it up
// there, as a cancel does, with the result OutOfMemory.
//
// The range's pages print in the list's order as the job's pages 1, 2, …; a range beyond the list
// prints nothing (NothingToPrint).
//
// `progress`, when given, hears of the job as it goes, as (sheets so far, sheets in all): with 0
// once the printer has been found, after each sheet handed over to be encoded, and once more when
// the document has gone out; while a print server keeps its answer back, it is asked again with
// the same count, which is no news of the job. Its answer false gives the job up there, after the
// sheet in hand, with the result Cancelled: the document is abandoned, so that a PDF file it began
// is never put in place and nothing of it reaches a queue; one that a queue took already (the
// answer came as it was sent, or as its fate was asked) is cancelled there, and what the printer
// has already printed stays printed.
PrintResult PrintAll(QPrinter* printer, const PrinterMetrics& metrics, const CWordList& list,
                     const PageStyle& style, int32_t copies, const CPageRange& pages = {},
                     const std::function<bool(int64_t, int64_t)>& progress = {},
                     PdfDrawing pdfDrawing = PdfDrawing::Vector, const SheetSetup& setup = {},
                     std::error_code* cause = nullptr);

// Prints the calibration sheet (DrawCalibrationSheet), its front and its back turned over `edge`,
// as PrintAll prints a two-sided page: the setup's offsets move it as they move the cards, so
// that the sheet shows what is left to correct; `cause` as there.
PrintResult PrintCalibrationSheet(QPrinter* printer, const PrinterMetrics& metrics, FlipEdge edge,
                                  const std::function<bool(int64_t, int64_t)>& progress = {},
                                  PdfDrawing pdfDrawing = PdfDrawing::Vector,
                                  const SheetSetup& setup = {}, std::error_code* cause = nullptr);

} // namespace saegimteul
