#include "PrinterMetrics.h"

#include <QPrinter>
#include <QRectF>

PrinterMetrics ReadPrinterMetrics(const QPrinter* devMode)
{
    PrinterMetrics metrics;
    if (!devMode) {
        return metrics;
    }
    // The painter's device is the printable area; the paper rectangle is the whole sheet and the
    // page rectangle sits in it at the margins.
    const QRectF paper = devMode->paperRect(QPrinter::DevicePixel);
    const QRectF page = devMode->pageRect(QPrinter::DevicePixel);
    metrics.widthMm = devMode->widthMM();
    metrics.heightMm = devMode->heightMM();
    metrics.printableWidth = devMode->width();
    metrics.printableHeight = devMode->height();
    metrics.physicalWidth = qRound(paper.width());
    metrics.physicalHeight = qRound(paper.height());
    metrics.offsetX = qRound(page.x());
    metrics.offsetY = qRound(page.y());
    metrics.pixelsPerMmX = double(metrics.physicalWidth) / double(metrics.widthMm);
    metrics.pixelsPerMmY = double(metrics.physicalHeight) / double(metrics.heightMm);
    return metrics;
}
