// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PreviewWidget.h"

#include "render/PageRenderer.h"
#include "render/PageStyle.h"
#include "wordlist/WordList.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <limits>

namespace saegimteul {

namespace {

// The sides of a page the preview shows: two for two-sided cards.
int32_t SidesOf(const PageStyle& style)
{
    return style.content == PrintContent::TwoSided ? 2 : 1;
}

} // namespace

CPreviewWidget::CPreviewWidget(const CWordList& list, const AppSettings& settings,
                               double pixelsPerMm, QWidget* parent)
    : QWidget(parent), m_list(list), m_settings(settings), m_pixelsPerMm(pixelsPerMm)
{
    setFocusPolicy(Qt::StrongFocus);
}

int32_t CPreviewWidget::Pages() const
{
    // The positions are the printed pages of the list; without cards, only the empty page.
    return m_list.Words().empty() ? 0 : m_list.PageCount();
}

int32_t CPreviewWidget::Sides() const
{
    return SidesOf(StyleFromSettings(m_settings));
}

CardLayout CPreviewWidget::Layout() const
{
    return StyleFromSettings(m_settings).layout;
}

int32_t CPreviewWidget::Nearest(int32_t position) const
{
    return std::clamp(position, 0, std::max(Pages() * Sides() - 1, 0));
}

void CPreviewWidget::Show(int32_t position)
{
    m_position = Nearest(position);
    Q_EMIT Paged(m_position > 0, m_position + 1 < Pages() * Sides());
    Refresh();
}

void CPreviewWidget::ShowPage(int32_t page)
{
    Show(page * Sides());
}

bool CPreviewWidget::PageByKey(const QKeyEvent& event)
{
    // The keypad's keys count too.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    int32_t position = 0;
    switch (event.key()) {
    case Qt::Key_Home:
        position = 0;
        break;
    case Qt::Key_End:
        position = std::numeric_limits<int32_t>::max();
        break;
    case Qt::Key_PageUp:
        position = m_position - 1;
        break;
    case Qt::Key_PageDown:
        position = m_position + 1;
        break;
    default:
        return false;
    }
    // At an end the key, like the disabled button there, draws nothing.
    if (Nearest(position) != m_position)
        Show(position);
    return true;
}

void CPreviewWidget::Refresh()
{
    // A canvas that cannot be had shows nothing; the canvas has said why in its trace line.
    static const CWordList noList;
    const PageStyle style = StyleFromSettings(m_settings);
    const int32_t sides = SidesOf(style);
    const qreal ratio = devicePixelRatioF();
    RenderPrintPage(m_list.Words().empty() ? noList : m_list, style, m_pixelsPerMm * ratio,
                    m_canvas, m_position / sides,
                    m_position % sides == 0 ? PageSide::Front : PageSide::Back);
    ++m_renderCount;
    m_renderedRatio = ratio;
    update(QRect(QPoint(0, 0), sizeHint()));
    Q_EMIT Drawn();
}

void CPreviewWidget::SetPixelsPerMm(double pixelsPerMm)
{
    m_pixelsPerMm = pixelsPerMm;
    Refresh();
}

QSize CPreviewWidget::sizeHint() const
{
    return QSize(qCeil(m_canvas.Width() / m_renderedRatio),
                 qCeil(m_canvas.Height() / m_renderedRatio));
}

bool CPreviewWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Moved to a screen of other device pixels, the page is drawn anew at those.
    if (event->type() == QEvent::ScreenChangeInternal && m_renderCount > 0 &&
        m_renderedRatio != devicePixelRatioF()) {
        Refresh();
    }
    return handled;
}

void CPreviewWidget::keyPressEvent(QKeyEvent* event)
{
    if (!PageByKey(*event))
        QWidget::keyPressEvent(event);
}

void CPreviewWidget::paintEvent(QPaintEvent* /*event*/)
{
    // Only the canvas's own pixels are copied, one to a device pixel.
    const qreal ratio = devicePixelRatioF();
    const int width = std::min(int(this->width() * ratio), m_canvas.Width());
    const int height = std::min(int(this->height() * ratio), m_canvas.Height());
    if (width <= 0 || height <= 0) {
        return;
    }
    QPainter painter(this);
    painter.scale(1 / ratio, 1 / ratio);
    m_canvas.DrawTo(painter, QPoint(0, 0), QRect(0, 0, width, height));
}

} // namespace saegimteul
