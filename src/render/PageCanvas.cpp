// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PageCanvas.h"

#include "render/Bands.h"
#include "render/BoxText.h"
#include "render/OutlineFill.h"
#include "render/Trace.h"
#include "toolkit/PosixFile.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/mman.h>
#include <system_error>
#include <vector>

namespace saegimteul {

// Format_RGB32 is a native 32-bit word 0xAARRGGBB: only on a little-endian machine do its
// bytes run blue, green, red, fourth byte.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t kWhite32 = 0x00FFFFFF;
constexpr uint32_t kColourMask = 0x00FFFFFF;
constexpr uint32_t kOpaque = 0xFF000000;
// The largest image the canvas makes: its byte offsets fit a signed 32-bit number.
constexpr int64_t kMaxBytes = std::numeric_limits<int32_t>::max();
constexpr size_t kHugePage = size_t(2) << 20;
// The least a thread of Clear is given to write: below it, starting the thread costs more than
// it saves (the preview's page is one band).
constexpr size_t kClearBandBytes = size_t(8) << 20;
// The side of the squares a quarter turn is copied in.
constexpr int32_t kRotateTile = 32;

// A printer page runs to hundreds of megabytes, and filling fresh memory costs mostly page
// faults: large buffers are aligned to and advised for 2 MB pages, which cuts the time of the
// first Clear by half or more. Returns nullptr, the system's reason in `cause`, when the memory
// is not there.
uint32_t* AllocatePixels(size_t bytes, std::error_code& cause)
{
    void* pixels = nullptr;
    if (bytes < kHugePage) {
        pixels = std::malloc(bytes);
    } else {
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        pixels = std::aligned_alloc(kHugePage, rounded);
        if (pixels)
            madvise(pixels, rounded, MADV_HUGEPAGE); // only a hint: ordinary pages serve as well
    }
    if (!pixels)
        cause = SystemCause();
    return static_cast<uint32_t*>(pixels);
}

// One quarter turn clockwise of `width` × `height` pixels of N bytes: source (x, y) goes to
// column height − 1 − y of row x. The source rows [first, last) are walked in squares that keep
// both sides in the cache, each source row read in order.
template<size_t N>
void CopyRotated(const uint8_t* src, int32_t srcStride, int32_t width, int32_t height, uint8_t* dst,
                 int32_t dstStride, int32_t first, int32_t last)
{
    for (int32_t y0 = first; y0 < last; y0 += kRotateTile) {
        const int32_t y1 = std::min(y0 + kRotateTile, last);
        for (int32_t x0 = 0; x0 < width; x0 += kRotateTile) {
            const int32_t x1 = std::min(x0 + kRotateTile, width);
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* from = src + size_t(y) * size_t(srcStride);
                uint8_t* column = dst + size_t(height - 1 - y) * N;
                for (int32_t x = x0; x < x1; ++x)
                    std::memcpy(column + size_t(x) * size_t(dstStride), from + size_t(x) * N, N);
            }
        }
    }
}

// Whether no two of the rectangles share a pixel.
bool ApartFromEachOther(const std::vector<QRect>& rects)
{
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            if (rects[i].intersects(rects[j]))
                return false;
        }
    }
    return true;
}

} // namespace

// The outlines of large texts waiting to be filled, each with the pixels it may change.
struct CPageCanvas::Waiting
{
    std::vector<QPainterPath> outlines;
    std::vector<QRect> windows;

    bool Touches(const QRegion& area) const
    {
        return std::any_of(windows.begin(), windows.end(),
                           [&](const QRect& window) { return area.intersects(window); });
    }
};

// The painter the guards share, on a QImage that wraps the canvas's pixels.
struct CPageCanvas::Painting
{
    explicit Painting(const QImage& pixels) : image(pixels) {}

    QImage image;
    QPainter painter;
    QRegion area; // every area the guards asked for, inside the canvas
};

void CPageCanvas::PixelsDeleter::operator()(uint32_t* pixels) const
{
    std::free(pixels);
}

CPageCanvas::CPageCanvas() = default;

CPageCanvas::~CPageCanvas() = default;

