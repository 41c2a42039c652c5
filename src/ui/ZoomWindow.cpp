// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ZoomWindow.h"

#include "messages/Messages.h"
#include "render/PageLayout.h"
#include "ui/PreviewWidget.h"
#include "ui/QtText.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace saegimteul {

namespace {

// The zoom's range in pixels per millimetre, before the device pixels. At the most a reading's
// 4 mm em is 32 pixels high, ample to proofread; beyond it the page's canvas grows fast (2376 ×
// 1680 pixels, 16 MB, and four times that on a screen of two device pixels a pixel) and every
// step draws the whole page anew.
constexpr double kZoomMinimum = 1.0;
constexpr double kZoomMaximum = 8.0;
// A step of the buttons, the keys and a notch of the wheel.
constexpr double kZoomStep = 1.25;
// The window opens with the page at twice the preview's size, in most of the screen.
constexpr double kZoomFirst = 2 * kPreviewScale;
constexpr double kScreenShare = 0.8;
// A notch of the wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

} // namespace

CZoomWindow::CZoomWindow(CPreviewWidget& preview, const CWordList& list,
                         const AppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), m_preview(preview),
      m_page(new CPreviewWidget(list, settings, kZoomFirst, nullptr)), m_area(new QScrollArea),
      m_zoomOutButton(new QPushButton(Tr(kZoomOutText))),
      m_zoomInButton(new QPushButton(Tr(kZoomInText)))
{
    setObjectName(QStringLiteral("zoomWindow"));
    setWindowTitle(Tr(kZoomText));
    // The keys that page go to the window, which hands them to the dialog's preview: neither the
    // buttons nor the scroll area keep them.
    setFocusPolicy(Qt::StrongFocus);
    auto* fitButton = new QPushButton(Tr(kZoomFitText));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_zoomOutButton, m_zoomInButton, fitButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    m_zoomOutButton->setObjectName(QStringLiteral("zoomOut"));
    m_zoomInButton->setObjectName(QStringLiteral("zoomIn"));
    fitButton->setObjectName(QStringLiteral("zoomFit"));
    connect(m_zoomOutButton, &QPushButton::clicked, this, &CZoomWindow::ZoomOut);
    connect(m_zoomInButton, &QPushButton::clicked, this, &CZoomWindow::ZoomIn);
    connect(fitButton, &QPushButton::clicked, this, &CZoomWindow::FitToWindow);

    // Only the followed preview takes the focus and pages; this one only shows.
    m_page->setObjectName(QStringLiteral("zoomPage"));
    m_page->setFocusPolicy(Qt::NoFocus);
    m_area->setObjectName(QStringLiteral("zoomArea"));
    m_area->setFocusPolicy(Qt::NoFocus);
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setWidget(m_page);
    m_area->viewport()->installEventFilter(this);
    // Drawn at another zoom or for other device pixels, the page takes its new size.
    connect(m_page, &CPreviewWidget::Drawn, m_page, [this] { m_page->resize(m_page->sizeHint()); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_area, 1);

    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &CZoomWindow::ZoomIn);
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, this,
            &CZoomWindow::ZoomOut);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, this,
            &CZoomWindow::FitToWindow);

    connect(&m_preview, &CPreviewWidget::Drawn, this, &CZoomWindow::Follow);
    if (const QScreen* shown = parent != nullptr ? parent->screen() : screen())
        resize(shown->availableGeometry().size() * kScreenShare);
    SetZoom(kZoomFirst);
}

double CZoomWindow::Zoom() const
{
    return m_page->PixelsPerMm();
}

void CZoomWindow::SetZoom(double pixelsPerMm)
{
    const double zoom = std::clamp(pixelsPerMm, kZoomMinimum, kZoomMaximum);
    m_zoomOutButton->setEnabled(zoom > kZoomMinimum);
    m_zoomInButton->setEnabled(zoom < kZoomMaximum);
    if (zoom == Zoom())
        return;
    // The point of the page in the middle of the view, as a share of the page.
    const QSize view = m_area->viewport()->size();
    QScrollBar* across = m_area->horizontalScrollBar();
    QScrollBar* down = m_area->verticalScrollBar();
    const QSize before = m_page->size();
    const double x = (across->value() + view.width() / 2.0) / std::max(before.width(), 1);
    const double y = (down->value() + view.height() / 2.0) / std::max(before.height(), 1);
    m_page->SetPixelsPerMm(zoom);
    const QSize after = m_page->size();
    across->setValue(int(std::lround(x * after.width() - view.width() / 2.0)));
    down->setValue(int(std::lround(y * after.height() - view.height() / 2.0)));
}

void CZoomWindow::ZoomIn()
{
    SetZoom(Zoom() * kZoomStep);
}

void CZoomWindow::ZoomOut()
{
    SetZoom(Zoom() / kZoomStep);
}

void CZoomWindow::FitToWindow()
{
    // The view without scroll bars, which the page fitted needs none of; a pixel short of it, as
    // the page's pixels are rounded up.
    const QSize view = m_area->maximumViewportSize() - QSize(1, 1);
    const CardLayout layout = m_page->Layout();
    SetZoom(std::min(view.width() / layout.PageWidthMm(), view.height() / layout.PageHeightMm()));
}

bool CZoomWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            m_wheelTurn += wheel->angleDelta().y();
            for (; m_wheelTurn >= kWheelNotch; m_wheelTurn -= kWheelNotch)
                ZoomIn();
            for (; m_wheelTurn <= -kWheelNotch; m_wheelTurn += kWheelNotch)
                ZoomOut();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CZoomWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes it, as it closes a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else if (!m_preview.PageByKey(*event))
        QWidget::keyPressEvent(event);
}

void CZoomWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Follow();
}

void CZoomWindow::Follow()
{
    if (isVisible())
        m_page->Show(m_preview.Position());
}

} // namespace saegimteul
