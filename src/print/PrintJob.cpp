#include "PrintJob.h"

#include "PageCanvas.h"
#include "PageRenderer.h"
#include "PrinterMetrics.h"
#include "WordList.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A canvas side of `mm` millimetres at scale s, or 0 when the product is no usable size.
int32_t CanvasSide(double s, double mm)
{
    const double side = std::trunc(s * mm);
    if (!(side >= 1.0 && side <= double(std::numeric_limits<int32_t>::max()))) {
        return 0;
    }
    return int32_t(side);
}

// RenderPrintPage and, on a portrait sheet, the quarter turn.
bool PreparePage(const CWordList& list, const PageStyle& style, double s, bool rotate,
                 CPageCanvas& canvas, int32_t p)
{
    return RenderPrintPage(list, style, s, canvas, p) && (!rotate || canvas.Rotate90());
}

// Puts the canvas on the current page. Canvas pixel (x, y) is the sheet's pixel (x, y), and the
// painter's origin is the printable area's corner, offsetX and offsetY pixels into the sheet.
// Only the part inside the printable area is handed over, through an image that shares the
// canvas's pixels: a page at printer resolution runs to hundreds of megabytes, and the canvas's
// BlitTo would first copy it to make the fourth byte opaque, which Qt's PDF engine (the engine
// behind both CUPS and PDF files) never reads from an RGB32 image.
void CopyCanvasToPage(QPainter& painter, const CPageCanvas& canvas, const PrinterMetrics& metrics)
{
    const int32_t x = std::clamp(metrics.offsetX, 0, canvas.Width());
    const int32_t y = std::clamp(metrics.offsetY, 0, canvas.Height());
    const QPoint target(x - metrics.offsetX, y - metrics.offsetY);
    const int32_t width = std::min(canvas.Width() - x, metrics.printableWidth - target.x());
    const int32_t height = std::min(canvas.Height() - y, metrics.printableHeight - target.y());
    if (width <= 0 || height <= 0) {
        return;
    }
    const uint8_t* first =
        canvas.Bits() + qsizetype(y) * canvas.Stride() + qsizetype(x) * canvas.BytesPerPixel();
    const QImage view(first, width, height, canvas.Stride(), canvas.Image().format());
    painter.drawImage(target, view);
}

} // namespace

QString PrintResultMessage(PrintResult result)
{
    if (result == PrintResult::PageNotPrepared) {
        return QStringLiteral("인쇄할 페이지를 준비하지 못했습니다");
    }
    return {};
}

bool RenderPrintPage(const CWordList& list, const PageStyle& style, double s, CPageCanvas& canvas,
                     int32_t p)
{
    canvas.Destroy();
    if (!canvas.Create(CanvasSide(s, 297.0), CanvasSide(s, 210.0), 32)) {
        return false;
    }
    canvas.Clear();
    RenderPage(list, style, s, canvas, p);
    return true;
}

PrintResult PrintAll(QPrinter* devMode, const PrinterMetrics& metrics, const CWordList& list,
                     const PageStyle& style, int32_t copies)
{
    if (!devMode) {
        return PrintResult::NoPrinter;
    }
    // CUPS takes the document only once it is complete and says nothing if the queue has gone
    // meanwhile, so a vanished printer is caught here.
    if (devMode->outputFormat() == QPrinter::NativeFormat &&
        QPrinterInfo::printerInfo(devMode->printerName()).isNull()) {
        return PrintResult::NoPrinter;
    }
    // A failed load leaves the page count of the list before it; its cards are gone.
    const int32_t pageCount = list.PageCount();
    if (list.Words().empty() || pageCount <= 0 || copies <= 0) {
        return PrintResult::NothingToPrint;
    }

    const double s =
        std::max(double(metrics.physicalWidth) / 297.0, double(metrics.physicalHeight) / 297.0);
    const bool rotate = metrics.physicalHeight > metrics.physicalWidth;
    const int64_t sheets = int64_t(copies) * pageCount;

    CPageCanvas canvas;
    QPainter painter;
    for (int64_t sheet = 0; sheet < sheets; ++sheet) {
        // Each page is drawn before its sheet is begun, so that a page that cannot be made at
        // this resolution never leaves a blank sheet behind.
        if (!PreparePage(list, style, s, rotate, canvas, int32_t(sheet % pageCount))) {
            if (painter.isActive()) {
                // Qt's PDF and CUPS engines cannot abort; they end the document where it stands.
                devMode->abort();
                painter.end();
            }
            return PrintResult::PageNotPrepared;
        }
        if (sheet == 0) {
            devMode->setDocName(QStringLiteral("새김틀"));
            if (!painter.begin(devMode)) {
                return PrintResult::Refused;
            }
            // Colour settings would otherwise have the pages stored as JPEG, which blurs the
            // one-pixel grid.
            painter.setRenderHint(QPainter::LosslessImageRendering);
        } else if (!devMode->newPage()) {
            painter.end();
            return PrintResult::Refused;
        }
        CopyCanvasToPage(painter, canvas, metrics);
    }
    // The engine has encoded the last page already; its canvas need not wait for the end.
    canvas.Destroy();
    return painter.end() ? PrintResult::Sent : PrintResult::Refused;
}
