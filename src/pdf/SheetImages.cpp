// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/SheetImages.h"

#include "render/Bands.h"
#include "render/PageCanvas.h"

#include <QRect>
#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>
#include <new>

namespace saegimteul {

namespace {

// The side of the squares searched for grey: a multiple of 8, so that each starts on a byte of
// the 1-bit image. Smaller squares hold less paper around the grey, but make more images.
constexpr uint8_t kSquare = 32;
constexpr uint32_t kColour = 0x00FFFFFF;

// A pixel's grey on a grey page, as Qt gives it.
uint8_t GreyOf(uint32_t pixel)
{
    return uint8_t(qGray(pixel));
}

// Packs `count` ≤ 8 pixels into a byte of the 1-bit image, the first in the high bit: 0 for a pixel
// whose grey is 0 and 1 for any other. `grey` gets the same bits set for the pixels that are
// neither black nor white. Runs of paper and of solid ink take the short way.
uint8_t PackEight(const uint32_t* pixels, int32_t count, uint8_t& grey)
{
    grey = 0;
    uint32_t all = kColour;
    uint32_t any = 0;
    for (int32_t i = 0; i < count; ++i) {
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
    uint32_t greyBits = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t value = GreyOf(pixels[i]);
        byte = byte << 1 | uint32_t(value != 0);
        greyBits = greyBits << 1 | uint32_t(value != 0 && value != 0xFF);
    }
    grey = uint8_t(greyBits << (8 - count));
    return uint8_t(byte << (8 - count));
}

// Whether a square's row of pixels is all paper: most of a page is, and this way is checked
// several pixels at a time.
bool IsPaper(const uint32_t* pixels)
{
    uint32_t ink = 0;
    for (int32_t i = 0; i < kSquare; ++i) {
        ink |= (pixels[i] & kColour) ^ kColour;
    }
    return ink == 0;
}

// Where in a square its grey pixels lie, from its top-left corner; none while left > right.
struct SquareGrey
{
    uint8_t left = kSquare;
    uint8_t right = 0;
    uint8_t top = kSquare;
    uint8_t bottom = 0;
    uint32_t rows = 0; // the rows that hold grey, the first in the lowest bit
    int32_t slot = -1; // where those rows are kept

    bool Any() const { return left <= right; }
};

// Squares side by side with grey among them count as one run when no more than this many squares
// without grey lie between two of them: the paper or ink in the gap costs less than an image more.
constexpr int32_t kRunGap = 4;
// A patch grows down onto the run below it as long as what that adds beside the grey (in squares)
// stays within this: cheaper than another image.
constexpr int32_t kGrowthWaste = 4;

// Squares [start, end) of one row of squares, the first and the last of them holding grey.
struct Run
{
    int32_t start;
    int32_t end;
};

// Appends the runs of a row of squares, left to right.
void AddRuns(const SquareGrey* squares, int32_t columns, std::vector<Run>& runs)
{
    for (int32_t column = 0; column < columns; ++column) {
        if (!squares[column].Any()) {
            continue;
        }
        if (!runs.empty() && column - runs.back().end <= kRunGap) {
            runs.back().end = column + 1;
        } else {
            runs.push_back({column, column + 1});
        }
    }
}

// Squares [start, end) from row `top` of squares down to the row being looked at.
struct Block
{
    int32_t start;
    int32_t end;
    int32_t top;
};

bool Overlap(int32_t start, int32_t end, const Run& run)
{
    return start < run.end && run.start < end;
}

// The smallest rectangle that holds the grey of the squares [start, end) of rows [top, bottom).
QRect GreyBounds(const std::vector<SquareGrey>& squares, int32_t columns, int32_t start,
                 int32_t end, int32_t top, int32_t bottom)
{
    QRect bounds;
    for (int32_t row = top; row < bottom; ++row) {
        for (int32_t column = start; column < end; ++column) {
            const SquareGrey& grey = squares[size_t(row) * size_t(columns) + size_t(column)];
            if (grey.Any()) {
                bounds |= QRect(QPoint(column * kSquare + grey.left, row * kSquare + grey.top),
                                QPoint(column * kSquare + grey.right, row * kSquare + grey.bottom));
            }
        }
    }
    return bounds;
}

// Sets pixels [from, to) of a row of the 1-bit image to white.
void Whiten(uchar* packed, int32_t from, int32_t to)
{
    for (int32_t px = from; px < to && px % 8 != 0; ++px) {
        packed[px / 8] |= uchar(0x80 >> (px % 8));
    }
    const int32_t wholeFrom = (from + 7) / 8;
    const int32_t wholeTo = to / 8;
    if (wholeFrom < wholeTo) {
        std::fill(packed + wholeFrom, packed + wholeTo, uchar(0xFF));
    }
    for (int32_t px = std::max(from, wholeTo * 8); px < to; ++px) {
        packed[px / 8] |= uchar(0x80 >> (px % 8));
    }
}

// The bytes [first, last] of a row of the 1-bit image that hold ink; first > last without any.
struct InkSpan
{
    int32_t first = std::numeric_limits<int32_t>::max();
    int32_t last = -1;
};

// A 32-bit canvas as its sheet sees it.
class CSheetView
{
public:
    CSheetView(const CPageCanvas& canvas, CanvasTurn turn) : m_canvas(canvas), m_turn(turn) {}

