// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/OutlineFill.h"

#include "render/PageCanvas.h"

#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace saegimteul {

namespace {

// Largest distance, in pixels, between a curve and the lines that stand for it.
constexpr double kFlatness = 0.2;
// A whole pixel's area.
constexpr int32_t kFull = 1 << 16;

// Signed-area accumulation over a width × height window: each line adds, to every cell it
// crosses, the area it encloses to its right; the running sum along a row is then the covered
// share of each pixel. Areas are kept in 1/65536 of a pixel, whose integer running sums cost a
// fraction of floating-point ones.
class CCoverage
{
public:
    CCoverage(int width, int height)
        : m_width(width), m_height(height), m_stride(size_t(width) + 2),
          m_cells(m_stride * size_t(height), 0), m_first(size_t(height), width),
          m_last(size_t(height), -1)
    {
    }

    // A line in window coordinates, any length and place. Parts left of the window act as
    // lines on its left edge (they cover whole rows of it); parts right of it add nothing.
    void AddLine(QPointF a, QPointF b)
    {
        if (a.y() == b.y())
            return;
        if (std::min(a.x(), b.x()) >= 0.0 && std::max(a.x(), b.x()) <= m_width) {
            AddInside(a.x(), a.y(), b.x(), b.y());
            return;
        }
        // The parameters where the line meets the window's left and right edges, in order.
        std::array<double, 4> cuts{0.0, 0.0, 0.0, 0.0};
        size_t count = 1;
        const double dx = b.x() - a.x();
        for (const double edge : {0.0, double(m_width)}) {
            const double t = dx != 0.0 ? (edge - a.x()) / dx : 0.0;
            if (t > 0.0 && t < 1.0)
                cuts[count++] = t;
        }
        if (count == 3 && cuts[1] > cuts[2])
            std::swap(cuts[1], cuts[2]);
        cuts[count++] = 1.0;
        for (size_t i = 0; i + 1 < count; ++i) {
            const QPointF from = a + (b - a) * cuts[i];
            const QPointF to = a + (b - a) * cuts[i + 1];
            const double middle = (from.x() + to.x()) / 2;
            if (middle > m_width)
                continue;
            const double fromX = std::clamp(from.x(), 0.0, double(m_width));
            const double toX = std::clamp(to.x(), 0.0, double(m_width));
            AddInside(fromX, from.y(), toX, to.y());
        }
    }

    // Makes each pixel of the window darker by its coverage, the window's top-left corner at
    // canvas pixel (left, top).
    void Darken(CPageCanvas& canvas, int left, int top)
    {
        for (int y = 0; y < m_height; ++y) {
            // Left of a row's first touched cell nothing is covered, and after its last one the
            // sum stays as it is: back at nought, unless an outline was cut at the right edge.
            // Between the cells that lines touched the sum stays too, so the row goes by runs of
            // one coverage each: most of a glyph's pixels are wholly outside it or inside it.
            const int end = std::min(m_last[size_t(y)], m_width);
            const int32_t* cell = &m_cells[size_t(y) * m_stride];
            uint8_t* row = canvas.Bits() + size_t(top + y) * size_t(canvas.Stride());
            const auto darken = [&](int from, int to, uint32_t keep) {
                if (canvas.BytesPerPixel() == 4)
                    DarkenRun32(reinterpret_cast<uint32_t*>(row) + left, from, to, keep);
                else
                    DarkenRun24(row + size_t(left) * 3, from, to, keep);
            };
            int32_t sum = 0;
            for (int x = m_first[size_t(y)]; x < end;) {
                sum += cell[x];
                const int next = NextTouched(cell, x + 1, end);
                darken(x, next, Keep(sum));
                x = next;
            }
            if (end > 0 && end < m_width)
                darken(end, m_width, Keep(sum));
        }
    }

private:
    // The first cell in [from, end) that a line touched, else `end`; blocks of untouched cells
    // are passed over a few at a time.
    static int NextTouched(const int32_t* cell, int from, int end)
    {
        constexpr int kBlock = 8;
        for (; from + kBlock <= end; from += kBlock) {
            int32_t any = 0;
            for (int k = 0; k < kBlock; ++k)
                any |= cell[from + k];
            if (any != 0)
                break;
        }
        while (from < end && cell[from] == 0)
            ++from;
        return from;
    }

    // Darkens the pixels [from, to) of a row by one coverage, `keep` 256ths of their colour.
    // Blue and red, then green, are scaled in one multiplication each; the fourth byte stays.
    static void DarkenRun32(uint32_t* pixel, int from, int to, uint32_t keep)
    {
        if (keep == 256)
            return;
        if (keep == 0) {
            for (int x = from; x < to; ++x)
                pixel[x] &= 0xFF000000u;
            return;
        }
        for (int x = from; x < to; ++x) {
            const uint32_t value = pixel[x];
            pixel[x] = (((value & 0x00FF00FFu) * keep >> 8) & 0x00FF00FFu) |
                       (((value & 0x0000FF00u) * keep >> 8) & 0x0000FF00u) | (value & 0xFF000000u);
        }
    }

    static void DarkenRun24(uint8_t* pixel, int from, int to, uint32_t keep)
    {
        if (keep == 256)
            return;
        for (size_t i = 3 * size_t(from); i < 3 * size_t(to); ++i)
            pixel[i] = uint8_t(pixel[i] * keep >> 8);
    }

