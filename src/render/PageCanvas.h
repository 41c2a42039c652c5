#pragma once

#include "render/PageSurface.h"

#include <cstdint>
#include <memory>

class QIODevice;
class QImage;
class QPainter;
class QRect;
class QRegion;

namespace saegimteul {

// The off-screen surface every page is drawn on, for the screen and the printer alike.
// It owns its pixel memory: top-down rows of blue, green, red and, at 32 bits per pixel, a
// fourth byte that always reads 0, each row padded to a multiple of 4 bytes. The grid is
// written straight into the pixels; text goes through the painter that LockDC hands out,
// which works on those same pixels, or for large glyphs is filled into them directly
// (CBoxText). The raster surface of RenderPage. Not copyable.
class CPageCanvas final : public CPageSurface
{
public:
    static constexpr uint32_t kErrorNoBitmap = 0xA0010012;
    static constexpr uint32_t kErrorBadDepth = 0xA001000D;

    CPageCanvas();
    ~CPageCanvas();
    CPageCanvas(const CPageCanvas&) = delete;
    CPageCanvas& operator=(const CPageCanvas&) = delete;

    // Makes a width × height bitmap of 24 or 32 bits per pixel whose content is undefined
    // until Clear. False with nothing changed for a size ≤ 0. False, an empty canvas and
    // kErrorNoBitmap, with the trace line "@@rMemoy 부족??? - err:<errno>", when the memory
    // cannot be had: another depth, more than 2^31 − 1 bytes, or the allocation failing.
    // A bitmap the canvas already holds is released first.
    bool Create(int32_t width, int32_t height, int32_t bitsPerPixel);
    // Releases the painter and the pixels; the canvas is empty afterwards, its error 0.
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
    // Between the two, the canvas holds one painter, and large texts wait to be filled until
    // EndPage or until a painter is asked for over them.
    void BeginPage() override;
    void EndPage() override;

    // A painter on the canvas's own pixels, clipped to `area` (the union of every area asked
    // for while it is held) and shared by nested users; nullptr on an empty canvas. When the
    // last user lets go, the fourth byte of every pixel in those areas reads 0 again, so draw
    // only inside the area you ask for. Every LockDC is matched by an UnlockDC, also when it
    // returned nullptr. The painter comes with a black pen and draws no text background.
    QPainter* LockDC(const QRegion& area);
    // The same over the whole canvas (its release then visits every pixel).
    QPainter* LockDC();
    void UnlockDC();

    // Copies the cx × cy rectangle at (xSrc, ySrc) to (xDest, yDest) of `destination`, limited
    // to the canvas, as opaque pixels; −1 stands for the whole width or height. False when the
    // canvas is empty, cx or cy is 0 or below, or the rectangle misses the canvas.
    bool BlitTo(QPainter& destination, int32_t xDest, int32_t yDest, int32_t xSrc, int32_t ySrc,
                int32_t cx, int32_t cy) const;

    // Turns the image a quarter turn clockwise; width and height change places. False with the
    // image unchanged and kErrorBadDepth on a canvas that is not 24 or 32 bits (an empty one);
    // false and an empty canvas when the new bitmap cannot be had. A held painter is released.
    bool Rotate90();

    // A QImage over the pixels without copying (Format_RGB32 or Format_BGR888), valid until
    // the canvas changes; a null image on an empty canvas. At 32 bits its fourth byte is 0,
    // not the 0xFF that Qt assumes for Format_RGB32: for drawing elsewhere prefer BlitTo.
    QImage Image() const;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t Stride() const { return m_stride; }
    int32_t RowPadding() const { return m_rowPadding; }
    int32_t BitsPerPixel() const { return m_bitsPerPixel; }
    int32_t BytesPerPixel() const { return m_bytesPerPixel; }
    int32_t LockCount() const { return m_lockCount; }
    uint32_t LastError() const { return m_lastError; }
    const uint8_t* Bits() const { return m_bits; }
    uint8_t* Bits() { return m_bits; }
    // True while a painter exists (between the first LockDC and the last UnlockDC).
    bool HasPainter() const { return m_memDC != nullptr; }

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
    uint32_t m_lastError = 0;
    int32_t m_lockCount = 0;
    std::unique_ptr<Painting> m_memDC;
    std::unique_ptr<Waiting> m_waiting; // while a page is drawn
};

// Writes the canvas as a PNG image into `device`, opened for writing unless it is open (red,
// green, blue; the fourth byte is not written). The caller flushes and closes the device, and so
// learns why a write failed. False for an empty canvas or when the device does not take it.
bool WritePng(const CPageCanvas& canvas, QIODevice& device);

} // namespace saegimteul
