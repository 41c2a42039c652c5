// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrinterMetrics.h"

#include <QPageLayout>
#include <QPrinter>
#include <QRectF>

namespace saegimteul {

PrinterMetrics ReadMetrics(const QPrinter* printer)
{
    PrinterMetrics metrics;
    if (!printer) {
        return metrics;
    }
    // The painter's device is the printable area; the paper rectangle is the whole sheet and the
    // page rectangle sits in it at the margins.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    metrics.widthMm = printer->widthMM();
    metrics.heightMm = printer->heightMM();
    metrics.printableWidth = printer->width();
    metrics.printableHeight = printer->height();
    metrics.physicalWidth = qRound(paper.width());
    metrics.physicalHeight = qRound(paper.height());
    metrics.offsetX = qRound(page.x());
    metrics.offsetY = qRound(page.y());
    metrics.pixelsPerMmX = double(metrics.physicalWidth) / double(metrics.widthMm);
    metrics.pixelsPerMmY = double(metrics.physicalHeight) / double(metrics.heightMm);
    const QSizeF sheetMm = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
    const double pixelsPerMm = printer->resolution() / 25.4;
    metrics.sheetWidth = sheetMm.width() * pixelsPerMm;
    metrics.sheetHeight = sheetMm.height() * pixelsPerMm;
    return metrics;
}

} // namespace saegimteul