    int32_t Width() const { return Turned() ? m_canvas.Height() : m_canvas.Width(); }
    int32_t Height() const { return Turned() ? m_canvas.Width() : m_canvas.Height(); }

    // Rows of pixels, `stride` pixels apart.
    struct Rows
    {
        const uint32_t* first;
        qsizetype stride;
    };

    // The sheet's pixels [x, x + width) of rows [y, y + height): the canvas's own rows, or on a
    // turned canvas gathered into `tile`. A sheet's row is a canvas column; gathered a tile at a
    // time, each canvas row gives `height` pixels at once instead of one, and far fewer pages of
    // memory are looked up.
    Rows Area(int32_t x, int32_t y, int32_t width, int32_t height,
              std::vector<uint32_t>& tile) const
    {
        const uint8_t* bits = m_canvas.Bits();
        const qsizetype stride = m_canvas.Stride();
        if (!Turned())
            return {reinterpret_cast<const uint32_t*>(bits + y * stride + qsizetype(x) * 4),
                    stride / 4};
        tile.resize(size_t(width) * size_t(height));
        for (int32_t i = 0; i < width; ++i) {
            const auto* column = reinterpret_cast<const uint32_t*>(
                                     bits + qsizetype(m_canvas.Height() - 1 - x - i) * stride) +
                                 y;
            for (int32_t row = 0; row < height; ++row)
                tile[size_t(row) * size_t(width) + size_t(i)] = column[row];
        }
        return {tile.data(), width};
    }

    // The canvas's pixels that Area(x, y, width, height) reads, in the canvas's own columns and
    // rows.
    QRect CanvasRect(int32_t x, int32_t y, int32_t width, int32_t height) const
    {
        if (!Turned())
            return QRect(x, y, width, height);
        return QRect(y, m_canvas.Height() - x - width, height, width);
    }

private:
    bool Turned() const { return m_turn == CanvasTurn::Quarter; }

    const CPageCanvas& m_canvas;
    CanvasTurn m_turn;
};

// The bytes a square keeps of its rows that hold grey, a grey byte a pixel.
constexpr size_t kSlotBytes = size_t(kSquare) * kSquare;
static_assert(kSquare <= 32, "a square's rows are told apart by the bits of 32");

} // namespace

// The 1-bit image of the printable part of a canvas and where its greys lie, with the greys
// themselves: of every square, the rows that hold grey, in a slot of the square's row of squares.
// Every other pixel of a square is black or white, as its bit says.
struct SheetScan::Data
{
    QPoint origin;
    QImage blackWhite; // the whole printable part
    int32_t columns = 0;
    std::vector<SquareGrey> squares;         // row by row of squares
    std::vector<std::vector<uint8_t>> slots; // of each row of squares

