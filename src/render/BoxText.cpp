// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/BoxText.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <QThread>
#include <utility>

namespace saegimteul {

namespace {

// What CBoxText keeps of Qt's layout of one line.
struct LaidOutLine
{
    QList<QGlyphRun> runs;
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
    bool valid = false;
};

LaidOutLine LayOut(const QFont& font, const QString& text)
{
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
        return {};
    return {layout.glyphRuns(), textLine.naturalTextWidth(), textLine.ascent(), textLine.descent(),
            true};
}

// The lines laid out on this thread, by font and text. The preview draws the same texts again at
// each change of a setting, and Qt shapes every line anew, which takes most of a small page's
// time. Glyph runs hold fonts of the thread that made them, so each thread keeps its own lines;
// the main thread's are let go with the application, before Qt's fonts are.
class CLineCache
{
public:
    static CLineCache& OfThisThread()
    {
        thread_local CLineCache cache;
        return cache;
    }

    LaidOutLine Line(const QFont& font, const QString& text)
    {
        const std::pair key(font, text);
        if (const auto found = m_lines.constFind(key); found != m_lines.cend())
            return *found;
        if (m_lines.isEmpty() && QCoreApplication::instance() != nullptr &&
            QThread::currentThread() == QCoreApplication::instance()->thread())
            qAddPostRoutine([] { OfThisThread().m_lines.clear(); });
        if (m_lines.size() >= kMaxLines)
            m_lines.clear();
        return *m_lines.insert(key, LayOut(font, text));
    }

private:
    // Some hundred kilobytes: the texts of many pages.
    static constexpr qsizetype kMaxLines = 4096;

    QHash<std::pair<QFont, QString>, LaidOutLine> m_lines;
};

} // namespace

CBoxText::CBoxText(const QFont& font, const QRectF& box, Qt::Alignment alignment,
                   const QString& text)
    : m_box(box.toAlignedRect()), m_large(font.pixelSize() >= kLargeText)
{
    if (text.isEmpty())
        return;
    const LaidOutLine line = CLineCache::OfThisThread().Line(font, text);
    if (!line.valid)
        return;
    m_width = line.width;
    m_height = line.ascent + line.descent;
    m_origin = box.topLeft();
    if (alignment & Qt::AlignHCenter)
        m_origin.rx() += (box.width() - m_width) / 2;
    if (alignment & Qt::AlignVCenter) // the line's own height, not the whole pixels of height()
        m_origin.ry() += (box.height() - line.ascent - line.descent) / 2;
    m_runs = line.runs;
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

} // namespace saegimteul