CanvasError CPageCanvas::Create(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    if (width <= 0 || height <= 0)
        return CanvasError::BadSize;
    Release();
    const bool depthOk = bitsPerPixel == 24 || bitsPerPixel == 32;
    const int64_t stride = (int64_t(width) * (depthOk ? bitsPerPixel : 0) + 31) / 32 * 4;
    const int64_t size = stride * height; // both factors below 2^35: no overflow
    uint32_t* pixels = nullptr;
    std::error_code cause; // its errno is the trace line's
    if (!depthOk)
        cause = SystemCause(EINVAL);
    else if (size > kMaxBytes)
        cause = SystemCause(ENOMEM);
    else
        pixels = AllocatePixels(size_t(size), cause);
    if (!pixels) {
        SendTrace("@@rMemoy 부족??? - err:%u", unsigned(cause.value()));
        Destroy();
        m_error = CanvasError::NoBitmap;
        return m_error;
    }
    m_pixels.reset(pixels);
    m_bits = reinterpret_cast<uint8_t*>(pixels);
    m_height = height;
    m_width = width;
    m_bitsPerPixel = bitsPerPixel;
    m_bytesPerPixel = bitsPerPixel / 8;
    m_stride = int32_t(stride);
    m_rowPadding = m_stride - m_width * m_bytesPerPixel;
    m_error = CanvasError::None;
    return m_error;
}

void CPageCanvas::Release()
{
    m_waiting.reset();
    m_painting.reset();
    m_pixels.reset();
    m_bits = nullptr;
}

void CPageCanvas::Destroy()
{
    Release();
    m_stride = 0;
    m_rowPadding = 0;
    m_width = 0;
    m_height = 0;
    m_bitsPerPixel = 0;
    m_bytesPerPixel = 0;
    m_error = CanvasError::None;
    m_paintGuards = 0;
}

bool CPageCanvas::Clear()
{
    if (!m_bits)
        return false;
    // Fresh pixel memory is mapped as it is first written, and the kernel zeroes each page on the
    // thread that touches it: a printer page is cleared several times faster by several threads.
    const int32_t bandRows = std::max<int32_t>(1, int32_t(kClearBandBytes / size_t(m_stride)));
    ForEachBand(m_height, bandRows, [this](int32_t first, int32_t last) {
        if (m_bitsPerPixel == 32) {
            // No row padding at 32 bits: the band is one run of pixels.
            std::fill_n(m_pixels.get() + size_t(first) * size_t(m_width),
                        size_t(last - first) * size_t(m_width), kWhite32);
            return;
        }
        uint8_t* row = m_bits + size_t(first) * size_t(m_stride);
        for (int32_t y = first; y < last; ++y, row += m_stride) {
            std::memset(row, 0xFF, size_t(m_width) * 3);
            std::memset(row + size_t(m_width) * 3, 0, size_t(m_rowPadding));
        }
    });
    return true;
}

void CPageCanvas::DrawHLine(int32_t x1, int32_t y, int32_t x2)
{
    if (y < 0 || y >= m_height)
        return;
    x1 = std::min(std::max(x1, 0), m_width - 1);
    x2 = std::min(std::max(x2, 0), m_width - 1);
    if (x1 > x2)
        return;
    // Black is all-zero bytes, the fourth one included.
    std::memset(m_bits + size_t(y) * size_t(m_stride) + size_t(x1) * size_t(m_bytesPerPixel), 0,
                size_t(x2 - x1 + 1) * size_t(m_bytesPerPixel));
}

void CPageCanvas::DrawVLine(int32_t x, int32_t y1, int32_t y2)
{
    if (x < 0 || x >= m_width)
        return;
    y1 = std::min(std::max(y1, 0), m_height - 1);
    y2 = std::min(std::max(y2, 0), m_height - 1);
    uint8_t* pixel = m_bits + size_t(x) * size_t(m_bytesPerPixel);
    for (int32_t y = y1; y <= y2; ++y)
        std::memset(pixel + size_t(y) * size_t(m_stride), 0, size_t(m_bytesPerPixel));
}

void CPageCanvas::FillBlack(const QRect& pixels)
{
    if (pixels.width() >= pixels.height()) {
        for (int32_t y = pixels.top(); y <= pixels.bottom(); ++y)
            DrawHLine(pixels.left(), y, pixels.right());
    } else {
        for (int32_t x = pixels.left(); x <= pixels.right(); ++x)
            DrawVLine(x, pixels.top(), pixels.bottom());
    }
}

void CPageCanvas::FillGrey(const QRect& pixels, uint8_t grey)
{
    const QRect inside = pixels & QRect(0, 0, m_width, m_height);
    for (int32_t y = inside.top(); y <= inside.bottom(); ++y) {
        uint8_t* row = m_bits + size_t(y) * size_t(m_stride);
        for (int32_t x = inside.left(); x <= inside.right(); ++x) {
            uint8_t* pixel = row + size_t(x) * size_t(m_bytesPerPixel);
            for (int32_t channel = 0; channel < 3; ++channel)
                pixel[channel] = std::min(pixel[channel], grey);
        }
    }
}

