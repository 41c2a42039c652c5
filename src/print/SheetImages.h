#pragma once

#include <QImage>
#include <QPoint>
#include <cstddef>
#include <vector>

class CPageCanvas;
class QPainter;
struct PrinterMetrics;

// The part of a page canvas that lies in the printable area, as the images a sheet goes out as.
// Qt's PDF engine (behind both CUPS and PDF files) stores a 1-bit image of black and white by
// copying its rows, but takes any other image apart pixel by pixel and deflates eight times the
// data. Nearly all of a page is pure black or pure white (the grid, the insides of the glyphs,
// the paper), so the page becomes one such image of the part that holds ink, with only the places
// that hold other greys (the smoothed edges of the text) laid over it as grey images, each at its
// own pixels and unscaled: every pixel reaches the sheet with the grey that Qt would have written
// for it. The images own their pixels and outlive the canvas; drawn again, the engine writes them
// only once.
struct SheetImages
{
    struct Patch
    {
        QPoint at;   // from `origin`
        QImage grey; // Format_Grayscale8, its edges each holding a grey
    };

    QPoint origin;       // where the canvas's pixel at the printable area's corner goes
    QPoint blackWhiteAt; // from `origin`
    QImage blackWhite;   // Format_Mono, colour table black, white; null when it would hold no black
    std::vector<Patch> patches;

    // The memory the images hold.
    size_t Bytes() const;
};

// The images of the canvas's pixels inside the printable area of `metrics`: canvas pixel (x, y)
// is the sheet's pixel (x, y), and the printable area starts offsetX, offsetY pixels into the
// sheet. False when their memory cannot be had.
bool MakeSheetImages(const CPageCanvas& canvas, const PrinterMetrics& metrics, SheetImages& images);

// Draws the sheet's images with a painter whose origin is the printable area's corner and whose
// unit is one device pixel.
void DrawSheet(QPainter& painter, const SheetImages& images);
