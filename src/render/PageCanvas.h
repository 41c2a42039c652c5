// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageSurface.h"

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>

class QIODevice;
class QImage;
class QPainter;
class QRegion;

namespace saegimteul {

// What became of a canvas's last Create or Rotate90.
enum class CanvasError
{
    None,
    BadSize,  // a width or height of 0 or below: nothing changed
    NoBitmap, // the pixel memory could not be had: the canvas is empty
    BadDepth, // not 24 or 32 bits per pixel (an empty canvas): nothing changed
};

// The off-screen surface every page is drawn on, for the screen and the printer alike.
// It owns its pixel memory: top-down rows of blue, green, red and, at 32 bits per pixel, a
// fourth byte that always reads 0, each row padded to a multiple of 4 bytes. The grid is
// written straight into the pixels; text goes through the painter a PaintGuard hands out,
// which works on those same pixels, or for large glyphs is filled into them directly
// (CBoxText). The raster surface of RenderPage. Not copyable.
class CPageCanvas final : public CPageSurface
{
public:
    class PaintGuard;

    CPageCanvas();
    ~CPageCanvas();
    CPageCanvas(const CPageCanvas&) = delete;
    CPageCanvas& operator=(const CPageCanvas&) = delete;

    // Makes a width × height image of 24 or 32 bits per pixel whose content is undefined until
    // Clear. BadSize with nothing changed for a size ≤ 0. NoBitmap and an empty canvas, with the
    // trace line "@@rMemoy 부족??? - err:<errno>", when the memory cannot be had: another depth,
    // more than 2^31 − 1 bytes, or the allocation failing. Pixels the canvas already holds are
    // released first. Error() tells the same afterwards, except after BadSize.
    CanvasError Create(int32_t width, int32_t height, int32_t bitsPerPixel);
    // Releases the painter and the pixels; the canvas is empty afterwards, its error None.
    void Destroy();
    // Makes every pixel white (FF FF FF, and 00 at 32 bits); false when there are no pixels.
    bool Clear();
    // Black one-pixel lines, ends included, clamped to the canvas; nothing when the row
    // (column) lies outside it or the ends cross after clamping.
    void DrawHLine(int32_t x1, int32_t y, int32_t x2);
    void DrawVLine(int32_t x, int32_t y1, int32_t y2);
    // The rectangle as lines along its longer side, clamped as they are.
    void FillBlack(const QRect& pixels) override;
    // The small texts through one painter on the areas they cover, then the large ones filled
    // into the pixels; within a page, the large ones are filled at its end, side by side on
    // several threads where they share no pixel.
    void DrawTexts(std::initializer_list<const CBoxText*> texts) override;
    // Grey pixels written straight, and grey texts through the painter whatever their size: a
    // sheet has a few of them, not a page of large glyphs.
    void FillGrey(const QRect& pixels, uint8_t grey) override;
    void DrawGreyTexts(std::initializer_list<const CBoxText*> texts, uint8_t grey) override;
    // Between the two, the canvas holds one painter, and large texts wait to be filled until
    // EndPage or until a painter is asked for over them.
    void BeginPage() override;
    void EndPage() override;

    // Draws the `source` rectangle of the canvas (a null one: the whole canvas), limited to the
    // canvas, with its top left at `target` of `painter`, as opaque pixels. False when the
    // canvas is empty, `source` is empty but not null, or it misses the canvas.
    bool DrawTo(QPainter& painter, QPoint target, QRect source = {}) const;

    // Turns the image a quarter turn clockwise; width and height change places. BadDepth with
    // the image unchanged on a canvas that is not 24 or 32 bits (an empty one); NoBitmap and an
    // empty canvas when the new pixels cannot be had. A held painter is ended. Error() tells
    // the same afterwards.
    CanvasError Rotate90();

    // A QImage over the pixels without copying (Format_RGB32 or Format_BGR888), valid until
    // the canvas changes; a null image on an empty canvas. At 32 bits its fourth byte is 0,
    // not the 0xFF that Qt assumes for Format_RGB32: for drawing elsewhere prefer DrawTo.
    QImage Image() const;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t Stride() const { return m_stride; }
    int32_t RowPadding() const { return m_rowPadding; }
    int32_t BitsPerPixel() const { return m_bitsPerPixel; }
    int32_t BytesPerPixel() const { return m_bytesPerPixel; }
    // How many paint guards share the painter now.
    int32_t PaintGuards() const { return m_paintGuards; }
    CanvasError Error() const { return m_error; }
    const uint8_t* Bits() const { return m_bits; }
    uint8_t* Bits() { return m_bits; }
    // True while a painter exists (from the first PaintGuard to the end of the last, or within a
    // page to its end).
    bool HasPainter() const { return m_painting != nullptr; }

private:
    struct Painting;
    struct Waiting;
    struct PixelsDeleter
    {
        void operator()(uint32_t* pixels) const;
    };

    // Ends the painter and frees the pixels; the size fields and the error stay as they are.
    void Release();
    // Fills the outlines, on several threads when no two share a pixel, and forgets them.
    void FillOutlines(Waiting& fills);
    // The painter over `area` for a new guard, nullptr when there is none.
    QPainter* BeginGuard(const QRegion& area);
    // A guard that was counted goes: the last one ends the painter outside a page.
    void EndGuard();
    // Ends the painter and gives the painted areas their 0 fourth byte back.
    void EndPainting();
    // Sets the fourth byte of every pixel in `area` (0xFF000000 or 0) at 32 bits per pixel.
    void SetFourthByte(const QRegion& area, uint32_t fourthByte);
    void Swap(CPageCanvas& other) noexcept;

    int32_t m_stride = 0;
    int32_t m_rowPadding = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bitsPerPixel = 0;
    int32_t m_bytesPerPixel = 0;
    // Whole 32-bit words, so that the 32-bit pixels can be reached without aliasing tricks;
    // a row is always a whole number of them.
    std::unique_ptr<uint32_t[], PixelsDeleter> m_pixels;
    uint8_t* m_bits = nullptr;
    CanvasError m_error = CanvasError::None;
    int32_t m_paintGuards = 0;
    std::unique_ptr<Painting> m_painting;
    std::unique_ptr<Waiting> m_waiting; // while a page is drawn
};

// Holds the canvas's painter for a scope: a painter on the canvas's own pixels, clipped to
// `area` (the union of every area of the guards alive together, which share one painter);
// no painter on an empty canvas. When the last guard goes, the fourth byte of every pixel in
// those areas reads 0 again, so draw only inside the area you ask for. The painter comes with
// a black pen and draws no text background; Destroy, Create and Rotate90 end it under the
// guards, which must not use it after that. Not copyable.
class CPageCanvas::PaintGuard
{
public:
    PaintGuard(CPageCanvas& canvas, const QRegion& area);
    // The same over the whole canvas (its end then visits every pixel).
    explicit PaintGuard(CPageCanvas& canvas);
    ~PaintGuard();
    PaintGuard(const PaintGuard&) = delete;
    PaintGuard& operator=(const PaintGuard&) = delete;

    QPainter* Painter() const { return m_painter; }

private:
    CPageCanvas& m_canvas;
    bool m_counted;
    QPainter* m_painter;
};

// Writes the canvas as a PNG image into `device`, opened for writing unless it is open (red,
// green, blue; the fourth byte is not written). The caller flushes and closes the device, and so
// learns why a write failed. False for an empty canvas or when the device does not take it.
bool WritePng(const CPageCanvas& canvas, QIODevice& device);

} // namespace saegimteul
