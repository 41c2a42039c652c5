// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScaledStyle.h"

#include <QWidget>
#include <cmath>

namespace saegimteul {

CScaledStyle::CScaledStyle(double scale, QObject* parent) : m_scale(scale)
{
    setParent(parent);
}

int CScaledStyle::Scaled(int pixels) const
{
    return int(std::lround(pixels * m_scale));
}

int CScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const
{
    const int pixels = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
    case PM_ButtonMargin:
        return Scaled(pixels);
    default:
        return pixels;
    }
}

QSize CScaledStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& contents, const QWidget* widget) const
{
    const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    // A combo box's frame and arrow are fixed sizes around its text, and QComboBox asks for a
    // line of at least 14 pixels, whatever its font: the line is the font's here. The
    // indicators and margins of the other controls come from the metrics above.
    if (type != CT_ComboBox)
        return size;
    const QSize decoration = size - contents;
    const QSize text(contents.width(),
                     widget != nullptr ? widget->fontMetrics().height() : contents.height());
    return text + QSize(Scaled(decoration.width()), Scaled(decoration.height()));
}

} // namespace saegimteul
