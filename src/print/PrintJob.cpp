#include "PrintJob.h"

#include "CupsJobs.h"
#include "KeptSheets.h"
#include "Names.h"
#include "PageCanvas.h"
#include "PageLayout.h"
#include "PageRenderer.h"
#include "PdfMending.h"
#include "PrinterMetrics.h"
#include "SheetImages.h"
#include "SheetWriter.h"
#include "StagedPdf.h"
#include "VectorSurface.h"
#include "WordList.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRect>
#include <QSizeF>
#include <QTransform>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

namespace {

// RenderPrintPage and, on a portrait sheet, the quarter turn.
bool PreparePage(const CWordList& list, const PageStyle& style, double s, bool rotate,
                 CPageCanvas& canvas, int32_t p)
{
    return RenderPrintPage(list, style, s, canvas, p) && (!rotate || canvas.Rotate90());
}

bool IsQueue(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat;
}

// A finished vector PDF file mended: its pages at the sheet's size, its fonts as readers expect
// them.
PrintResult MendedFile(const QPrinter& printer)
{
    // In points Qt gives whole ones; in millimetres the sheet as it is.
    constexpr double kPointsPerMm = 72 / 25.4;
    const QSizeF sheet =
        printer.pageLayout().fullRect(QPageLayout::Millimeter).size() * kPointsPerMm;
    return MendPdf(printer.outputFileName(), sheet) ? PrintResult::Sent : PrintResult::Refused;
}

// Whether the printer is a CUPS queue that is no longer there.
bool PrinterGone(const QPrinter& printer)
{
    return IsQueue(printer) && QPrinterInfo::printerInfo(printer.printerName()).isNull();
}

// How a document that the engine finished went to its queue. Qt's CUPS engine hands the document
// over only once it is complete and says nothing of what the server answered, so the server is
// asked for the job: a queue gone, disabled or rejecting jobs has none, or holds it stopped.
PrintResult FateOnQueue(const QPrinter& printer, const std::optional<int>& jobBefore)
{
    if (PrinterGone(printer))
        return PrintResult::NoPrinter;
    if (!jobBefore)
        return PrintResult::Sent; // the server could not be asked before: as far as is known
    switch (FateOfJob(printer.printerName(), *jobBefore, QString::fromUtf16(kProgramName))) {
    case JobFate::Accepted:
    case JobFate::Unknown:
        return PrintResult::Sent;
    case JobFate::Stopped:
        return PrintResult::Stopped;
    case JobFate::Missing:
        break;
    }
    return PrintResult::Refused;
}

// Withdraws what the engine made of an abandoned document: the PDF file, or the job that the
// queue took of it (sent after `jobBefore`).
PrintResult Withdraw(const QPrinter& printer, const std::optional<int>& jobBefore)
{
    if (!IsQueue(printer))
        QFile::remove(printer.outputFileName());
    else if (jobBefore)
        CancelJob(printer.printerName(), *jobBefore, QString::fromUtf16(kProgramName));
    return PrintResult::Cancelled;
}

// Where a page pixel lands for a painter whose origin is the printable area's corner and whose
// unit is one device pixel: as on the raster page, pixel (x, y) is the sheet's pixel (x, y), or
// on a sheet taller than wide, as after CPageCanvas::Rotate90, the sheet's pixel (height − 1 − y,
// x) of a page `height` pixels high.
QTransform PagePlacement(const PrinterMetrics& metrics, double s)
{
    QTransform placement = QTransform::fromTranslate(-metrics.offsetX, -metrics.offsetY);
    if (metrics.physicalHeight > metrics.physicalWidth) {
        placement.translate(PagePixels(kPageHeightMm, s), 0);
        placement.rotate(90);
    }
    return placement;
}

// The job into a PDF file as vector graphics, every sheet drawn straight onto the printer.
PrintResult PrintVectors(QPrinter& printer, const PrinterMetrics& metrics, const CWordList& list,
                         const PageStyle& style, int32_t copies,
                         const std::function<bool(int64_t)>& goOn)
{
    const double s = SheetScale(metrics);
    if (!ScaleFits(s))
        return PrintResult::PageNotPrepared;
    printer.setDocName(QString::fromUtf16(kProgramName));
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintResult::Refused;
    const QTransform placement = PagePlacement(metrics, s);
    const QRect printable(0, 0, metrics.printableWidth, metrics.printableHeight);
    CVectorSurface surface(painter);
    const int32_t pageCount = list.PageCount();
    const int64_t sheets = int64_t(copies) * pageCount;
    for (int64_t sheet = 0; sheet < sheets; ++sheet) {
        if (sheet > 0 && !printer.newPage()) {
            painter.end();
            return PrintResult::Refused;
        }
        painter.resetTransform();
        painter.setClipRect(printable);
        painter.setTransform(placement);
        RenderPage(list, style, s, surface, int32_t(sheet % pageCount));
        if (!goOn(sheet + 1)) {
            painter.end();
            return Withdraw(printer, std::nullopt);
        }
    }
    if (!painter.end())
        return PrintResult::Refused;
    const PrintResult result = MendedFile(printer);
    return result == PrintResult::Sent && !goOn(sheets) ? Withdraw(printer, std::nullopt) : result;
}

// The memory the pages kept for later copies may take: a 600 dpi page holds 7 to 10 MB of images,
// and beside the two canvases of a quarter turn and the sheets on their way to the engine a job
// then stays within 2.5 canvases.
constexpr size_t kKeptBytes = size_t(32) << 20;

} // namespace

