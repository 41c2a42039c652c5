// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>

class QFont;
class QPainter;
class QPainterPath;
class QString;

namespace saegimteul {

// One line of text laid out for a box: centred in it or from its top-left corner, never
// wrapped, and cut at the box's edges when drawn, in black. Small text goes through the
// canvas's painter and Qt's glyph cache; text from kLargeText pixels up is filled from its
// outlines straight into the pixels, as Qt fills such glyphs as general paths, many times slower.
class CBoxText
{
public:
    // Qt's glyph cache holds glyphs below this em height.
    static constexpr int kLargeText = 64;

    // `alignment` is Qt::AlignCenter or Qt::AlignLeft | Qt::AlignTop. A box of fractional pixels
    // places the line to the fraction and cuts it at the whole pixels around the box.
    CBoxText(const QFont& font, const QRectF& box, Qt::Alignment alignment, const QString& text);

    bool IsEmpty() const { return m_runs.isEmpty(); }
    // The line's own width in pixels, before it is cut at the box's edges.
    qreal Width() const { return m_width; }
    // The line's height from its ascent to its descent, the pitch of lines stacked in a box.
    qreal Height() const { return m_height; }
    // True when the text is drawn by Paint, false when filled from its Outlines.
    bool NeedsPainter() const { return !m_large; }
    // The pixels Paint may touch: the glyphs' bounds with a margin for antialiasing and
    // rounding, inside the box.
    QRect PaintArea() const;
    // Each glyph where the line was laid out, to a fraction of a pixel.
    void Paint(QPainter& painter) const;
    // The box the text is cut at, and the glyphs' outlines in place, for FillOutline.
    const QRect& Box() const { return m_box; }
    QPainterPath Outlines() const;

private:
    // The glyphs' bounds with a margin for antialiasing and rounding.
    QRect GlyphArea() const;

    QRect m_box;
    QPointF m_origin; // where the line's top-left corner lies on the canvas
    QList<QGlyphRun> m_runs;
    qreal m_width = 0;
    qreal m_height = 0;
    bool m_large;
};

} // namespace saegimteul
