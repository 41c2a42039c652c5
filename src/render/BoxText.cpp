#include "BoxText.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

CBoxText::CBoxText(const QFont& font, const QRectF& box, Qt::Alignment alignment,
                   const QString& text)
    : m_box(box.toAlignedRect()), m_large(font.pixelSize() >= kLargeText)
{
    if (text.isEmpty())
        return;
    // A line separator would end the one line early; like every other character of the
    // text it stays on the line.
    QString line = text;
    line.replace(QChar::LineSeparator, QLatin1Char(' '));
    line.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    if (!textLine.isValid())
        return;
    m_width = textLine.naturalTextWidth();
    m_origin = box.topLeft();
    if (alignment & Qt::AlignHCenter)
        m_origin.rx() += (box.width() - m_width) / 2;
    if (alignment & Qt::AlignVCenter) // the line's own height, not the whole pixels of height()
        m_origin.ry() += (box.height() - textLine.ascent() - textLine.descent()) / 2;
    m_runs = layout.glyphRuns();
}

QRect CBoxText::GlyphArea() const
{
    constexpr int kMargin = 2;
    QRectF bounds;
    for (const QGlyphRun& run : m_runs)
        bounds |= run.boundingRect();
    return bounds.translated(m_origin).toAlignedRect().adjusted(-kMargin, -kMargin, kMargin,
                                                                kMargin);
}

QRect CBoxText::PaintArea() const
{
    return m_runs.isEmpty() ? QRect() : GlyphArea() & m_box;
}

void CBoxText::Paint(QPainter& painter) const
{
    // Most lines lie inside their box: they need no clip, which a PDF page would carry (and its
    // graphics state saved and restored) for every text.
    const bool cut = !m_box.contains(GlyphArea());
    if (cut) {
        painter.save();
        painter.setClipRect(m_box, Qt::IntersectClip);
    }
    for (const QGlyphRun& run : m_runs)
        painter.drawGlyphRun(m_origin, run);
    if (cut)
        painter.restore();
}

QPainterPath CBoxText::Outlines() const
{
    QPainterPath outlines;
    for (const QGlyphRun& run : m_runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            QPainterPath glyph = font.pathForGlyph(glyphs[i]);
            glyph.translate(m_origin + positions[i]); // in place: a page has hundreds of them
            outlines.addPath(glyph);
        }
    }
    return outlines;
}