    // The sheet's greys of the pixels [from, to) of a row, which lie within one square, into `out`.
    void ReadGreys(int32_t row, int32_t from, int32_t to, uint8_t* out) const
    {
        const int32_t column = from / kSquare;
        const SquareGrey& square =
            squares[size_t(row / kSquare) * size_t(columns) + size_t(column)];
        if (square.rows >> (row % kSquare) & 1) {
            const uint8_t* kept = slots[size_t(row / kSquare)].data() +
                                  size_t(square.slot) * kSlotBytes +
                                  size_t(row % kSquare) * kSquare + size_t(from - column * kSquare);
            std::copy(kept, kept + (to - from), out);
            return;
        }
        const uchar* packed = blackWhite.constScanLine(row);
        for (int32_t px = from; px < to; ++px)
            *out++ = (packed[px / 8] >> (7 - px % 8) & 1) != 0 ? 0xFF : 0;
    }
};

namespace {

// Makes the pixels of `rect` white.
void Whiten(CPageCanvas& canvas, const QRect& rect)
{
    for (int32_t row = rect.top(); row <= rect.bottom(); ++row)
        std::fill_n(reinterpret_cast<uint32_t*>(canvas.Bits() + qsizetype(row) * canvas.Stride()) +
                        rect.left(),
                    rect.width(), kColour);
}

// Makes the pixels of the canvas outside `rect`, which lies in it, white.
void WhitenAround(CPageCanvas& canvas, const QRect& rect)
{
    const int32_t width = canvas.Width();
    Whiten(canvas, QRect(0, 0, width, rect.top()));
    Whiten(canvas, QRect(0, rect.top(), rect.left(), rect.height()));
    Whiten(canvas, QRect(rect.right() + 1, rect.top(), width - rect.right() - 1, rect.height()));
    Whiten(canvas, QRect(0, rect.bottom() + 1, width, canvas.Height() - rect.bottom() - 1));
}

// The scan of ScanAndClearSheet, but throwing std::bad_alloc when the bookkeeping cannot be had;
// the canvas is made white as it is read only with `clear`, which is the canvas itself.
SheetImagesResult Scan(const CPageCanvas& canvas, const QRect& printable, SheetScan::Data& scan,
                       CanvasTurn turn, CPageCanvas* clear)
{
    if (canvas.BitsPerPixel() != 32) {
        return SheetImagesResult::WrongDepth;
    }
    const CSheetView view(canvas, turn);
    const int32_t x = std::clamp(printable.x(), 0, view.Width());
    const int32_t y = std::clamp(printable.y(), 0, view.Height());
    scan.origin = QPoint(x - printable.x(), y - printable.y());
    const int32_t width = std::min(view.Width() - x, printable.width() - scan.origin.x());
    const int32_t height = std::min(view.Height() - y, printable.height() - scan.origin.y());
    if (width <= 0 || height <= 0) {
        if (clear)
            clear->Clear();
        return SheetImagesResult::Made;
    }

    QImage blackWhite(width, height, QImage::Format_Mono);
    if (blackWhite.isNull()) {
        return SheetImagesResult::OutOfMemory;
    }
    // Black 0 and white 1, as a PDF's 1-bit grey image has them.
    blackWhite.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    uchar* const bits = blackWhite.bits();
    const qsizetype bytesPerLine = blackWhite.bytesPerLine();

    const int32_t columns = width / kSquare + (width % kSquare != 0);
    const int32_t rows = height / kSquare + (height % kSquare != 0);
    std::vector<SquareGrey> squares(size_t(columns) * size_t(rows));
    std::vector<std::vector<uint8_t>> slots(static_cast<size_t>(rows));
    ForEachBand(height, kSquare, [&](int32_t first, int32_t last) {
        std::vector<uint32_t> tile;
        CSheetView::Rows block{};
        for (int32_t row = first; row < last; ++row) {
            if ((row - first) % kSquare == 0)
                block = view.Area(x, y + row, width, std::min<int32_t>(kSquare, last - row), tile);
            const uint32_t* pixels = block.first + ((row - first) % kSquare) * block.stride;
            uchar* packed = bits + row * bytesPerLine;
            SquareGrey* rowSquares = squares.data() + size_t(row / kSquare) * size_t(columns);
            std::vector<uint8_t>& rowSlots = slots[size_t(row / kSquare)];
            const auto down = uint8_t(row % kSquare);
            for (int32_t column = 0; column < columns; ++column) {
                const int32_t end = std::min(width, (column + 1) * kSquare);
                if (end - column * kSquare == kSquare && IsPaper(pixels + column * kSquare)) {
                    std::fill_n(packed + column * kSquare / 8, kSquare / 8, uchar(0xFF));
                    continue;
                }
                SquareGrey& square = rowSquares[column];
                bool anyGrey = false;
                for (int32_t px = column * kSquare; px < end; px += 8) {
                    uint8_t grey = 0;
                    packed[px / 8] = PackEight(pixels + px, std::min(8, end - px), grey);
                    if (grey != 0) {
                        const auto across = uint8_t(px % kSquare);
                        square.left =
                            std::min(square.left, uint8_t(across + std::countl_zero(grey)));
                        square.right =
                            std::max(square.right, uint8_t(across + 7 - std::countr_zero(grey)));
                        square.top = std::min(square.top, down);
                        square.bottom = down;
                        anyGrey = true;
                    }
                }
                if (anyGrey) {
                    if (square.slot < 0) {
                        square.slot = int32_t(rowSlots.size() / kSlotBytes);
                        rowSlots.resize(rowSlots.size() + kSlotBytes);
                    }
                    square.rows |= uint32_t(1) << down;
                    std::transform(pixels + column * kSquare, pixels + end,
                                   rowSlots.data() + size_t(square.slot) * kSlotBytes +
                                       size_t(down) * kSquare,
                                   GreyOf);
                }
            }
            if (width % 8 != 0) {
                packed[width / 8] |= uchar(0xFF >> (width % 8)); // the row's end is paper
            }
            // A block read, it is made white while still in the cache.
            if (clear && ((row + 1 - first) % kSquare == 0 || row + 1 == last)) {
                const int32_t top = row - (row - first) % kSquare;
                Whiten(*clear, view.CanvasRect(x, y + top, width, row + 1 - top));
            }
        }
    });
    if (clear)
        WhitenAround(*clear, view.CanvasRect(x, y, width, height));
    scan.blackWhite = std::move(blackWhite);
    scan.columns = columns;
    scan.squares = std::move(squares);
    scan.slots = std::move(slots);
    return SheetImagesResult::Made;
}

// MakeSheetImages of a scan, but throwing std::bad_alloc when the bookkeeping cannot be had.
SheetImagesResult MakeImages(SheetScan::Data& scan, SheetImages& images)
{
    images = SheetImages();
    images.origin = scan.origin;
    if (scan.blackWhite.isNull()) {
        return SheetImagesResult::Made; // the printable area misses the canvas
    }
    const int32_t width = scan.blackWhite.width();
    const int32_t height = scan.blackWhite.height();
    const int32_t columns = scan.columns;
    const int32_t rows = height / kSquare + (height % kSquare != 0);
    const std::vector<SquareGrey>& squares = scan.squares;

    // Each image costs a document about as much as a few thousand of its pixels, so grey squares
    // close together in a row go out as one image, and such a run grows on down onto the runs
    // below it while it holds little besides grey: the edges of upright strokes become one tall
    // image each. Each patch is then cut down to the grey it holds.
    std::vector<QRect> areas; // where the patches go
    const auto addPatch = [&](const Block& block, int32_t endRow) {
        areas.push_back(GreyBounds(squares, columns, block.start, block.end, block.top, endRow));
    };
    std::vector<Block> open; // the blocks the rows above end in, left to right
    std::vector<Block> grown;
    std::vector<Run> runs;
    for (int32_t row = 0; row <= rows; ++row) {
        runs.clear();
        if (row < rows) {
            AddRuns(squares.data() + size_t(row) * size_t(columns), columns, runs);
        }
        grown.clear();
        const auto touches = [&](size_t block, const Run& run) {
            return Overlap(open[block].start, open[block].end, run);
        };
        size_t above = 0; // the first block above that may still touch a run
        for (size_t i = 0; i < runs.size(); ++i) {
            const Run& run = runs[i];
            for (; above < open.size() && open[above].end <= run.start; ++above) {
                addPatch(open[above], row);
            }
            // A block grows onto a run when each touches only the other.
            const bool alone = above < open.size() && touches(above, run) &&
                               (above + 1 == open.size() || !touches(above + 1, run)) &&
                               (i == 0 || !touches(above, runs[i - 1])) &&
                               (i + 1 == runs.size() || !touches(above, runs[i + 1]));
            if (alone) {
                const Block& block = open[above];
                const int32_t start = std::min(block.start, run.start);
                const int32_t end = std::max(block.end, run.end);
                const int32_t waste =
                    (end - start - (block.end - block.start)) * (row - block.top) +
                    (end - start - (run.end - run.start));
                if (waste <= kGrowthWaste) {
                    grown.push_back({start, end, block.top});
                    ++above;
                    continue;
                }
            }
            grown.push_back({run.start, run.end, row});
        }
        for (; above < open.size(); ++above) {
            addPatch(open[above], row);
        }
        open.swap(grown);
    }
    images.patches.reserve(areas.size());
    for (const QRect& area : areas) {
        images.patches.push_back({area.topLeft(), QImage(area.size(), QImage::Format_Grayscale8)});
        if (images.patches.back().grey.isNull()) {
            return SheetImagesResult::OutOfMemory;
        }
    }
    ForEachBand(int32_t(areas.size()), 1, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i) {
            const QRect& area = areas[size_t(i)];
            QImage& grey = images.patches[size_t(i)].grey;
            for (int32_t line = 0; line < area.height(); ++line) {
                uint8_t* out = grey.scanLine(line);
                for (int32_t px = area.left(); px <= area.right();) {
                    const int32_t to = std::min(area.right() + 1, (px / kSquare + 1) * kSquare);
                    scan.ReadGreys(area.top() + line, px, to, out + (px - area.left()));
                    px = to;
                }
            }
        }
    });

