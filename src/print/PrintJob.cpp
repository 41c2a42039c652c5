#include "PrintJob.h"

#include "KeptSheets.h"
#include "PageCanvas.h"
#include "PageRenderer.h"
#include "PrinterMetrics.h"
#include "SheetImages.h"
#include "SheetWriter.h"
#include "WordList.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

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

// Whether the device settings name a CUPS queue that is no longer there. Qt's CUPS engine hands
// the document over only once it is complete and says nothing when the queue refuses it for
// having gone, so this is asked before the job and again after it.
bool PrinterGone(const QPrinter& devMode)
{
    return devMode.outputFormat() == QPrinter::NativeFormat &&
           QPrinterInfo::printerInfo(devMode.printerName()).isNull();
}

// The memory the pages kept for later copies may take: a 600 dpi page holds 7 to 10 MB of images,
// and beside the two canvases of a quarter turn and the sheets on their way to the engine a job
// then stays within 2.5 canvases.
constexpr size_t kKeptBytes = size_t(32) << 20;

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
    if (PrinterGone(*devMode)) {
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
    CSheetWriter writer(devMode);
    CKeptSheets kept(kKeptBytes);
    for (int64_t sheet = 0; sheet < sheets; ++sheet) {
        const auto p = int32_t(sheet % pageCount);
        std::shared_ptr<const SheetImages> images = kept.Find(p);
        if (!images) {
            // Each page is drawn before its sheet is begun, so that a page that cannot be made at
            // this resolution never leaves a blank sheet behind.
            auto fresh = std::make_shared<SheetImages>();
            const bool made = PreparePage(list, style, s, rotate, canvas, p) &&
                              MakeSheetImages(canvas, metrics, *fresh);
            canvas.Destroy(); // the engine needs only the images
            if (!made) {
                writer.Abandon();
                return PrintResult::PageNotPrepared;
            }
            if (copies > 1 && sheet < pageCount) {
                kept.Offer(p, fresh);
            }
            images = std::move(fresh);
        }
        if (!writer.Add(std::move(images))) {
            writer.Finish();
            return PrintResult::Refused;
        }
    }
    if (!writer.Finish()) {
        return PrintResult::Refused;
    }
    return PrinterGone(*devMode) ? PrintResult::NoPrinter : PrintResult::Sent;
}