void CPageCanvas::DrawGreyTexts(std::initializer_list<const CBoxText*> texts, uint8_t grey)
{
    QRegion area;
    for (const CBoxText* text : texts) {
        if (!text->IsEmpty())
            area += text->PaintArea();
    }
    if (area.isEmpty())
        return;
    const PaintGuard guard(*this, area);
    QPainter* painter = guard.Painter();
    if (painter == nullptr)
        return;
    const QPen black = painter->pen();
    painter->setPen(QColor(grey, grey, grey));
    for (const CBoxText* text : texts) {
        if (!text->IsEmpty()) {
            painter->setClipRect(text->PaintArea());
            text->Paint(*painter);
        }
    }
    painter->setPen(black);
    painter->setClipRegion(m_painting->area);
}

void CPageCanvas::DrawTexts(std::initializer_list<const CBoxText*> texts)
{
    QRegion area;
    for (const CBoxText* text : texts) {
        if (!text->IsEmpty() && text->NeedsPainter())
            area += text->PaintArea();
    }
    if (!area.isEmpty()) {
        const PaintGuard guard(*this, area);
        if (QPainter* painter = guard.Painter()) {
            for (const CBoxText* text : texts) {
                if (text->NeedsPainter() && !text->IsEmpty()) {
                    // Its own area, which lies in its box, and a plain rectangle to the painter
                    // where the union of a page's areas is not.
                    painter->setClipRect(text->PaintArea());
                    text->Paint(*painter);
                }
            }
            painter->setClipRegion(m_painting->area);
        }
    }
    // The outlines are taken from the fonts now, in the texts' order: what FreeType gives may
    // hang on what it was asked before. Only their filling waits for the page's end.
    Waiting waiting;
    Waiting& fills = m_waiting ? *m_waiting : waiting;
    for (const CBoxText* text : texts) {
        if (!text->IsEmpty() && !text->NeedsPainter()) {
            fills.outlines.push_back(text->Outlines());
            fills.windows.push_back(fills.outlines.back().controlPointRect().toAlignedRect() &
                                    text->Box());
        }
    }
    if (!m_waiting)
        FillOutlines(waiting);
}

void CPageCanvas::BeginPage()
{
    m_waiting = std::make_unique<Waiting>(); // what an unfinished page left is dropped
}

void CPageCanvas::EndPage()
{
    // The page is over even when filling its texts throws.
    const std::unique_ptr<Waiting> waiting = std::move(m_waiting);
    if (m_paintGuards == 0 && m_painting)
        EndPainting();
    if (waiting)
        FillOutlines(*waiting);
}

void CPageCanvas::FillOutlines(Waiting& fills)
{
    const auto fill = [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i)
            FillOutline(*this, fills.outlines[size_t(i)], fills.windows[size_t(i)]);
    };
    const auto count = int32_t(fills.outlines.size());
    if (ApartFromEachOther(fills.windows))
        ForEachBand(count, 1, fill);
    else
        fill(0, count);
    fills.outlines.clear();
    fills.windows.clear();
}

CPageCanvas::PaintGuard::PaintGuard(CPageCanvas& canvas, const QRegion& area)
    : m_canvas(canvas), m_counted(canvas.m_bits != nullptr), m_painter(canvas.BeginGuard(area))
{
}

CPageCanvas::PaintGuard::PaintGuard(CPageCanvas& canvas)
    : PaintGuard(canvas, QRegion(0, 0, canvas.m_width, canvas.m_height))
{
}

CPageCanvas::PaintGuard::~PaintGuard()
{
    if (m_counted)
        m_canvas.EndGuard();
}

QPainter* CPageCanvas::BeginGuard(const QRegion& area)
{
    if (!m_bits)
        return nullptr;
    const QRegion inside = area & QRect(0, 0, m_width, m_height);
    // A text blends into what lies under it: the fills under it come first.
    if (m_waiting && m_waiting->Touches(inside))
        FillOutlines(*m_waiting);
    ++m_paintGuards;
    if (!m_painting) {
        auto painting = std::make_unique<Painting>(Image());
        if (!painting->painter.begin(&painting->image))
            return nullptr;
        painting->painter.setRenderHint(QPainter::TextAntialiasing);
        m_painting = std::move(painting);
    }
    // Qt takes a pixel of Format_RGB32 for opaque and blends text into one whose fourth byte is 0
    // as into a transparent one, a shade off for some faces: while painted, the area is opaque.
    SetFourthByte(inside, kOpaque);
    m_painting->area |= inside;
    m_painting->painter.setClipRegion(m_painting->area);
    return &m_painting->painter;
}

void CPageCanvas::EndGuard()
{
    // Destroy, Create or Rotate90 may have ended the painter, and the count, under the guard.
    m_paintGuards = std::max(m_paintGuards - 1, 0);
    if (m_paintGuards == 0 && m_painting && !m_waiting) // a page keeps its painter to its end
        EndPainting();
}

void CPageCanvas::EndPainting()
{
    m_painting->painter.end();
    SetFourthByte(m_painting->area, 0);
    m_painting.reset();
}