    // What a patch covers needs no detail in the 1-bit image, and plain rows are what deflate
    // gets through fastest.
    uchar* const bits = scan.blackWhite.bits();
    const qsizetype bytesPerLine = scan.blackWhite.bytesPerLine();
    for (const QRect& area : areas) {
        for (int32_t row = area.top(); row <= area.bottom(); ++row) {
            Whiten(bits + row * bytesPerLine, area.left(), area.right() + 1);
        }
    }

    // The paper around the ink goes out as nothing: the sheet is white there already.
    std::vector<InkSpan> spans(static_cast<size_t>(height));
    ForEachBand(height, kSquare, [&](int32_t first, int32_t last) {
        for (int32_t row = first; row < last; ++row) {
            const uchar* packed = bits + row * bytesPerLine;
            const uchar* end = packed + (width + 7) / 8;
            const auto inked = [](uchar byte) { return byte != 0xFF; };
            const uchar* from = std::find_if(packed, end, inked);
            if (from != end) {
                const auto to = std::find_if(std::make_reverse_iterator(end),
                                             std::make_reverse_iterator(from), inked);
                spans[size_t(row)] = {int32_t(from - packed), int32_t(to.base() - 1 - packed)};
            }
        }
    });
    InkSpan columnsInked;
    int32_t top = -1;
    int32_t bottom = -1;
    for (int32_t row = 0; row < height; ++row) {
        const InkSpan& span = spans[size_t(row)];
        if (span.last >= 0) {
            top = top < 0 ? row : top;
            bottom = row;
            columnsInked.first = std::min(columnsInked.first, span.first);
            columnsInked.last = std::max(columnsInked.last, span.last);
        }
    }
    if (top < 0) {
        return SheetImagesResult::Made;
    }
    const QRect inked(columnsInked.first * 8, top,
                      std::min(width, (columnsInked.last + 1) * 8) - columnsInked.first * 8,
                      bottom - top + 1);
    images.blackWhiteAt = inked.topLeft();
    images.blackWhite =
        inked == scan.blackWhite.rect() ? std::move(scan.blackWhite) : scan.blackWhite.copy(inked);
    return images.blackWhite.isNull() ? SheetImagesResult::OutOfMemory : SheetImagesResult::Made;
}

} // namespace