double SheetScale(const PrinterMetrics& metrics)
{
    return double(std::max(metrics.physicalWidth, metrics.physicalHeight)) / kPageWidthMm;
}

namespace {

PrintResult PrintDocument(QPrinter* printer, const PrinterMetrics& metrics, const CWordList& list,
                          const PageStyle& style, int32_t copies,
                          const std::function<bool(int64_t, int64_t)>& progress,
                          PdfDrawing pdfDrawing)
{
    if (PrinterGone(*printer)) {
        return PrintResult::NoPrinter;
    }
    // A failed load leaves the page count of the list before it; its cards are gone.
    const int32_t pageCount = list.PageCount();
    if (list.Words().empty() || pageCount <= 0 || copies <= 0) {
        return PrintResult::NothingToPrint;
    }
    const int64_t sheets = int64_t(copies) * pageCount;
    const auto goOn = [&](int64_t done) { return !progress || progress(done, sheets); };
    if (!goOn(0)) {
        return PrintResult::Cancelled; // nothing begun
    }
    if (printer->outputFormat() == QPrinter::PdfFormat && pdfDrawing == PdfDrawing::Vector) {
        return PrintVectors(*printer, metrics, list, style, copies, goOn);
    }

    const double s = SheetScale(metrics);
    const std::optional<int> jobBefore =
        IsQueue(*printer) ? LatestJobId(printer->printerName()) : std::nullopt;
    const bool rotate = metrics.physicalHeight > metrics.physicalWidth;

    CPageCanvas canvas;
    CSheetWriter writer(printer);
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
        if (!goOn(sheet + 1)) {
            writer.Abandon();
            return Withdraw(*printer, jobBefore);
        }
    }
    if (!writer.Finish()) {
        return PrintResult::Refused;
    }
    if (!goOn(sheets)) {
        return Withdraw(*printer, jobBefore);
    }
    return IsQueue(*printer) ? FateOnQueue(*printer, jobBefore) : PrintResult::Sent;
}

} // namespace

PrintResult PrintAll(QPrinter* printer, const PrinterMetrics& metrics, const CWordList& list,
                     const PageStyle& style, int32_t copies,
                     const std::function<bool(int64_t, int64_t)>& progress, PdfDrawing pdfDrawing)
{
    if (!printer) {
        return PrintResult::NoPrinter;
    }
    if (printer->outputFormat() != QPrinter::PdfFormat) {
        return PrintDocument(printer, metrics, list, style, copies, progress, pdfDrawing);
    }
    const CStagedPdf staged(*printer);
    if (!staged.Ready()) {
        return PrintResult::Refused;
    }
    const PrintResult result =
        PrintDocument(printer, metrics, list, style, copies, progress, pdfDrawing);
    if (result != PrintResult::Sent) {
        errno = 0; // the engine's failures leave no reason worth telling
        return result;
    }
    if (const int error = staged.Deliver(); error != 0) {
        errno = error;
        return PrintResult::Refused;
    }
    return PrintResult::Sent;
}
