// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace saegimteul {

// What the print tests share: a word list to print, reading the printed PDF files back with
// poppler (pdfinfo, pdfimages, pdftocairo), and where the page drawing must have put its lines on
// the sheet.

// The standard output of a command-line tool (of CUPS, of poppler), or none when it failed.
std::optional<QString> RunTool(const QString& program, const QStringList& arguments);

// Points the print system at a CUPS server that is not there (a socket in a folder of the test's
// own), so that it has no printers at all, whatever this machine has.
void UseAbsentPrintServer();

// Writes a word list of `cards` cards (distinct Hanja with a reading each) to `path`.
bool WriteWordList(const QString& path, int cards);

// The number of pages pdfinfo reports; nothing when it cannot read the file.
std::optional<int> PdfPageCount(const QString& pdf);
// The document's title as pdfinfo reports it; nothing when it cannot read the file or the file
// names none.
std::optional<QString> PdfTitle(const QString& pdf);
// The size of the first page in points as pdfinfo reports it (to hundredths); nothing when it
// cannot read the file.
std::optional<QSizeF> PdfPageSize(const QString& pdf);
// An image as a page of the file draws it (pdfimages -list), in page order and, on a page, in
// the order drawn. An image drawn on several pages is one object.
struct PdfImage
{
    int page = 0;
    QSize size;
    int bitsPerComponent = 0;
    int object = 0;
};
QList<PdfImage> PdfImages(const QString& pdf);
// The first image of each page that draws any: the sheet's black and white.
QList<PdfImage> FirstImageOfEachPage(const QList<PdfImage>& images);
// The objects of the images page `page` draws, in the order drawn.
QList<int> PageObjects(const QList<PdfImage>& images, int page);
// The pages of `pdf` as poppler draws them, small (20 dpi, grey); none when it cannot read it.
QList<QImage> PdfPages(const QString& pdf);
// Whether any stream of the file is stored as JPEG.
bool PdfHasJpeg(const QString& pdf);
// The poppler program that rasterises a page.
enum class Rasteriser
{
    Cairo,  // pdftocairo: images exactly at their pixels
    Splash, // pdftoppm, poppler's own: what most viewers of vector pages show
};
// Page `page` (from 1) rasterised in grey at `dpi`, cut to `area` in pixels of that raster when
// it is given; a null image when the rasteriser fails.
QImage RasterisePage(const QString& pdf, int page, int dpi, const QRect& area = {},
                     Rasteriser rasteriser = Rasteriser::Cairo);

// A printed sheet as the print job lays it out: the scale and where a landscape page pixel
// lands once the page has been turned onto a portrait sheet.
struct SheetLayout
{
    double pixelsPerMm = 0;      // max(sheet width, height) / 297
    int32_t landscapeWidth = 0;  // PagePixels(297, pixelsPerMm)
    int32_t landscapeHeight = 0; // PagePixels(210, pixelsPerMm)
    enum class Turn
    {
        None,             // a landscape sheet drawn as it is
        Clockwise,        // the print job's quarter turn for a portrait sheet
        CounterClockwise, // how CUPS lays a landscape page onto portrait paper
    } turn = Turn::None;

    SheetLayout(int32_t sheetWidth, int32_t sheetHeight, Turn turnOnSheet);
    // trunc(mm × pixelsPerMm), as the page drawing converts every position.
    int32_t Px(int32_t mm) const;
    // The sheet pixels of the page pixels `page` (left, top, right, bottom inclusive).
    QRect OnSheet(const QRect& page) const;
    // The page rectangle given in millimetres (left, top, right, bottom) on the sheet.
    QRect MmOnSheet(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
};

// The share of pixels darker than mid-grey in `area` of `raster`.
double InkShare(const QImage& raster, const QRect& area);
// The smallest rectangle around the pixels darker than mid-grey in `area`; empty when none is.
QRect InkBounds(const QImage& raster, const QRect& area);
// What CheckLine asks of a line.
enum class Line
{
    Placed, // dark within one pixel of its place (poppler may smear it over two pixels)
    Sharp,  // placed, one pixel wide, black, with white pixels beside it
};
// Checks the line that should run through `span` of `raster` (a column when the span is taller
// than wide, else a row). Empty when it is as asked, otherwise what is wrong.
QString CheckLine(const QImage& raster, const QRect& span, Line line);

// Where the first card's upper box must lie on the sheet (and, for Line::Sharp, that its edges
// are one-pixel black lines there); empty when it does, otherwise what is wrong.
QString CheckFirstBox(const QImage& sheet, const SheetLayout& layout, Line line);
// That the header, at the top-left of the page above the grid, starts where the layout puts it
// and runs along the page's width (on a turned sheet: along the sheet's height); empty when it
// does.
QString CheckHeader(const QImage& sheet, const SheetLayout& layout);
// The inside of the second card's upper box: ink on page 1 of a 51-card list, none on page 2.
QRect SecondCardInside(const SheetLayout& layout);

} // namespace saegimteul
