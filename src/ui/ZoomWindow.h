// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QEvent;
class QKeyEvent;
class QPushButton;
class QScrollArea;
class QShowEvent;

namespace saegimteul {

struct AppSettings;
class CPreviewWidget;
class CWordList;

// The page the dialog's preview shows, in a resizable window of its own at any zoom, to proofread
// the readings: drawn afresh at the zoom times the screen's device pixels by a preview of its own
// (CPreviewWidget), never as an enlarged image of the dialog's. It follows that preview: whatever
// it shows or draws anew, this window shows and draws too, and Home, End, Page Up and Page Down
// in it page that preview. The zoom changes by its buttons, by Ctrl with the wheel and by Ctrl
// with + or −; its third button or Ctrl+0 fits the page to the window; the page scrolls. Escape
// closes it. Hidden, it does not follow, and shown again it catches up. The preview, the list and
// the settings must outlive it.
class CZoomWindow final : public QWidget
{
    Q_OBJECT

public:
    CZoomWindow(CPreviewWidget& preview, const CWordList& list, const AppSettings& settings,
                QWidget* parent);

    // The zoom in pixels per millimetre; a new one is held within kZoomMinimum and kZoomMaximum
    // and keeps the middle of the view where it was on the page.
    double Zoom() const;
    void SetZoom(double pixelsPerMm);
    void ZoomIn();
    void ZoomOut();
    // The largest zoom at which the whole page fits the window as it is now.
    void FitToWindow();

    const CPreviewWidget& Page() const { return *m_page; }

protected:
    // Ctrl with the wheel over the page zooms instead of scrolling.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Shows and draws what the followed preview shows, while the window is shown.
    void Follow();

    CPreviewWidget& m_preview;
    CPreviewWidget* m_page;
    QScrollArea* m_area;
    QPushButton* m_zoomOutButton;
    QPushButton* m_zoomInButton;
    // The wheel's turn not yet zoomed by, in eighths of a degree: a touchpad turns it in small
    // steps.
    int m_wheelTurn = 0;
};

} // namespace saegimteul
