// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrintJob.h"

#include "pdf/KeptSheets.h"
#include "pdf/PdfMending.h"
#include "pdf/RasterPdf.h"
#include "pdf/SheetImages.h"
#include "pdf/SheetWriter.h"
#include "pdf/StagedPdf.h"
#include "pdf/WriteRelay.h"
#include "print/CupsJobs.h"
#include "print/PrinterMetrics.h"
#include "print/PrinterOptions.h"
#include "print/SheetOrder.h"
#include "render/CalibrationSheet.h"
#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "render/VectorSurface.h"
#include "settings/Names.h"
#include "toolkit/PosixFile.h"
#include "wordlist/WordList.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryFile>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace saegimteul {

namespace {

// What a job draws on one side of a sheet at `pixelsPerMm`, the sheet lying at `sheet` in the
// page's pixels.
using DrawSide = std::function<void(double pixelsPerMm, const QRectF& sheet, CPageSurface& surface,
                                    const SheetSide& side)>;

// Whether the page of `layout` lies on the sheet of `metrics` turned a quarter, so that its long
// side lies along the sheet's: one of the two is taller than wide and the other is not.
bool Turned(const PrinterMetrics& metrics, const CardLayout& layout)
{
    return (metrics.physicalHeight > metrics.physicalWidth) !=
           (layout.PageHeightMm() > layout.PageWidthMm());
}

// Where the sheet of `metrics` lies in the page's pixels at `pixelsPerMm`, as PagePlacement puts
// the page on it: from the page's top-left corner; turned, the page turned clockwise, with the
// sheet's top edge along the page's left edge and its left edge along the page's bottom one
// (PagePixels(PageHeightMm(), pixelsPerMm)).
QRectF SheetOnPage(const PrinterMetrics& metrics, const CardLayout& layout, double pixelsPerMm)
{
    if (Turned(metrics, layout))
        return QRectF(0, PagePixels(layout.PageHeightMm(), pixelsPerMm) - metrics.sheetWidth,
                      metrics.sheetHeight, metrics.sheetWidth);
    return QRectF(0, 0, metrics.sheetWidth, metrics.sheetHeight);
}

bool IsQueue(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat;
}

// A finished vector PDF file mended, the pages of the files `more` after its own: its pages at the
// sheet's size, its fonts as readers expect them. Refused leaves `cause` at the system's reason
// when the mended file could not be written.
PrintResult MendedFile(const QPrinter& printer, const QStringList& more, std::error_code& cause)
{
    // In points Qt gives whole ones; in millimetres the sheet as it is.
    constexpr double kPointsPerMm = 72 / 25.4;
    const QSizeF sheet =
        printer.pageLayout().fullRect(QPageLayout::Millimeter).size() * kPointsPerMm;
    return MendPdf(printer.outputFileName(), more, sheet, cause) == MendResult::Mended
               ? PrintResult::Sent
               : PrintResult::Refused;
}

// Whether the printer is a CUPS queue that is no longer there, asked while `wanted` holds.
bool PrinterGone(const QPrinter& printer, const StillWanted& wanted)
{
    return IsQueue(printer) && !QueueKnown(printer.printerName(), wanted);
}

// How a finished document, job `job` on its queue, went: the server is asked for it, since a queue
// gone, disabled or rejecting jobs has none, or holds it stopped. Asked while `wanted` holds.
PrintResult FateOnQueue(const QPrinter& printer, int job, const StillWanted& wanted)
{
    switch (FateOfJob(printer.printerName(), job, wanted)) {
    case JobFate::Accepted:
    case JobFate::Unknown: // as far as is known
        return PrintResult::Sent;
    case JobFate::Stopped:
        return PrintResult::Stopped;
    case JobFate::NoQueue:
        return PrintResult::NoPrinter;
    case JobFate::Missing:
        break;
    }
    return PrintResult::Refused;
}

// Where a page pixel lands for a painter whose origin is the printable area's corner and whose
// unit is one device pixel: as on the raster page, pixel (x, y) is the sheet's pixel (x, y), or
// turned, as after CPageCanvas::Rotate90, the sheet's pixel (height − 1 − y, x) of a page
// `height` pixels high.
// The page then moves by `shift` page pixels.
QTransform PagePlacement(const PrinterMetrics& metrics, const CardLayout& layout,
                         double pixelsPerMm, QPoint shift)
{
    QTransform placement = QTransform::fromTranslate(-metrics.offsetX, -metrics.offsetY);
    if (Turned(metrics, layout)) {
        placement.translate(PagePixels(layout.PageHeightMm(), pixelsPerMm), 0);
        placement.rotate(90);
    }
    placement.translate(shift.x(), shift.y());
    return placement;
}

// The printable area, in the sheet's pixels, under which the canvas of a side moved by `shift`
// page pixels lands where it should: the page's shift turned with it where the page is turned,
// taken off the place of the printable area.
QRect ShiftedPrintable(const PrinterMetrics& metrics, const CardLayout& layout, QPoint shift)
{
    const QPoint onSheet = Turned(metrics, layout) ? QPoint(-shift.y(), shift.x()) : shift;
    return QRect(metrics.offsetX - onSheet.x(), metrics.offsetY - onSheet.y(),
                 metrics.printableWidth, metrics.printableHeight);
}

using SheetFuture = std::future<std::shared_ptr<const SheetImages>>;

// The images of a scan, made on a thread of their own; null when their memory cannot be had.
SheetFuture ImagesOf(SheetScan scan)
{
    const auto owned = std::make_shared<SheetScan>(std::move(scan));
    const auto make = [owned]() -> std::shared_ptr<const SheetImages> {
        try {
            auto images = std::make_shared<SheetImages>();
            return MakeSheetImages(std::move(*owned), *images) == SheetImagesResult::Made
                       ? std::move(images)
                       : nullptr;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    };
    try {
        return std::async(std::launch::async, make);
    } catch (const std::system_error&) {
        std::promise<std::shared_ptr<const SheetImages>> here; // no thread to be had
        here.set_value(make());
        return here.get_future();
    }
}

bool Made(const SheetFuture& images)
{
    return images.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Gives a printer pointed at a staging file its own output file back, however the job ends.
struct OutputFileBack
{
    QPrinter& printer;
    QString file;

    ~OutputFileBack() { printer.setOutputFileName(file); }
};

// The sheets [first, last) of `order`, each side straight onto the printer; `sheetDone` is told
// of each, and its false ends the drawing as Cancelled.
PrintResult DrawVectors(QPrinter& printer, const PrinterMetrics& metrics, const CardLayout& layout,
                        const DrawSide& draw, const CSheetOrder& order, int64_t first, int64_t last,
                        const PrinterOffsets& offsets, const std::function<bool()>& sheetDone)
{
    const double pixelsPerMm = SheetScale(metrics, layout);
    if (!ScaleFits(pixelsPerMm, layout))
        return PrintResult::PageNotPrepared;
    printer.setDocName(QString::fromUtf16(kProgramName));
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintResult::Refused;
    const QRect printable(0, 0, metrics.printableWidth, metrics.printableHeight);
    CVectorSurface surface(painter);
    for (int64_t sheet = first; sheet < last; ++sheet) {
        if (sheet > first && !printer.newPage()) {
            painter.end();
            return PrintResult::Refused;
        }
        const SheetSide side = order.At(sheet);
        painter.resetTransform();
        painter.setClipRect(printable);
        painter.setTransform(PagePlacement(metrics, layout, pixelsPerMm,
                                           PageShift(offsets, side.pageSide, pixelsPerMm)));
        draw(pixelsPerMm, SheetOnPage(metrics, layout, pixelsPerMm), surface, side);
        if (!sheetDone()) {
            painter.end(); // into a file that is never put in place
            return PrintResult::Cancelled;
        }
    }
    return painter.end() ? PrintResult::Sent : PrintResult::Refused;
}

// A vector job is drawn in parts, each into a PDF file of its own on a thread of its own, and
// MendPdf joins them in order: Qt's engine shapes, writes and compresses one page after another
// and, at its end, makes each face's subset one glyph after another, which for a list of a
// thousand Hanja takes as long as drawing them. A part holds at least this many sheets, so that a
// job of a few sheets stays the one file Qt writes, and the faces a part repeats (the header's,
// at least) stay few.
constexpr int64_t kPartSheets = 4;

// One part of a vector job: the sheets [first, last), drawn on the job's own printer for the first
// part, else on a printer of its own into a temporary file.
struct VectorPart
{
    int64_t first = 0;
    int64_t last = 0;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QTemporaryFile> file;
    PrintResult result = PrintResult::Cancelled; // until it is drawn
    std::error_code cause;
};

// A printer that draws the pages of `printer`, a PDF file's, into the file `path`: the same
// resolution, page layout and colours, so that the same painter calls land on the same places.
std::unique_ptr<QPrinter> PartPrinter(const QPrinter& printer, const QString& path)
{
    auto part = std::make_unique<QPrinter>(QPrinter::HighResolution);
    part->setOutputFormat(QPrinter::PdfFormat);
    part->setOutputFileName(path);
    part->setResolution(printer.resolution());
    part->setPageLayout(printer.pageLayout());
    part->setColorMode(printer.colorMode());
    part->setPdfVersion(printer.pdfVersion());
    part->setCreator(printer.creator());
    return part;
}

// The job's sheets cut into parts of kPartSheets and more, at most one for each core; the parts
// after the first with their printers and files, named after the job's. Nothing when a file cannot
// be made, `cause` then at the system's reason.
std::optional<std::vector<VectorPart>> PlanParts(const QPrinter& printer, int64_t sheets,
                                                 std::error_code& cause)
{
    static const int64_t cores = std::max<int64_t>(1, std::thread::hardware_concurrency());
    const int64_t count = std::clamp<int64_t>(sheets / kPartSheets, 1, cores);
    std::vector<VectorPart> parts(static_cast<size_t>(count));
    for (int64_t part = 0; part < count; ++part) {
        VectorPart& planned = parts[size_t(part)];
        planned.first = sheets * part / count;
        planned.last = sheets * (part + 1) / count;
        if (part == 0)
            continue;
        // Beside the job's own file, on the file system chosen for the document.
        planned.file =
            std::make_unique<QTemporaryFile>(printer.outputFileName() + QStringLiteral(".XXXXXX"));
        errno = 0; // Qt's files tell the system's reason only there
        if (!planned.file->open()) {
            cause = SystemCause();
            return std::nullopt;
        }
        planned.printer = PartPrinter(printer, planned.file->fileName());
    }
    return parts;
}

// Draws one part on `printer` into its file, through a relay that tells of a failed write.
void DrawPart(QPrinter& printer, const PrinterMetrics& metrics, const CardLayout& layout,
              const DrawSide& draw, const CSheetOrder& order, const PrinterOffsets& offsets,
              const std::function<bool()>& sheetDone, VectorPart& part)
{
    CWriteRelay relay(printer.outputFileName());
    if (!relay.Ready()) {
        part.cause = relay.Cause();
        part.result = PrintResult::Refused;
        return;
    }
    const OutputFileBack back{printer, printer.outputFileName()};
    printer.setOutputFileName(relay.Path());
    part.result = DrawVectors(printer, metrics, layout, draw, order, part.first, part.last, offsets,
                              sheetDone);
    part.cause = relay.Finish();
}

// The job into a PDF file as vector graphics; a Refused one leaves `cause` at the system's reason
// where there is one. The progress is told from this thread, as the parts' sheets are done.
PrintResult PrintVectors(QPrinter& printer, const PrinterMetrics& metrics, const CardLayout& layout,
                         const DrawSide& draw, const CSheetOrder& order,
                         const PrinterOffsets& offsets, const std::function<bool(int64_t)>& goOn,
                         std::error_code& cause)
{
    std::optional<std::vector<VectorPart>> parts = PlanParts(printer, order.Count(), cause);
    if (!parts)
        return PrintResult::Refused;
    // Threads of the job's own, not the pool's: the lines a thread lays out hold its fonts, which
    // are let go as the thread ends, after the lines (a pool thread would let its fonts go first).
    // This thread draws the first part and tells the progress. The others start with it, and each
    // waits after its first sheet until this thread's first is told, so that a job given up at
    // once counts that sheet alone and ends with the sheets in hand.
    std::atomic<size_t> next = 1;
    std::atomic<int64_t> done = 0;
    std::atomic<bool> givenUp = false; // by the user, or for a part that failed
    std::mutex mutex;                  // over what follows
    std::condition_variable firstTold;
    bool told = false;
    std::condition_variable progressed; // a helper's sheet done, or a helper ended
    size_t helpersEnded = 0;
    std::exception_ptr failure;
    const auto tell = [&] {
        {
            const std::lock_guard lock(mutex);
            told = true;
        }
        firstTold.notify_all();
    };
    const std::thread::id caller = std::this_thread::get_id();
    const std::function<bool()> sheetDone = [&] {
        if (std::this_thread::get_id() != caller) {
            {
                std::unique_lock lock(mutex);
                firstTold.wait(lock, [&] { return told; });
                ++done;
            }
            progressed.notify_one();
            return !givenUp;
        }
        const int64_t now = ++done;
        if (!givenUp && !goOn(now))
            givenUp = true;
        if (now == 1)
            tell();
        return !givenUp;
    };
    const auto drawFrom = [&](size_t i) {
        try {
            for (; i < parts->size() && !givenUp; i = next++) {
                VectorPart& part = (*parts)[i];
                DrawPart(part.printer ? *part.printer : printer, metrics, layout, draw, order,
                         offsets, sheetDone, part);
                if (part.result != PrintResult::Sent && part.result != PrintResult::Cancelled)
                    givenUp = true;
            }
        } catch (...) {
            givenUp = true;
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(parts->size() - 1);
    try {
        while (helpers.size() + 1 < parts->size())
            helpers.emplace_back([&] {
                drawFrom(next++);
                {
                    const std::lock_guard lock(mutex);
                    ++helpersEnded;
                }
                progressed.notify_one();
            });
    } catch (const std::system_error&) {
        // No further thread to be had: the parts left are drawn by those there are.
    } catch (const std::bad_alloc&) {
        // Nor the memory to start one: the same.
    }
    drawFrom(0);
    tell(); // in case the first part ended before its first sheet was told
    // While the other parts are still drawn, their sheets are told from here, and the job is
    // asked again now and then whether it goes on, so that it can be given up till its end.
    for (std::unique_lock lock(mutex); helpersEnded < helpers.size();) {
        const int64_t before = done;
        progressed.wait_for(lock, std::chrono::milliseconds(100),
                            [&] { return helpersEnded == helpers.size() || done != before; });
        const int64_t now = done;
        lock.unlock();
        if (!givenUp && !goOn(now))
            givenUp = true;
        lock.lock();
    }
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    QStringList more;
    for (const VectorPart& part : *parts) {
        if (part.result == PrintResult::Cancelled)
            continue; // a part that failed is told below; else the user gave the job up
        if (part.result != PrintResult::Sent || part.cause) {
            cause = part.cause;
            return part.result == PrintResult::Sent ? PrintResult::Refused : part.result;
        }
        if (part.file)
            more << part.file->fileName();
    }
    if (givenUp)
        return PrintResult::Cancelled;
    const PrintResult result = MendedFile(printer, more, cause);
    return result == PrintResult::Sent && !goOn(order.Count()) ? PrintResult::Cancelled : result;
}

// The memory the pages kept for later copies may take: a 600 dpi page holds 6 to 8 MB of images,
// and beside the page's canvas, the scan of the page before and the sheets on their way to the
// writer a job then stays within 1.5 canvases, on an upright sheet too.
constexpr size_t kKeptBytes = size_t(32) << 20;

// One document of images: the sides [first, last) of `order`, counted among all with `goOn`; a
// Refused one leaves `cause` at the system's reason where there is one.
// A side is drawn on the page canvas and scanned, on a portrait sheet as the canvas turned a
// quarter; the scan leaves the canvas white for the next page, which is drawn while the images
// are made from the scan.
PrintResult PrintImages(QPrinter& printer, const PrinterMetrics& metrics, const CardLayout& layout,
                        const DrawSide& draw, const CSheetOrder& order, int64_t first, int64_t last,
                        const PrinterOffsets& offsets, const std::function<bool(int64_t)>& goOn,
                        std::error_code& cause)
{
    const double pixelsPerMm = SheetScale(metrics, layout);
    const bool again = order.Count() > order.SidesPerCopy(); // a later copy draws them again

    CPageCanvas canvas;
    printer.setDocName(QString::fromUtf16(kProgramName));
    std::optional<int> job; // what the document became on a CUPS queue
    SheetDocument document{.layout = RasterLayoutOf(printer.pageLayout(), printer.resolution()),
                           .title = printer.docName(),
                           .file = printer.outputFileName()};
    // Asked again while a print server keeps its answer back, so that the job can be given up
    // then too.
    const StillWanted wanted = [&goOn, last] { return goOn(last); };
    if (IsQueue(printer)) {
        document.send = [&printer, &job, &wanted](const QString& spoolFile) {
            job = SubmitFile(printer.printerName(), spoolFile, printer.docName(),
                             JobOptions(printer), wanted);
            return job.has_value();
        };
    }
    CSheetWriter writer(std::move(document));
    CKeptSheets kept(kKeptBytes);
    // The sheet before the one at hand, its images kept ones or still being made.
    struct Pending
    {
        int64_t sheet;
        std::optional<int32_t> keepAs; // the page a later copy finds it by
        SheetFuture images;
    };
    std::optional<Pending> pending;
    const auto notPrepared = [&] {
        writer.Abandon();
        return PrintResult::PageNotPrepared;
    };
    // Hands the pending sheet, if any, to the writer once its images are made, or, unless `wait`,
    // only if they are made already.
    const auto handOver = [&](bool wait) {
        if (!pending || (!wait && !Made(pending->images)))
            return PrintResult::Sent;
        Pending sheet = std::move(*pending);
        pending.reset();
        std::shared_ptr<const SheetImages> images = sheet.images.get();
        if (!images)
            return notPrepared();
        if (sheet.keepAs)
            kept.Offer(*sheet.keepAs, images);
        if (writer.Add(std::move(images)) != PdfWriteResult::Written) {
            writer.Finish();
            cause = writer.Cause();
            return PrintResult::Refused;
        }
        if (!goOn(sheet.sheet + 1)) {
            writer.Abandon(); // nothing goes out
            return PrintResult::Cancelled;
        }
        return PrintResult::Sent;
    };
    for (int64_t sheet = first; sheet < last; ++sheet) {
        const SheetSide side = order.At(sheet);
        const std::optional<int32_t> page = side.key <= std::numeric_limits<int32_t>::max()
                                                ? std::optional(int32_t(side.key))
                                                : std::nullopt;
        std::shared_ptr<const SheetImages> images = page ? kept.Find(*page) : nullptr;
        if (!images && page && pending && pending->keepAs == page) {
            // The copy right after the only page of its kind: that page's images are kept first.
            if (const PrintResult result = handOver(true); result != PrintResult::Sent)
                return result;
            images = kept.Find(*page);
        }
        Pending next{sheet, {}, {}};
        if (images) {
            canvas.Destroy(); // until a page is drawn again
            if (const PrintResult result = handOver(true); result != PrintResult::Sent)
                return result;
            std::promise<std::shared_ptr<const SheetImages>> ready;
            ready.set_value(std::move(images));
            next.images = ready.get_future();
        } else {
            // Each side is drawn before its sheet is begun, so that a page that cannot be made at
            // this resolution never leaves a blank sheet behind. A canvas still held is white.
            if (!canvas.Bits() && !MakePageCanvas(pixelsPerMm, canvas, layout))
                return notPrepared();
            // The sheet before goes to the writer now if its images are made, else once this
            // page is drawn.
            if (const PrintResult result = handOver(false); result != PrintResult::Sent)
                return result;
            draw(pixelsPerMm, SheetOnPage(metrics, layout, pixelsPerMm), canvas, side);
            if (const PrintResult result = handOver(true); result != PrintResult::Sent)
                return result;
            SheetScan scan;
            if (ScanAndClearSheet(
                    canvas,
                    ShiftedPrintable(metrics, layout,
                                     PageShift(offsets, side.pageSide, pixelsPerMm)),
                    scan, Turned(metrics, layout) ? CanvasTurn::Quarter : CanvasTurn::None) !=
                SheetImagesResult::Made)
                return notPrepared();
            next.images = ImagesOf(std::move(scan));
            if (again && side.firstCopy)
                next.keepAs = page;
        }
        pending = std::move(next);
    }
    canvas.Destroy(); // the writer needs only the images
    if (const PrintResult result = handOver(true); result != PrintResult::Sent)
        return result;
    if (writer.Finish() != PdfWriteResult::Written) {
        // Given up as it went out, a document a queue had not taken is none of its jobs.
        if (!goOn(last))
            return PrintResult::Cancelled;
        cause = writer.Cause();
        return PrintResult::Refused;
    }
    // A queue's document went out only as the job the queue took.
    const PrintResult result = job ? FateOnQueue(printer, *job, wanted) : PrintResult::Sent;
    if (!goOn(last)) {
        // Given up as it went out or just after: a PDF file's staging file is never put in
        // place, and the job a queue took is withdrawn.
        if (job)
            CancelJob(printer.printerName(), *job);
        return PrintResult::Cancelled;
    }
    return result;
}

// The duplex mode that prints the back of a sheet turned over `edge`. The page's long side always
// lies along the sheet's long side (as it is, or the quarter turn puts it there), so the page's
// long edge is the sheet's long edge on either kind of sheet.
QPrinter::DuplexMode DuplexFor(FlipEdge edge)
{
    return edge == FlipEdge::Short ? QPrinter::DuplexShortSide : QPrinter::DuplexLongSide;
}

// PrintSides on the printer as it is.
PrintResult PrintSidesAsSet(QPrinter* printer, const PrinterMetrics& metrics,
                            const CardLayout& layout, const DrawSide& draw, int32_t pages,
                            int32_t copies, bool twoSided, FlipEdge edge,
                            const std::function<bool(int64_t, int64_t)>& progress,
                            PdfDrawing pdfDrawing, const SheetSetup& setup, std::error_code& cause)
{
    SideOrder sides = SideOrder::FrontsOnly;
    if (twoSided) {
        const bool pdf = printer->outputFormat() == QPrinter::PdfFormat;
        sides = pdf || HasDuplexUnit(*printer, edge) ? SideOrder::Interleaved
                                                     : SideOrder::FrontsThenBacks;
        // The job's own order decides: a two-sided setting of the printer's would put a back on
        // the wrong sheet, or turn it over the wrong edge.
        if (!pdf)
            printer->setDuplex(sides == SideOrder::Interleaved ? DuplexFor(edge)
                                                               : QPrinter::DuplexNone);
    }
    const CSheetOrder order(pages, copies, sides, setup.backsReversed);
    const int64_t sheets = order.Count();
    const auto goOn = [&](int64_t done) { return !progress || progress(done, sheets); };
    if (!goOn(0)) {
        return PrintResult::Cancelled; // nothing begun
    }
    // A queue gone since it was chosen takes nothing; asked once the job can be given up while
    // a silent server keeps the answer back.
    if (PrinterGone(*printer, [&goOn] { return goOn(0); })) {
        return goOn(0) ? PrintResult::NoPrinter : PrintResult::Cancelled;
    }
    if (printer->outputFormat() == QPrinter::PdfFormat && pdfDrawing == PdfDrawing::Vector) {
        return PrintVectors(*printer, metrics, layout, draw, order, setup.offsets, goOn, cause);
    }
    const int64_t fronts = order.FirstDocument();
    const PrintResult result =
        PrintImages(*printer, metrics, layout, draw, order, 0, fronts, setup.offsets, goOn, cause);
    if (result != PrintResult::Sent || fronts == sheets) {
        return result;
    }
    if (!setup.turnStack || !setup.turnStack()) {
        return PrintResult::Cancelled;
    }
    if (PrinterGone(*printer, [&goOn, fronts] { return goOn(fronts); })) {
        return goOn(fronts) ? PrintResult::NoPrinter : PrintResult::Cancelled;
    }
    return PrintImages(*printer, metrics, layout, draw, order, fronts, sheets, setup.offsets, goOn,
                       cause);
}

// PrintSides, throwing std::bad_alloc; a Refused job leaves `cause` at the system's reason
// where there is one.
PrintResult PrintStaged(QPrinter* printer, const PrinterMetrics& metrics, const CardLayout& layout,
                        const DrawSide& draw, int32_t pages, int32_t copies, bool twoSided,
                        FlipEdge edge, const std::function<bool(int64_t, int64_t)>& progress,
                        PdfDrawing pdfDrawing, const SheetSetup& setup, std::error_code& cause)
{
    if (printer->outputFormat() != QPrinter::PdfFormat) {
        return PrintSidesAsSet(printer, metrics, layout, draw, pages, copies, twoSided, edge,
                               progress, pdfDrawing, setup, cause);
    }
    CStagedPdf staged(printer->outputFileName());
    if (!staged.Ready()) {
        cause = staged.Cause();
        return PrintResult::Refused;
    }
    const OutputFileBack back{*printer, printer->outputFileName()};
    printer->setOutputFileName(staged.FileName());
    const PrintResult result = PrintSidesAsSet(printer, metrics, layout, draw, pages, copies,
                                               twoSided, edge, progress, pdfDrawing, setup, cause);
    if (result != PrintResult::Sent) {
        return result;
    }
    return staged.Deliver(cause) == DeliveryResult::Delivered ? PrintResult::Sent
                                                              : PrintResult::Refused;
}

// A job of `pages` pages drawn by `draw`, as PrintAll tells.
PrintResult PrintSides(QPrinter* printer, const PrinterMetrics& metrics, const CardLayout& layout,
                       const DrawSide& draw, int32_t pages, int32_t copies, bool twoSided,
                       FlipEdge edge, const std::function<bool(int64_t, int64_t)>& progress,
                       PdfDrawing pdfDrawing, const SheetSetup& setup, std::error_code* cause)
{
    // The job owns its memory: running out of it anywhere in the job ends the job here, its
    // staging and spool files removed on the way out.
    std::error_code reason;
    PrintResult result = PrintResult::OutOfMemory;
    try {
        result = PrintStaged(printer, metrics, layout, draw, pages, copies, twoSided, edge,
                             progress, pdfDrawing, setup, reason);
    } catch (const std::bad_alloc&) {
        reason = std::make_error_code(std::errc::not_enough_memory);
    }
    if (cause)
        *cause = result == PrintResult::Refused || result == PrintResult::OutOfMemory
                     ? reason
                     : std::error_code();
    return result;
}

} // namespace

double SheetScale(const PrinterMetrics& metrics, const CardLayout& layout)
{
    return double(std::max(metrics.physicalWidth, metrics.physicalHeight)) /
           std::max(layout.PageWidthMm(), layout.PageHeightMm());
}

bool HasDuplexUnit(const QPrinter& printer, FlipEdge edge)
{
    return IsQueue(printer) && QPrinterInfo::printerInfo(printer.printerName())
                                   .supportedDuplexModes()
                                   .contains(DuplexFor(edge));
}

QPoint PageShift(const PrinterOffsets& offsets, PageSide side, double pixelsPerMm)
{
    const bool back = side == PageSide::Back;
    const auto pixels = [&](PrinterOffsets::Offset which) {
        return int(std::lround(offsets.Millimetres(which) * pixelsPerMm));
    };
    return QPoint(pixels(back ? PrinterOffsets::BackX : PrinterOffsets::FrontX),
                  pixels(back ? PrinterOffsets::BackY : PrinterOffsets::FrontY));
}

PrintResult PrintAll(QPrinter* printer, const PrinterMetrics& metrics, const CWordList& list,
                     const PageStyle& style, int32_t copies, const CPageRange& pages,
                     const std::function<bool(int64_t, int64_t)>& progress, PdfDrawing pdfDrawing,
                     const SheetSetup& setup, std::error_code* cause)
{
    if (cause)
        cause->clear();
    if (!printer) {
        return PrintResult::NoPrinter;
    }
    // A failed load leaves the page count of the list before it; its cards are gone.
    const int32_t pageCount = list.PageCount();
    if (list.Words().empty() || !pages.Within(pageCount) || copies <= 0) {
        return PrintResult::NothingToPrint;
    }
    // The job's pages are the range's; each draws the list's page it stands for.
    const DrawSide draw = [&](double pixelsPerMm, const QRectF& sheet, CPageSurface& surface,
                              const SheetSide& side) {
        RenderPage(list, style, pixelsPerMm, surface, pages.PageAt(side.page), side.pageSide,
                   sheet);
    };
    return PrintSides(printer, metrics, style.layout, draw, pages.Count(pageCount), copies,
                      style.content == PrintContent::TwoSided, style.flipEdge, progress, pdfDrawing,
                      setup, cause);
}

PrintResult PrintCalibrationSheet(QPrinter* printer, const PrinterMetrics& metrics, FlipEdge edge,
                                  const std::function<bool(int64_t, int64_t)>& progress,
                                  PdfDrawing pdfDrawing, const SheetSetup& setup,
                                  std::error_code* cause)
{
    if (cause)
        cause->clear();
    if (!printer) {
        return PrintResult::NoPrinter;
    }
    const DrawSide draw = [edge](double pixelsPerMm, const QRectF& sheet, CPageSurface& surface,
                                 const SheetSide& side) {
        DrawCalibrationSheet(pixelsPerMm, surface, side.pageSide, edge, sheet);
    };
    return PrintSides(printer, metrics, DefaultLayout(), draw, 1, 1, true, edge, progress,
                      pdfDrawing, setup, cause);
}

} // namespace saegimteul
