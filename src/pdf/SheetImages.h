// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstddef>
#include <memory>
#include <vector>

namespace saegimteul {

class CPageCanvas;

// The part of a page canvas that lies in the printable area, as the images a sheet goes out as.
// Nearly all of a page is pure black or pure white (the grid, the insides of the glyphs, the
// paper), which a 1-bit image holds in an eighth of the bytes of a grey one, so the page becomes
// one such image of the part that holds ink, with only the places that hold other greys (the
// smoothed edges of the text) laid over it as grey images, each at its own pixels and unscaled:
// every pixel reaches the sheet with its grey (qGray). The images own their pixels and outlive the
// canvas; drawn again, a document stores them only once.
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

// How a page canvas lies on its sheet.
enum class CanvasTurn
{
    None,    // canvas pixel (x, y) is the sheet's pixel (x, y)
    Quarter, // turned clockwise, as CPageCanvas::Rotate90 turns it: canvas pixel (x, y) of a
             // canvas `height` pixels high is the sheet's pixel (height − 1 − y, x)
};

// A canvas read once for the images of its sheet: all that they are made of, so that the canvas
// can take the next page while they are made.
struct SheetScan
{
    SheetScan();
    ~SheetScan();
    SheetScan(SheetScan&&) noexcept;
    SheetScan& operator=(SheetScan&&) noexcept;

    struct Data;
    std::unique_ptr<Data> data; // null until a scan succeeds
};

// How reading a canvas for the images of its sheet, or making them, went.
enum class SheetImagesResult
{
    Made,        // the scan holds the canvas, or the images the scan
    WrongDepth,  // the canvas is not of 32 bits a pixel: nothing was read
    NoScan,      // the scan holds nothing (it failed, or its images were made already)
    OutOfMemory, // the memory for what the scan or the images keep could not be had
};

// Reads the canvas's pixels inside the printable area `printable`, in the sheet's pixels (it
// starts x(), y() pixels into the sheet), the canvas lying on the sheet as `turn` says. A
// turned canvas reads as the same canvas after Rotate90, without a second canvas. The 32-bit
// canvas is left white for the next page: each part is made white as soon as it is read, while
// still in the cache, which costs far less than clearing the canvas afresh. Made, or WrongDepth
// or OutOfMemory with the scan empty and the canvas then as it may be.
SheetImagesResult ScanAndClearSheet(CPageCanvas& canvas, const QRect& printable, SheetScan& scan,
                                    CanvasTurn turn = CanvasTurn::None);
// The images of a scanned canvas, the scan used up: Made, or NoScan or OutOfMemory with the
// images empty.
SheetImagesResult MakeSheetImages(SheetScan&& scan, SheetImages& images);
// The images of the canvas as ScanAndClearSheet reads it, the canvas left as it is: Made, or
// WrongDepth or OutOfMemory with the images empty.
SheetImagesResult MakeSheetImages(const CPageCanvas& canvas, const QRect& printable,
                                  SheetImages& images, CanvasTurn turn = CanvasTurn::None);

} // namespace saegimteul
