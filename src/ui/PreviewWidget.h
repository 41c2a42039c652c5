// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageCanvas.h"
#include "render/PageLayout.h"

#include <QSize>
#include <QWidget>
#include <cstdint>

class QEvent;
class QKeyEvent;
class QPaintEvent;

namespace saegimteul {

struct AppSettings;
class CWordList;

// The page as it will print: a page of `list`, drawn with the style the settings give onto a
// canvas of its own at `pixelsPerMm` times the screen's device pixels to a pixel, and painted one
// canvas pixel to a device pixel, so that a screen of two device pixels a pixel shows the page at
// twice the scale, not an enlarged image. It goes through the printed pages of the list and, with
// two-sided cards, through each page's front and back: position 2p is then the front of page p
// and 2p + 1 its back. Without cards it shows the empty page of no list at all. The page is drawn
// only when asked (Show, Refresh, SetPixelsPerMm) and when the widget moves to a screen of other
// device pixels, and tells so (Drawn); painting only copies the canvas, and where the canvas ends
// the parent's background shows. It takes the keyboard focus on a click and by Tab, and pages by
// key (PageByKey). The list and the settings must outlive the widget.
class CPreviewWidget final : public QWidget
{
    Q_OBJECT

public:
    CPreviewWidget(const CWordList& list, const AppSettings& settings, double pixelsPerMm,
                   QWidget* parent);

    // Shows `position` (from 0), the nearest there is for one beyond them: tells Paged and draws.
    void Show(int32_t position);
    void ShowPrevious() { Show(m_position - 1); }
    void ShowNext() { Show(m_position + 1); }
    // Shows the front of page `page` (from 0), the nearest there is.
    void ShowPage(int32_t page);
    // Home, End, Page Up and Page Down without modifiers show the first, the last, the previous
    // and the next position (nothing drawn at an end); whether `event` was one of them.
    bool PageByKey(const QKeyEvent& event);
    // Draws the position shown anew, as it prints now, and schedules its repaint.
    void Refresh();
    // Draws the page anew at `pixelsPerMm` pixels per millimetre (times the device pixels).
    void SetPixelsPerMm(double pixelsPerMm);
    double PixelsPerMm() const { return m_pixelsPerMm; }
    // The page drawn, in the widget's pixels.
    QSize sizeHint() const override;

    int32_t Position() const { return m_position; }
    // The printed pages of the list (0 without cards) and the sides shown of each.
    int32_t Pages() const;
    int32_t Sides() const;
    // The layout the page is drawn in, the settings'.
    CardLayout Layout() const;
    const CPageCanvas& Canvas() const { return m_canvas; }
    // How often the page has been drawn; painting alone never adds to it.
    int32_t RenderCount() const { return m_renderCount; }

Q_SIGNALS:
    // The preview has moved (Position tells where to), and whether there is a position before and
    // after it.
    void Paged(bool hasPrevious, bool hasNext);
    // The page shown has been drawn anew (Position tells which).
    void Drawn();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The position there is nearest to `position`.
    int32_t Nearest(int32_t position) const;

    const CWordList& m_list;
    const AppSettings& m_settings;
    double m_pixelsPerMm;
    CPageCanvas m_canvas;
    int32_t m_position = 0;
    int32_t m_renderCount = 0;
    qreal m_renderedRatio = 1; // the device pixels to a pixel the canvas was drawn for
};

} // namespace saegimteul
