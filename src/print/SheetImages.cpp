#include "SheetImages.h"

#include "Bands.h"
#include "PageCanvas.h"
#include "PrinterMetrics.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <new>

namespace {

// The side of the squares searched for grey: a multiple of 8, so that each starts on a byte of
// the 1-bit image. Smaller squares hold less paper around the grey, but make more images.
constexpr int32_t kSquare = 16;
constexpr uint32_t kColour = 0x00FFFFFF;

// The grey Qt's PDF engine writes for a pixel on a grey page.
uint8_t GreyOf(uint32_t pixel)
{
    return uint8_t(qGray(pixel));
}

// Packs n ≤ 8 pixels into a byte of the 1-bit image, the first in the high bit: 0 for a pixel
// whose grey is 0 and 1 for any other. Sets `grey` when any of them is neither black nor white.
// Runs of paper and of solid ink take the short way.
uint8_t PackEight(const uint32_t* pixels, int32_t n, bool& grey)
{
    uint32_t all = kColour;
    uint32_t any = 0;
    for (int32_t i = 0; i < n; ++i) {
        all &= pixels[i];
        any |= pixels[i];
    }
    if ((all & kColour) == kColour) {
        return 0xFF;
    }
    if ((any & kColour) == 0) {
        return 0;
    }
    uint32_t byte = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t value = GreyOf(pixels[i]);
        byte = byte << 1 | uint32_t(value != 0);
        grey |= value != 0 && value != 0xFF;
    }
    return uint8_t(byte << (8 - n));
}

// Squares [start, end) of one row of squares that all hold grey, the first of them in row `top`.
struct Run
{
    int32_t start;
    int32_t end;
    int32_t top;
};

// Appends the runs of grey squares in row `row` of the flags, left to right.
void AddRuns(const uint8_t* squareIsGrey, int32_t columns, int32_t row, std::vector<Run>& runs)
{
    for (int32_t column = 0; column < columns;) {
        if (!squareIsGrey[column]) {
            ++column;
            continue;
        }
        const int32_t start = column;
        while (column < columns && squareIsGrey[column]) {
            ++column;
        }
        runs.push_back({start, column, row});
    }
}

