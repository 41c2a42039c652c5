// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace saegimteul {

// The application's style with what it draws beside a control's text (a radio button's or a check
// box's indicator and its spacing, a push button's margins, a combo box's frame and arrow) scaled
// by `scale`, as the dialog scales its fonts and rectangles: a style's sizes are in pixels and do
// not follow the font, so a dialog shrunk as a whole would leave them their full size and its
// texts too little room.
class CScaledStyle : public QProxyStyle
{
public:
    // Owned by `parent`.
    CScaledStyle(double scale, QObject* parent);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;

private:
    int Scaled(int pixels) const;

    double m_scale;
};

} // namespace saegimteul
