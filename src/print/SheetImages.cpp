#include "SheetImages.h"

#include "Bands.h"
#include "PageCanvas.h"
#include "PrinterMetrics.h"

#include <QPainter>
#include <algorithm>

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

// Packs n ≤ 8 pixels into a byte of the 1-bit image, the first in the high bit: 0 for black and
// 1 for anything else. Sets `grey` when any of them is neither black nor white. Runs of paper and
// of solid ink take the short way.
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

} // namespace

size_t SheetImages::Bytes() const
{
    size_t bytes = size_t(blackWhite.sizeInBytes());
    for (const Patch& patch : patches) {
        bytes += size_t(patch.grey.sizeInBytes());
    }
    return bytes;
}

bool MakeSheetImages(const CPageCanvas& canvas, const PrinterMetrics& metrics, SheetImages& images)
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

    // Grey squares side by side go out as one image, which keeps the images few.
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* greyFlags = squareIsGrey.data() + size_t(row) * size_t(columns);
        const int32_t top = row * kSquare;
        const int32_t patchHeight = std::min(kSquare, height - top);
        for (int32_t column = 0; column < columns;) {
            if (!greyFlags[column]) {
                ++column;
                continue;
            }
            const int32_t start = column;
            while (column < columns && greyFlags[column]) {
                ++column;
            }
            const int32_t left = start * kSquare;
            const int32_t patchWidth = std::min(width, column * kSquare) - left;
            QImage grey(patchWidth, patchHeight, QImage::Format_Grayscale8);
            if (grey.isNull()) {
                return false;
            }
            uchar* greyBits = grey.bits();
            for (int32_t line = 0; line < patchHeight; ++line) {
                const uint32_t* pixels = pixelRow(top + line) + left;
                std::transform(pixels, pixels + patchWidth, greyBits + line * grey.bytesPerLine(),
                               GreyOf);
            }
            images.patches.push_back({QPoint(left, top), std::move(grey)});
        }
    }
    return true;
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