// MakeSheetImages, but throwing std::bad_alloc when the bookkeeping cannot be had.
bool MakeImages(const CPageCanvas& canvas, const PrinterMetrics& metrics, SheetImages& images)
{
    images = SheetImages();
    if (canvas.BitsPerPixel() != 32) {
        return false;
    }
    const int32_t x = std::clamp(metrics.offsetX, 0, canvas.Width());
    const int32_t y = std::clamp(metrics.offsetY, 0, canvas.Height());
    images.origin = QPoint(x - metrics.offsetX, y - metrics.offsetY);
    const int32_t width = std::min(canvas.Width() - x, metrics.printableWidth - images.origin.x());
    const int32_t height =
        std::min(canvas.Height() - y, metrics.printableHeight - images.origin.y());
    if (width <= 0 || height <= 0) {
        return true;
    }
    // The canvas's rows are whole 32-bit words, the pixels' own type.
    const auto pixelRow = [&, first = canvas.Bits() + qsizetype(y) * canvas.Stride() +
                                      x * 4](int32_t row) {
        return reinterpret_cast<const uint32_t*>(first + qsizetype(row) * canvas.Stride());
    };

    images.blackWhite = QImage(width, height, QImage::Format_Mono);
    if (images.blackWhite.isNull()) {
        return false;
    }
    // The engine takes this colour table, and no other, as black and white.
    images.blackWhite.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    uchar* const bits = images.blackWhite.bits();
    const qsizetype bytesPerLine = images.blackWhite.bytesPerLine();

    const int32_t columns = width / kSquare + (width % kSquare != 0);
    const int32_t rows = height / kSquare + (height % kSquare != 0);
    std::vector<uint8_t> squareIsGrey(size_t(columns) * size_t(rows), 0);
    ForEachBand(height, kSquare, [&](int32_t first, int32_t last) {
        for (int32_t row = first; row < last; ++row) {
            const uint32_t* pixels = pixelRow(row);
            uchar* packed = bits + row * bytesPerLine;
            uint8_t* greyFlags = squareIsGrey.data() + size_t(row / kSquare) * size_t(columns);
            for (int32_t column = 0; column < columns; ++column) {
                const int32_t end = std::min(width, (column + 1) * kSquare);
                bool grey = false;
                for (int32_t px = column * kSquare; px < end; px += 8) {
                    packed[px / 8] = PackEight(pixels + px, std::min(8, end - px), grey);
                }
                greyFlags[column] |= uint8_t(grey);
            }
        }
        // Under a grey square the 1-bit image is left white: what the patch covers needs no
        // detail there, and plain rows are what the engine's deflate gets through fastest.
        for (int32_t row = first; row < last; ++row) {
            uchar* packed = bits + row * bytesPerLine;
            const uint8_t* greyFlags =
                squareIsGrey.data() + size_t(row / kSquare) * size_t(columns);
            for (int32_t column = 0; column < columns; ++column) {
                if (greyFlags[column]) {
                    const int32_t from = column * kSquare / 8;
                    const int32_t to = (std::min(width, (column + 1) * kSquare) + 7) / 8;
                    std::fill(packed + from, packed + to, uchar(0xFF));
                }
            }
        }
    });

    // Each image costs the engine about as much as a few hundred of its pixels, so grey squares
    // side by side go out as one image, and such a run goes on down as long as the rows below
    // have the same run: the edges of upright strokes become one tall image each.
    const auto addPatch = [&](const Run& run, int32_t endRow) {
        const QRect area = QRect(run.start * kSquare, run.top * kSquare,
                                 (run.end - run.start) * kSquare, (endRow - run.top) * kSquare) &
                           QRect(0, 0, width, height);
        QImage grey(area.size(), QImage::Format_Grayscale8);
        if (grey.isNull()) {
            return false;
        }
        uchar* greyBits = grey.bits();
        for (int32_t line = 0; line < area.height(); ++line) {
            const uint32_t* pixels = pixelRow(area.top() + line) + area.left();
            std::transform(pixels, pixels + area.width(), greyBits + line * grey.bytesPerLine(),
                           GreyOf);
        }
        images.patches.push_back({area.topLeft(), std::move(grey)});
        return true;
    };
    std::vector<Run> open; // the runs the rows above end in, left to right
    std::vector<Run> runs;
    for (int32_t row = 0; row <= rows; ++row) {
        runs.clear();
        if (row < rows) {
            AddRuns(squareIsGrey.data() + size_t(row) * size_t(columns), columns, row, runs);
        }
        auto above = open.begin();
        for (Run& run : runs) {
            for (; above != open.end() && above->start < run.start; ++above) {
                if (!addPatch(*above, row)) {
                    return false;
                }
            }
            if (above != open.end() && above->start == run.start && above->end == run.end) {
                run.top = above++->top;
            }
        }
        for (; above != open.end(); ++above) {
            if (!addPatch(*above, row)) {
                return false;
            }
        }
        open.swap(runs);
    }
    return true;
}

} // namespace

bool MakeSheetImages(const CPageCanvas& canvas, const PrinterMetrics& metrics, SheetImages& images)
{
    try {
        return MakeImages(canvas, metrics, images);
    } catch (const std::bad_alloc&) {
        images = SheetImages();
        return false;
    }
}

size_t SheetImages::Bytes() const
{
    size_t bytes = size_t(blackWhite.sizeInBytes());
    for (const Patch& patch : patches) {
        bytes += size_t(patch.grey.sizeInBytes());
    }
    return bytes;
}

void DrawSheet(QPainter& painter, const SheetImages& images)
{
    if (images.blackWhite.isNull()) {
        return;
    }
    painter.drawImage(images.origin, images.blackWhite);
    for (const SheetImages::Patch& patch : images.patches) {
        painter.drawImage(images.origin + patch.at, patch.grey);
    }
}