void CPageCanvas::SetFourthByte(const QRegion& area, uint32_t fourthByte)
{
    if (m_bitsPerPixel != 32)
        return;
    const size_t wordsPerRow = size_t(m_stride) / 4;
    for (const QRect& rect : area) {
        // The bounds in locals: the pixels might alias the rectangle, and the loop would not
        // vectorise.
        const int32_t left = rect.left();
        const int32_t right = rect.right();
        for (int32_t y = rect.top(); y <= rect.bottom(); ++y) {
            uint32_t* row = m_pixels.get() + size_t(y) * wordsPerRow;
            for (int32_t x = left; x <= right; ++x)
                row[x] = (row[x] & kColourMask) | fourthByte;
        }
    }
}

bool CPageCanvas::DrawTo(QPainter& painter, QPoint target, QRect source) const
{
    if (source.isNull())
        source = QRect(0, 0, m_width, m_height);
    if (source.width() <= 0 || source.height() <= 0 || !m_bits)
        return false;
    const int64_t left = std::max<int64_t>(source.x(), 0);
    const int64_t top = std::max<int64_t>(source.y(), 0);
    const int64_t right = std::min<int64_t>(int64_t(source.x()) + source.width(), m_width);
    const int64_t bottom = std::min<int64_t>(int64_t(source.y()) + source.height(), m_height);
    const int64_t x = int64_t(target.x()) + (left - source.x());
    const int64_t y = int64_t(target.y()) + (top - source.y());
    if (left >= right || top >= bottom || x > std::numeric_limits<int32_t>::max() ||
        y > std::numeric_limits<int32_t>::max())
        return false;

    // A copy with 0xFF in the fourth byte: Qt takes Format_RGB32 pixels to be opaque and may
    // pass the byte on as they are, which would make the page transparent on a destination
    // with an alpha channel.
    const QImage pixels = Image();
    QImage part(int(right - left), int(bottom - top), pixels.format());
    if (part.isNull())
        return false;
    const size_t rowBytes = size_t(part.width()) * size_t(m_bytesPerPixel);
    for (int row = 0; row < part.height(); ++row) {
        const uint8_t* from = pixels.constScanLine(int(top) + row) + left * m_bytesPerPixel;
        uint8_t* to = part.scanLine(row);
        std::memcpy(to, from, rowBytes);
        if (m_bitsPerPixel == 32) {
            auto* pixel = reinterpret_cast<uint32_t*>(to);
            for (int i = 0; i < part.width(); ++i)
                pixel[i] |= kOpaque;
        }
    }
    painter.drawImage(QPoint(int(x), int(y)), part);
    return true;
}

void CPageCanvas::Swap(CPageCanvas& other) noexcept
{
    std::swap(m_stride, other.m_stride);
    std::swap(m_rowPadding, other.m_rowPadding);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_bitsPerPixel, other.m_bitsPerPixel);
    std::swap(m_bytesPerPixel, other.m_bytesPerPixel);
    std::swap(m_pixels, other.m_pixels);
    std::swap(m_bits, other.m_bits);
    std::swap(m_error, other.m_error);
    std::swap(m_paintGuards, other.m_paintGuards);
    std::swap(m_painting, other.m_painting);
    std::swap(m_waiting, other.m_waiting);
}

CanvasError CPageCanvas::Rotate90()
{
    if (m_bitsPerPixel != 24 && m_bitsPerPixel != 32) {
        m_error = CanvasError::BadDepth;
        return m_error;
    }
    if (m_painting)
        EndPainting();
    m_paintGuards = 0;

    CPageCanvas old;
    old.Create(m_height, m_width, m_bitsPerPixel);
    Swap(old); // this canvas takes the new pixels (or the empty state of a failed Create)
    if (m_bitsPerPixel != old.m_bitsPerPixel)
        return m_error;
    // A page at printer resolution is hundreds of megabytes, turned faster by several threads
    // than one can read and write it.
    ForEachBand(old.m_height, kRotateTile, [&](int32_t first, int32_t last) {
        if (m_bitsPerPixel == 32)
            CopyRotated<4>(old.m_bits, old.m_stride, old.m_width, old.m_height, m_bits, m_stride,
                           first, last);
        else
            CopyRotated<3>(old.m_bits, old.m_stride, old.m_width, old.m_height, m_bits, m_stride,
                           first, last);
    });
    return m_error;
}

QImage CPageCanvas::Image() const
{
    if (!m_bits)
        return QImage();
    return QImage(m_bits, m_width, m_height, m_stride,
                  m_bitsPerPixel == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888);
}

bool WritePng(const CPageCanvas& canvas, QIODevice& device)
{
    const QImage image = canvas.Image();
    return !image.isNull() && image.save(&device, "PNG");
}

} // namespace saegimteul
