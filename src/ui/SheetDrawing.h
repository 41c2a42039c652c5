// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"

#include <QRectF>
#include <QWidget>

namespace saegimteul {

// A small drawing of a sheet as a layout lays it out: the page in white and each card over it,
// its Hanja box parted from its reading box, outlined where the layout prints outlines, red
// where it reaches beyond the page, and see-through, so that overlapping cards show darker.
// The drawing holds the page and every card, scaled to fit the widget.
class CSheetDrawing final : public QWidget
{
    Q_OBJECT

public:
    explicit CSheetDrawing(QWidget* parent = nullptr);

    void SetLayout(const CardLayout& layout);
    // Where the page is drawn, in the widget's pixels.
    QRectF PageRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The millimetres of the page, the cards included, and the pixels a millimetre is drawn at.
    QRectF ShownMm() const;
    double PixelsPerMm() const;
    QRectF Drawn(const QRectF& millimetres) const;

    CardLayout m_layout;
};

} // namespace saegimteul
