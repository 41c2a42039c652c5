#pragma once

#include <cstdint>
#include <memory>

class QImage;
class QPainter;

// The off-screen surface every page is drawn on, for the screen and the printer alike.
// It owns its pixel memory: top-down rows of blue, green, red and a fourth byte that always
// reads 0, each row padded to a multiple of 4 bytes. The grid is written straight into the
// pixels; text goes through the painter that LockDC hands out. Not copyable.
class CPageCanvas
{
public:
    static constexpr uint32_t kErrorNoBitmap = 0xA0010012;
    static constexpr uint32_t kErrorBadDepth = 0xA001000D;

    CPageCanvas();
    ~CPageCanvas();
    CPageCanvas(const CPageCanvas&) = delete;
    CPageCanvas& operator=(const CPageCanvas&) = delete;

    // Makes a width × height bitmap of 24 or 32 bits per pixel on an empty canvas. False with
    // nothing changed for a size ≤ 0; false, an empty canvas and kErrorNoBitmap (with a trace
    // line) when the memory cannot be had.
    bool Create(int32_t width, int32_t height, int32_t bitsPerPixel);
    // Releases the painter and the pixels; the canvas is empty afterwards.
    void Destroy();
    // Makes every pixel white; false when there are no pixels.
    bool Clear();
    // Black one-pixel lines, ends included, clamped to the canvas.
    void DrawHLine(int32_t x1, int32_t y, int32_t x2);
    void DrawVLine(int32_t x, int32_t y1, int32_t y2);

    // A painter on the canvas's own pixels, shared by nested users; nullptr on an empty canvas.
    // Every LockDC is matched by an UnlockDC, also when it returned nullptr.
    QPainter* LockDC();
    void UnlockDC();

    // Copies the cx × cy rectangle at (xSrc, ySrc) to (xDest, yDest) of `destination`, limited
    // to the canvas; −1 stands for the whole width or height. False when nothing can be copied.
    bool BlitTo(QPainter& destination, int32_t xDest, int32_t yDest, int32_t xSrc, int32_t ySrc,
                int32_t cx, int32_t cy) const;

    // Turns the image a quarter turn clockwise; width and height change places.
    bool Rotate90();

    // A QImage over the pixels without copying (Format_RGB32 or Format_BGR888), valid until
    // the canvas changes; a null image on an empty canvas.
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

private:
    // Member layout may grow; the fields below are what callers can observe.
    int32_t m_stride = 0;
    int32_t m_rowPadding = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bitsPerPixel = 0;
    int32_t m_bytesPerPixel = 0;
    uint8_t* m_bits = nullptr;
    uint32_t m_lastError = 0;
    int32_t m_lockCount = 0;
    struct Painting;
    std::unique_ptr<Painting> m_memDC;
};
