#pragma once

#include <cstdint>
#include <functional>

class CWordList;
class QPrinter;
struct PageStyle;
struct PrinterMetrics;

// How a print job ended.
enum class PrintResult
{
    Sent,            // every page of every copy went out in one document
    NothingToPrint,  // no cards (the last load failed), no pages or no copies: nothing started
    NoPrinter,       // no printer, or its queue is no longer there
    Refused,         // the printer or the PDF file did not take the document
    Stopped,         // the queue took the document but is stopped: it waits there
    PageNotPrepared, // a page could not be drawn at the printer's resolution: the job was given up
    Cancelled,       // given up at the caller's word: what went out of it is withdrawn
};

// How a job into a PDF file draws its pages; a job to a CUPS queue always sends images.
enum class PdfDrawing
{
    Vector, // the outlines as filled rectangles and the texts as text in embedded font subsets
    Raster, // the images a printer is sent, losslessly
};

// The scale a job draws its pages at on the sheet of `metrics`: pixels per millimetre such that
// the page's width spans the sheet's long side.
double SheetScale(const PrinterMetrics& metrics);

// Prints `copies` copies of every page of `list` on `printer` as one document named kProgramName,
// all pages of a copy before the next (1, 2, 1, 2, …). Each page is drawn at
// SheetScale(metrics), turned a quarter turn clockwise on a sheet taller than wide, and placed
// with its origin at the sheet's top-left corner (what falls outside the printable area is cut
// off). Into a PDF file (a printer whose output format is PDF) the pages go as vector graphics
// unless `pdfDrawing` asks for images: the outlines on the pixels the raster page blackens and
// the texts as searchable text, with the faces embedded as subsets, on pages of the sheet's exact
// size in points (Qt's own are whole points: 842 × 595 for A4). Otherwise images go out
// losslessly. One page's canvas exists at a time; a later copy of a page draws the first copy's
// images again, as far as they fit in a few dozen megabytes, which the engine stores once. Each
// page is drawn while the engine encodes the sheet before it. A first page that cannot be drawn
// sends nothing; a later one ends the document where it stands. Sent to a CUPS queue, the
// document counts as sent only once the queue holds its job. A PDF file is put in place only once
// the document is complete (see CStagedPdf); a Refused job into one leaves errno at the
// system's reason when the file could not be put in place, else at 0.
//
// `progress`, when given, hears of the job as it goes, as (sheets so far, sheets in all): with 0
// once the printer has been found, after each sheet handed to the engine, and once more when the
// document has gone out. Its answer false gives the job up there, after the sheet in hand, with
// the result Cancelled: the document is abandoned, and as Qt's engines cannot abort one, the PDF
// file it began is never put in place and the job that a CUPS queue took of it is cancelled
// (what the printer has already printed stays printed).
PrintResult PrintAll(QPrinter* printer, const PrinterMetrics& metrics, const CWordList& list,
                     const PageStyle& style, int32_t copies,
                     const std::function<bool(int64_t, int64_t)>& progress = {},
                     PdfDrawing pdfDrawing = PdfDrawing::Vector);