    // A line with 0 ≤ x ≤ width at both ends.
    void AddInside(double x0, double y0, double x1, double y1)
    {
        if (y0 == y1)
            return;
        double direction = 1.0;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            direction = -1.0;
        }
        const double dxdy = (x1 - x0) / (y1 - y0);
        double x = y0 < 0.0 ? x0 - y0 * dxdy : x0;
        const int firstRow = std::max(0, int(std::floor(y0)));
        const int endRow = std::min(m_height, int(std::ceil(y1)));
        for (int y = firstRow; y < endRow; ++y) {
            int32_t* row = &m_cells[size_t(y) * m_stride];
            m_first[size_t(y)] = std::min(m_first[size_t(y)], int(std::floor(std::min(x, x1))));
            m_last[size_t(y)] = std::max(m_last[size_t(y)], int(std::ceil(std::max(x, x1))) + 2);
            const double dy = std::min(double(y + 1), y1) - std::max(double(y), y0);
            const double xNext = std::clamp(x + dxdy * dy, 0.0, double(m_width));
            const double d = dy * direction * kFull;
            const double left = std::min(x, xNext);
            const double right = std::max(x, xNext);
            const double leftFloor = std::floor(left);
            const int leftCell = int(leftFloor);
            const int rightCell = int(std::ceil(right));
            if (rightCell <= leftCell + 1) {
                // Within one pixel column: split by the line's mean position in it.
                const double share = 0.5 * (x + xNext) - leftFloor;
                Add(row[leftCell], d - d * share);
                Add(row[leftCell + 1], d * share);
            } else {
                const double slope = 1.0 / (right - left);
                const double leftPart = left - leftFloor;
                const double first = 0.5 * slope * (1.0 - leftPart) * (1.0 - leftPart);
                const double rightPart = right - std::ceil(right) + 1.0;
                const double last = 0.5 * slope * rightPart * rightPart;
                Add(row[leftCell], d * first);
                if (rightCell == leftCell + 2) {
                    Add(row[leftCell + 1], d * (1.0 - first - last));
                } else {
                    const double second = slope * (1.5 - leftPart);
                    Add(row[leftCell + 1], d * (second - first));
                    for (int cell = leftCell + 2; cell < rightCell - 1; ++cell)
                        Add(row[cell], d * slope);
                    const double beforeLast = second + (rightCell - leftCell - 3) * slope;
                    Add(row[rightCell - 1], d * (1.0 - beforeLast - last));
                }
                Add(row[rightCell], d * last);
            }
            x = xNext;
        }
    }

    // What a pixel keeps of its colour, in 256ths, under the running area sum `sum`.
    static uint32_t Keep(int32_t sum)
    {
        const int32_t magnitude = sum < 0 ? -sum : sum;
        return uint32_t(256 - ((std::min(magnitude, kFull) + 128) >> 8));
    }

    static void Add(int32_t& cell, double area)
    {
        cell += int32_t(area < 0.0 ? area - 0.5 : area + 0.5);
    }

    int m_width;
    int m_height;
    size_t m_stride; // two cells beyond the width take what spills past the right edge
    std::vector<int32_t> m_cells;
    std::vector<int> m_first; // per row, the first cell touched
    std::vector<int> m_last;  // and one past the last
};

void AddCubic(CCoverage& coverage, QPointF p0, QPointF c1, QPointF c2, QPointF p3)
{
    // Straight pieces of equal parameter steps, as many as keep the flattening error
    // (at most an eighth of the second derivative over the square of the count) in bounds.
    const QPointF bend1 = p0 - 2 * c1 + c2;
    const QPointF bend2 = c1 - 2 * c2 + p3;
    const double bend = 6.0 * std::sqrt(std::max(QPointF::dotProduct(bend1, bend1),
                                                 QPointF::dotProduct(bend2, bend2)));
    const int pieces = std::clamp(int(std::ceil(std::sqrt(bend / (8.0 * kFlatness)))), 1, 256);
    QPointF previous = p0;
    for (int i = 1; i <= pieces; ++i) {
        const double t = double(i) / pieces;
        const double u = 1.0 - t;
        const QPointF point =
            u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
        coverage.AddLine(previous, point);
        previous = point;
    }
}

void AddPath(CCoverage& coverage, const QPainterPath& path, QPointF origin)
{
    QPointF start;
    QPointF last;
    bool open = false;
    const auto at = [&](int i) {
        const QPainterPath::Element element = path.elementAt(i);
        return QPointF(element.x, element.y) - origin;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        switch (path.elementAt(i).type) {
        case QPainterPath::MoveToElement:
            if (open)
                coverage.AddLine(last, start);
            start = last = at(i);
            open = true;
            break;
        case QPainterPath::LineToElement:
            coverage.AddLine(last, at(i));
            last = at(i);
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < path.elementCount()) {
                AddCubic(coverage, last, at(i), at(i + 1), at(i + 2));
                last = at(i + 2);
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (open)
        coverage.AddLine(last, start); // every subpath is filled as closed
}

} // namespace

void FillOutline(CPageCanvas& canvas, const QPainterPath& path, const QRect& clip)
{
    if (!canvas.Bits())
        return;
    const QRect window = path.controlPointRect().toAlignedRect() & clip &
                         QRect(0, 0, canvas.Width(), canvas.Height());
    if (window.isEmpty())
        return;
    CCoverage coverage(window.width(), window.height());
    AddPath(coverage, path, window.topLeft());
    coverage.Darken(canvas, window.left(), window.top());
}

} // namespace saegimteul