SheetScan::SheetScan() = default;
SheetScan::~SheetScan() = default;
SheetScan::SheetScan(SheetScan&&) noexcept = default;
SheetScan& SheetScan::operator=(SheetScan&&) noexcept = default;

namespace {

// ScanAndClearSheet, the canvas made white only with `clear`.
SheetImagesResult ScanInto(const CPageCanvas& canvas, const QRect& printable, SheetScan& scan,
                           CanvasTurn turn, CPageCanvas* clear)
{
    scan.data.reset();
    try {
        auto data = std::make_unique<SheetScan::Data>();
        const SheetImagesResult result = Scan(canvas, printable, *data, turn, clear);
        if (result == SheetImagesResult::Made)
            scan.data = std::move(data);
        return result;
    } catch (const std::bad_alloc&) {
        return SheetImagesResult::OutOfMemory;
    }
}

} // namespace

SheetImagesResult ScanAndClearSheet(CPageCanvas& canvas, const QRect& printable, SheetScan& scan,
                                    CanvasTurn turn)
{
    return ScanInto(canvas, printable, scan, turn, &canvas);
}

SheetImagesResult MakeSheetImages(SheetScan&& scan, SheetImages& images)
{
    const std::unique_ptr<SheetScan::Data> data = std::move(scan.data);
    SheetImagesResult result = SheetImagesResult::NoScan;
    try {
        if (data)
            result = MakeImages(*data, images);
    } catch (const std::bad_alloc&) {
        result = SheetImagesResult::OutOfMemory;
    }
    if (result != SheetImagesResult::Made)
        images = SheetImages();
    return result;
}

SheetImagesResult MakeSheetImages(const CPageCanvas& canvas, const QRect& printable,
                                  SheetImages& images, CanvasTurn turn)
{
    SheetScan scan;
    if (const SheetImagesResult scanned = ScanInto(canvas, printable, scan, turn, nullptr);
        scanned != SheetImagesResult::Made) {
        images = SheetImages();
        return scanned;
    }
    return MakeSheetImages(std::move(scan), images);
}

size_t SheetImages::Bytes() const
{
    size_t bytes = size_t(blackWhite.sizeInBytes());
    for (const Patch& patch : patches) {
        bytes += size_t(patch.grey.sizeInBytes());
    }
    return bytes;
}

} // namespace saegimteul
