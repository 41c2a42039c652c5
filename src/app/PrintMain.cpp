// SPDX-License-Identifier: GPL-3.0-or-later
// saegimteul-print: the dialog's work without a window. Lists the cards of a word list in
// print order, tells what in a list will not print as written, makes a list from the Hanja of a
// text, renders a page to PNG, or prints the whole job to a CUPS printer or a PDF file. It reads
// the saved settings as defaults and never writes them.

#include "app/LineCheck.h"
#include "app/PrintOptions.h"
#include "app/ServerWatchdog.h"
#include "app/StopSignals.h"
#include "app/TerminalProgress.h"
#include "app/Utf8Bytes.h"
#include "messages/Messages.h"
#include "print/DeviceSettings.h"
#include "print/PrintJob.h"
#include "print/PrinterList.h"
#include "print/PrinterMetrics.h"
#include "render/Fonts.h"
#include "render/LayoutCatalog.h"
#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "render/PageStyle.h"
#include "render/SheetPages.h"
#include "settings/AppSettings.h"
#include "settings/PrinterOffsets.h"
#include "toolkit/PosixFile.h"
#include "toolkit/Utf8.h"
#include "wordlist/ListMaker.h"
#include "wordlist/NumberedLines.h"
#include "wordlist/PageRange.h"
#include "wordlist/UnihanTable.h"
#include "wordlist/WordList.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace saegimteul {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The tool's own texts; a failed load and a page that cannot be prepared are told in the
// dialog's words too.
constexpr char kPageTooLarge[] = "not enough memory for a page at this resolution";
constexpr char kOutOfMemory[] = "not enough memory to finish";
constexpr char kCannotOpen[] = "cannot open ";
constexpr char kCannotWrite[] = "cannot write ";
constexpr char kCannotRead[] = "cannot read ";
constexpr char kNoCardsIn[] = "no cards in ";
constexpr char kNotAWordList[] = "it cannot be read as a word list";
// What a list without cards lacks, as CWordList::Fault finds it.
constexpr char kEmptyFile[] = "it is empty";
constexpr char kNotText[] = "it is not text";
constexpr char kNoDataLine[] = "it has no [data] line";
constexpr char kEmptyData[] = "its [data] section has no entries";
constexpr char kNoCardLine[] = "no line of its [data] section makes a card";
constexpr char kTooLarge[] = "it holds more than 2 GB";
constexpr char kImageNotMade[] = "the image could not be made";
constexpr char kPdfNotMade[] = "the PDF could not be made";
constexpr char kStandardInput[] = "standard input";
constexpr char kFaceNotInstalled[] = "the face '";
constexpr char kFaceUsedInstead[] = "' is not installed: the pages are drawn in '";
constexpr char kStandardOutput[] = "standard output";
constexpr char kNoHanja[] = "the text holds no Hanja";
constexpr char kTablePackage[] = " (installed by the Debian package libhangul-data)";
constexpr char kExistsUseForce[] = " exists; --force replaces it";
constexpr char kNoReadingOne[] = " character has no reading";
constexpr char kNoReadingMany[] = " characters have no reading";
constexpr char kNoPrinterSetUp[] =
    "no printer is set up; name one with --printer or write a PDF with --pdf";
constexpr char kUnknownPrinter[] = "unknown printer ";
constexpr char kPrinter[] = "printer ";
constexpr char kPrinterGone[] = " is no longer available";
constexpr char kPrinterRefused[] = " refused the job";
constexpr char kPrinterStopped[] = " is stopped: the job waits in its queue";
constexpr char kNothingToPrint[] = "nothing to print";
constexpr char kBadPages[] = "bad value for --pages: ";
constexpr char kNoDuplexUnit[] =
    " prints one side only: run on a terminal to be asked to turn the stack over for the backs";
constexpr char kBacksGivenUp[] = "the backs were given up: only the fronts went out";
constexpr char kNoStrokeInfo[] = "printed without strokes and radicals";
// The window's words around the edge the sheets turn over: which side a tray prints on is the
// printer's own, which the program cannot know.
constexpr char kTurnStack[] = "\nsaegimteul-print: the fronts have gone out. Take the printed"
                              " stack as it came out, turn it over its ";
constexpr char kTurnStackThen[] =
    " edge and put it back in the tray (which side a tray prints on differs from printer to"
    " printer: check it first with --calibration-sheet), then press Enter (q and Enter gives the"
    " backs up): ";
// Dots per inch of a PDF file when none are asked for.
constexpr int32_t kPdfDpi = 600;
// A text to make a list from may be as large as a word list.
constexpr size_t kMaxTextBytes = size_t(CIniFile::kMaxFileSize);
// Standard output is written in pieces of about this size, so that a long listing needs no
// memory of its size.
constexpr qsizetype kOutputPiece = 1 << 20;

void Fail(const QByteArray& message)
{
    std::fprintf(stderr, "saegimteul-print: %s\n", message.constData());
}

// 'name' as a message quotes a file.
QByteArray Quoted(const std::string& path)
{
    return '\'' + QByteArray::fromStdString(path) + '\'';
}

// "cannot write 'OUT': Is a directory"
void FailOn(const char* what, const QByteArray& file, const QByteArray& cause)
{
    Fail(what + file + ": " + cause);
}

// The system's words for `cause`.
QByteArray SystemWords(const std::error_code& cause)
{
    return std::strerror(cause.value());
}

// What a list without cards lacks, in the tool's words.
QByteArray FaultWords(ListFault fault)
{
    switch (fault) {
    case ListFault::EmptyFile:
        return kEmptyFile;
    case ListFault::NotText:
        return kNotText;
    case ListFault::NoDataHeader:
        return kNoDataLine;
    case ListFault::EmptyData:
        return kEmptyData;
    case ListFault::None:
    case ListFault::NoReadings:
        break;
    }
    return kNoCardLine;
}

// Why a read failed: the system's error, or, when no call failed, its limit.
QByteArray ReadFailure(const std::error_code& cause)
{
    return cause ? SystemWords(cause) : QByteArray(kTooLarge);
}

// Loads the program's Hanja table of Unihan; on failure says on standard error why.
bool LoadUnihan(CUnihanTable& unihan)
{
    std::error_code cause;
    if (unihan.Load(BundledHanjaTable(), cause))
        return true;
    FailOn(kCannotRead, Quoted(BundledHanjaTable().string()), ReadFailure(cause));
    return false;
}

// Where --list-layouts says a layout comes from, by LayoutSource.
constexpr const char* kLayoutSourceWords[] = {"built-in", "user", "glabels"};

// The layouts --layout takes, one a line: "a4-50\tA4 landscape\t10x5\t25x30 mm\tbuilt-in".
QByteArray LayoutLines()
{
    QByteArray out;
    for (const CatalogLayout& entry : CLayoutCatalog::Shared().All()) {
        const CardLayout& layout = entry.layout;
        const auto mm = [](double length) { return QByteArray::fromStdString(MmText(length)); };
        const auto bytes = [](std::string_view text) {
            return QByteArray(text.data(), qsizetype(text.size()));
        };
        out += bytes(layout.name) + '\t' + bytes(layout.paper.name) +
               (layout.orientation == Orientation::Landscape ? " landscape" : " portrait") + '\t' +
               QByteArray::number(layout.columns) + 'x' + QByteArray::number(layout.rows) + '\t' +
               mm(layout.cardWidthMm) + 'x' + mm(layout.cardHeightMm) + " mm\t" +
               kLayoutSourceWords[size_t(entry.source)] + '\n';
    }
    return out;
}

PageStyle StyleFor(const PrintOptions& options, const AppSettings& settings)
{
    PageStyle style = StyleFromSettings(settings);
    style.content = options.content.value_or(style.content);
    style.fontName = options.font.value_or(style.fontName);
    style.thickLines = style.thickLines || options.thickLines;
    style.fitReadings = !options.noFitReadings && (style.fitReadings || options.fitReadings);
    style.strokeInfo = style.strokeInfo || options.strokeInfo;
    style.flipEdge = options.flip.value_or(style.flipEdge);
    if (options.layout)
        style.layout = *CLayoutCatalog::Shared().Find(*options.layout); // the options are checked
    style.sheet = options.sheet.value_or(style.sheet);
    style.noWriting = style.noWriting || options.noWriting;
    style.noAnswers = style.noAnswers || options.noAnswers;
    return SheetStyle(style);
}

// Loads the list as the dialog would, in pages of the layout the run draws; on failure says on
// standard error why, in the system's words where it gave them, then in the dialog's.
bool LoadList(CWordList& list, const PrintOptions& options, const AppSettings& settings,
              uint32_t shuffle)
{
    CountPagesOf(list, StyleFor(options, settings));
    const LoadResult result = list.LoadWordList(std::filesystem::path(options.file), shuffle);
    if (result == LoadResult::Ok)
        return true;
    const QByteArray dialogSays = " (" + Utf8(LoadResultMessage(result)) + ')';
    const QByteArray file = Quoted(options.file);
    switch (result) {
    case LoadResult::OpenFailed:
        FailOn(kCannotOpen, file,
               (list.OpenError() ? SystemWords(list.OpenError()) : QByteArray(kNotAWordList)) +
                   dialogSays);
        break;
    default:
        FailOn(kNoCardsIn, file, FaultWords(list.Fault()) + dialogSays);
        break;
    }
    return false;
}

// Opens `path` to write to: created when missing, and emptied when `replace`, else only ever
// created, even in a race. A FIFO without a reader fails at once (ENXIO) instead of waiting for
// one. The descriptor, or -1 with the system's reason in `cause`.
int OpenOutput(const std::string& path, bool replace, std::error_code& cause)
{
    const int fd =
        open(path.c_str(),
             O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL),
             0666);
    if (fd < 0) {
        cause = SystemCause();
        return fd;
    }
    cause.clear();
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Whether the PDF can go to `path`, told before any work without touching a file that is there,
// which only the finished document replaces: false with the system's reason in `cause` when it
// cannot. A FIFO or a device, which has nothing to keep, is opened into `held` and held for the
// job, so that the reader of a FIFO waits for the document, which the job writes into it once
// complete; a FIFO without a reader fails at once (ENXIO) instead of waiting for one.
bool CheckPdfTarget(const std::string& path, std::optional<CFileDescriptor>& held,
                    std::error_code& cause)
{
    const auto refused = [&cause](int error) {
        cause = SystemCause(error);
        return false;
    };
    struct stat target;
    if (::stat(path.c_str(), &target) != 0) {
        if (errno != ENOENT)
            return refused(errno);
        // A new file: its folder must take one.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK,
                           AT_EACCESS) == 0 ||
               refused(errno);
    }
    if (S_ISDIR(target.st_mode))
        return refused(EISDIR);
    if (S_ISREG(target.st_mode))
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || refused(errno);
    // Neither created nor emptied: a regular file put there meanwhile is left alone.
    held.emplace(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (held->Get() < 0)
        return refused(errno);
    fcntl(held->Get(), F_SETFL, fcntl(held->Get(), F_GETFL) & ~O_NONBLOCK);
    return true;
}

// Hands `out` to standard output once it holds a piece, so that a long listing needs no memory
// of its size.
void EmitPiece(QByteArray& out)
{
    if (out.size() < kOutputPiece)
        return;
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    out.clear();
}

// Hands over the rest; false, said why, when standard output failed.
bool EmitRest(const QByteArray& out)
{
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    const bool flushed = std::fflush(stdout) == 0;
    // Why the flush failed, or the write before it that left the stream's error set: stdio keeps
    // no reason of its own.
    const std::error_code cause = SystemCause();
    if (flushed && !std::ferror(stdout))
        return true;
    FailOn(kCannotWrite, kStandardOutput, SystemWords(cause));
    return false;
}

int RunList(const PrintOptions& options, const AppSettings& settings)
{
    CWordList list;
    if (!LoadList(list, options, settings, options.shuffle.value_or(settings.shuffle)))
        return kExitFailure;
    // Encoded straight into one buffer that each piece reuses: a card costs no allocation and
    // no pass of its own over its texts.
    std::string out(size_t(kOutputPiece) * 2, '\0');
    char* at = out.data();
    const auto count = int32_t(list.Words().size());
    for (int32_t position = 0; position < count; ++position) {
        const WordEntry card = *list.CardAt(position);
        // The number, two tabs, the texts and the line end.
        const size_t most = 11 + 2 + MaxUtf8Bytes(card.hanja.size() + card.hangul.size()) + 1;
        // Handed on once a piece is full, or before a card that would not fit.
        if (at - out.data() >= kOutputPiece || size_t(out.data() + out.size() - at) < most) {
            std::fwrite(out.data(), 1, size_t(at - out.data()), stdout);
            out.resize(std::max(out.size(), most));
            at = out.data();
        }
        at = std::to_chars(at, at + 11, position).ptr;
        *at++ = '\t';
        at = EncodeUtf8Lenient(card.hanja, at);
        *at++ = '\t';
        at = EncodeUtf8Lenient(card.hangul, at);
        *at++ = '\n';
    }
    out.resize(size_t(at - out.data()));
    out += "pages\t" + std::to_string(list.PageCount()) + '\n';
    return EmitRest(QByteArray::fromRawData(out.data(), qsizetype(out.size()))) ? 0 : kExitFailure;
}

// The tool never shows a window: without a platform chosen it draws off screen, so it runs
// with no display at all.
std::unique_ptr<QGuiApplication> StartGui(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    RegisterFontSubstitutions();
    return app;
}

// The family drawn in instead of the face that --font names, when that face is not installed.
std::optional<QString> FontInstead(const PrintOptions& options)
{
    return options.font ? FaceInstead(QString::fromStdU16String(*options.font)) : std::nullopt;
}

// Says on standard error which face draws the pages when the one --font names is not installed.
void TellFontInstead(const PrintOptions& options)
{
    if (const std::optional<QString> instead = FontInstead(options))
        Fail(kFaceNotInstalled + QString::fromStdU16String(*options.font).toUtf8() +
             kFaceUsedInstead + instead->toUtf8() + '\'');
}

int RunCheck(const PrintOptions& options, const AppSettings& settings)
{
    CWordList list;
    if (!LoadList(list, options, settings, 0))
        return kExitFailure;
    CUnihanTable unihan;
    if (!LoadUnihan(unihan))
        return kExitFailure;
    CLineCheck check(HanjaFace(StyleFor(options, settings)), unihan);
    QByteArray out;
    // "noface<TAB>FACE<TAB>the family drawn instead", before the lines.
    if (const std::optional<QString> instead = FontInstead(options))
        out += "noface\t" + QString::fromStdU16String(*options.font).toUtf8() + '\t' +
               instead->toUtf8() + '\n';
    for (const NumberedLine& line : NumberLines(list)) {
        check.Check(line, out);
        EmitPiece(out);
    }
    out += "cards\t" + QByteArray::number(qsizetype(list.Words().size())) + '\n';
    out += "pages\t" + QByteArray::number(list.PageCount()) + '\n';
    return EmitRest(out) ? 0 : kExitFailure;
}

// Gives the list the strokes and radicals its pages show, from the program's table; without the
// table, says that they show none.
void LookUpStrokes(CWordList& list)
{
    CUnihanTable unihan;
    if (LoadUnihan(unihan))
        list.LookUpStrokes(unihan);
    else
        Fail(kNoStrokeInfo);
}

int RunPng(const PrintOptions& options, const AppSettings& settings)
{
    CWordList list;
    if (!LoadList(list, options, settings, options.shuffle.value_or(settings.shuffle)))
        return kExitFailure;
    const PageStyle style = StyleFor(options, settings);
    if (ShowsStrokes(style))
        LookUpStrokes(list);
    TellFontInstead(options);
    // The preview's scale unless a resolution is asked for.
    const double pixelsPerMm = options.dpi ? *options.dpi / 25.4 : kPreviewScale;
    CPageCanvas canvas;
    if (!RenderPrintPage(list, style, pixelsPerMm, canvas, options.page - 1)) {
        Fail(kPageTooLarge);
        return kExitFailure;
    }
    // Written through a descriptor of our own: Qt's image writer leaves flushing it, and so a
    // full disk, unchecked.
    std::error_code systemCause;
    CFileDescriptor fd(OpenOutput(options.output, true, systemCause));
    QByteArray cause;
    if (fd.Get() < 0) {
        cause = SystemWords(systemCause);
    } else {
        QFile file;
        if (!file.open(fd.Get(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ||
            !WritePng(canvas, file) || !file.flush())
            cause = file.error() != QFileDevice::NoError ? file.errorString().toUtf8()
                                                         : QByteArray(kImageNotMade);
        else if (!fd.Close(systemCause))
            cause = SystemWords(systemCause);
    }
    if (!cause.isEmpty()) {
        FailOn(kCannotWrite, Quoted(options.output), cause);
        return kExitFailure;
    }
    return 0;
}

// The device settings the job goes to: the PDF file on the paper of `layout`, the named printer
// or the default one.
std::unique_ptr<QPrinter> ChoosePrinter(const PrintOptions& options, const CardLayout& layout)
{
    if (options.mode == PrintOptions::Mode::Pdf) {
        const int32_t dpi = options.dpi ? int32_t(std::lround(*options.dpi)) : kPdfDpi;
        return MakePdfPrinter(QString::fromStdString(options.output), std::max(dpi, 1), layout);
    }
    QString name = QString::fromStdString(options.printer);
    if (name.isEmpty()) {
        const PrinterList printers = ListPrinters();
        if (printers.names.isEmpty()) {
            Fail(kNoPrinterSetUp);
            return nullptr;
        }
        name = printers.names[printers.defaultIndex];
    }
    std::unique_ptr<QPrinter> printer = MakePrinter(name);
    if (!printer) {
        Fail(kUnknownPrinter + name.toUtf8());
        return nullptr;
    }
    if (options.dpi)
        printer->setResolution(int(std::lround(*options.dpi)));
    return printer;
}

// Asks on the terminal for the stack to be turned over `edge`; false when the answer gives the
// backs up, or a signal in `stop` the job.
bool TurnStackOnTerminal(FlipEdge edge, const CStopSignals& stop)
{
    std::fputs(kTurnStack, stderr);
    std::fputs(edge == FlipEdge::Short ? "short" : "long", stderr);
    std::fputs(kTurnStackThen, stderr);
    pollfd waited[2] = {{STDIN_FILENO, POLLIN, 0}, {stop.HeardFd(), POLLIN, 0}};
    while (::poll(waited, 2, -1) < 0 && errno == EINTR) {
    }
    if (stop.Heard() != 0)
        return false;
    char answer[64];
    return std::fgets(answer, sizeof answer, stdin) && answer[0] != 'q' && answer[0] != 'Q';
}

// How the job places its sheets: the offsets given, else those saved for the printer (a PDF file
// has none of its own), and on a printer without a duplex unit the stack turned over `edge` on
// the terminal.
SheetSetup SetupFor(const PrintOptions& options, const AppSettings& settings,
                    const QPrinter& printer, FlipEdge edge, const CStopSignals& stop)
{
    SheetSetup setup;
    if (options.offsets)
        setup.offsets = *options.offsets;
    else if (options.mode != PrintOptions::Mode::Pdf)
        setup.offsets.Load(printer.printerName().toStdU16String());
    setup.backsReversed = settings.backsReversed != 0;
    if (isatty(STDIN_FILENO))
        setup.turnStack = [edge, &stop] { return TurnStackOnTerminal(edge, stop); };
    return setup;
}

// The pages of `list` that --pages names; none, said why, when one lies beyond the list.
std::optional<CPageRange> PagesOf(const PrintOptions& options, const CWordList& list)
{
    CPageRange range;
    const int32_t pageCount = list.PageCount();
    if (ReadPageRange(QString::fromStdString(options.pages).toStdU16String(), pageCount, range) ==
        PageRangeResult::Ok)
        return range;
    Fail(kBadPages + QByteArray::fromStdString(options.pages) +
         (pageCount == 1 ? QByteArray(" (the list has one page, 1)")
                         : " (the list has pages 1 to " + QByteArray::number(pageCount) + ')'));
    return std::nullopt;
}

int RunPrint(const PrintOptions& options, const AppSettings& settings, CStopSignals& stop)
{
    CWordList list;
    if (!options.calibrationSheet &&
        !LoadList(list, options, settings, options.shuffle.value_or(settings.shuffle)))
        return kExitFailure;
    // A range the list does not have is a usage error, told before any work.
    const std::optional<CPageRange> pages =
        options.calibrationSheet ? CPageRange() : PagesOf(options, list);
    if (!pages)
        return kExitUsage;
    const PageStyle style = StyleFor(options, settings);
    if (!options.calibrationSheet && ShowsStrokes(style))
        LookUpStrokes(list);
    TellFontInstead(options);
    // A print server watched: each sheet handed on counts as an answer, so only one silent for
    // the whole limit ends the job. A PDF file needs no server.
    std::optional<CServerWatchdog> watchdog;
    if (options.mode != PrintOptions::Mode::Pdf)
        watchdog.emplace(std::chrono::seconds(options.timeoutSeconds));
    const auto answered = [&] {
        if (watchdog)
            watchdog->Progress();
    };
    const CardLayout& layout = options.calibrationSheet ? DefaultLayout() : style.layout;
    const std::unique_ptr<QPrinter> printer = ChoosePrinter(options, layout);
    if (!printer)
        return kExitFailure;
    // An output that cannot be written is told, with why, before any work.
    const bool pdf = options.mode == PrintOptions::Mode::Pdf;
    std::optional<CFileDescriptor> heldPdf;
    if (std::error_code cause; pdf && !CheckPdfTarget(options.output, heldPdf, cause)) {
        FailOn(kCannotWrite, Quoted(options.output), SystemWords(cause));
        return kExitFailure;
    }
    SheetSetup setup = SetupFor(options, settings, *printer, style.flipEdge, stop);
    // The user turning the stack over is no silence of the server's.
    if (watchdog && setup.turnStack) {
        setup.turnStack = [&watchdog, ask = std::move(setup.turnStack)] {
            watchdog->Hold(true);
            const bool turned = ask();
            watchdog->Hold(false);
            return turned;
        };
    }
    // Without a terminal nobody can turn the stack over: such a job would end after its fronts.
    const bool twoSided = options.calibrationSheet || style.content == PrintContent::TwoSided;
    if (twoSided && !pdf && !setup.turnStack && !HasDuplexUnit(*printer, style.flipEdge)) {
        Fail(kPrinter + printer->printerName().toUtf8() + kNoDuplexUnit);
        return kExitFailure;
    }
    answered();
    CTerminalProgress progress;
    int64_t reported = -1;
    const auto report = [&](int64_t done, int64_t total) {
        // The same count again is the job asking while a print server keeps its answer back:
        // no answer, and nothing new to show.
        if (done != reported) {
            // The job begins to make what a signal must undo with its first word: until then
            // it may wait on a silent server that a signal cuts short at once.
            if (reported < 0)
                stop.BeginJob();
            reported = done;
            answered();
            progress.Report(done, total);
        }
        return stop.Heard() == 0;
    };
    const PdfDrawing drawing = options.pdfRaster ? PdfDrawing::Raster : PdfDrawing::Vector;
    UseLayoutPaper(*printer, layout); // never scaled onto another paper
    const PrinterMetrics metrics = ReadMetrics(printer.get());
    std::error_code pdfError; // the reason a PDF file could not be made or put in place
    // Into a PDF file the job asks no server, and begins at once, before its staging file.
    if (pdf)
        stop.BeginJob();
    const PrintResult result = options.calibrationSheet
                                   ? PrintCalibrationSheet(printer.get(), metrics, style.flipEdge,
                                                           report, drawing, setup, &pdfError)
                                   : PrintAll(printer.get(), metrics, list, style, options.copies,
                                              *pages, report, drawing, setup, &pdfError);
    progress.End();
    // Given up at the user's word: nothing to tell but the signal, as the shell tells it.
    if (const int signal = stop.Heard(); signal != 0 && result != PrintResult::Sent)
        return SignalExit(signal);
    switch (result) {
    case PrintResult::Sent:
        return 0;
    case PrintResult::NoPrinter:
        Fail(kPrinter + printer->printerName().toUtf8() + kPrinterGone);
        break;
    case PrintResult::Refused:
        if (pdf)
            FailOn(kCannotWrite, Quoted(options.output),
                   pdfError ? SystemWords(pdfError) : QByteArray(kPdfNotMade));
        else
            Fail(kPrinter + printer->printerName().toUtf8() + kPrinterRefused);
        break;
    case PrintResult::Stopped:
        Fail(kPrinter + printer->printerName().toUtf8() + kPrinterStopped);
        break;
    case PrintResult::PageNotPrepared:
        Fail(Utf8(PrintResultMessage(result)));
        break;
    case PrintResult::NothingToPrint:
        Fail(kNothingToPrint);
        break;
    case PrintResult::Cancelled: // the backs given up at the terminal
        Fail(kBacksGivenUp);
        break;
    case PrintResult::OutOfMemory:
        Fail(kOutOfMemory);
        break;
    }
    return kExitFailure;
}

// A list is made from standard input for the FILE "-".
bool IsStandardInput(const std::string& file)
{
    return file == "-";
}

// The bytes of the text a list is made from: --text's, or its file's.
std::optional<std::string> ReadText(const PrintOptions& options, std::error_code& cause)
{
    if (options.text)
        return options.text;
    if (IsStandardInput(options.file))
        return ReadToEnd(STDIN_FILENO, kMaxTextBytes, cause);
    return ReadWholeFile(options.file.c_str(), kMaxTextBytes, cause);
}

int RunMakeList(const PrintOptions& options)
{
    std::error_code cause;
    const std::optional<std::string> text = ReadText(options, cause);
    if (!text) {
        FailOn(kCannotRead,
               IsStandardInput(options.file) ? QByteArray(kStandardInput) : Quoted(options.file),
               ReadFailure(cause));
        return kExitFailure;
    }
    const std::vector<char32_t> hanja = HanjaOfText(*text);
    if (hanja.empty()) {
        Fail(kNoHanja);
        return kExitFailure;
    }
    CUnihanTable unihan;
    if (!LoadUnihan(unihan))
        return kExitFailure;
    CHanjaReadings readings;
    if (!readings.Load(kHanjaTablePath, cause)) {
        FailOn(kCannotRead, Quoted(kHanjaTablePath), ReadFailure(cause) + kTablePackage);
        return kExitFailure;
    }
    const MadeList made = MakeWordList(hanja, unihan, readings);

    CFileDescriptor file(OpenOutput(options.output, options.force, cause));
    if (cause == std::errc::file_exists) {
        Fail(QByteArray::fromStdString(options.output) + kExistsUseForce);
        return kExitFailure;
    }
    if (file.Get() < 0 || !WriteAll(file.Get(), made.bytes, cause) || !file.Close(cause)) {
        FailOn(kCannotWrite, Quoted(options.output), SystemWords(cause));
        return kExitFailure;
    }
    if (made.withoutReading > 0) {
        Fail(QByteArray::number(qulonglong(made.withoutReading)) +
             (made.withoutReading == 1 ? kNoReadingOne : kNoReadingMany));
    }
    return 0;
}

} // namespace

} // namespace saegimteul

using namespace saegimteul;

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<PrintOptions> options =
        ParsePrintOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "saegimteul-print: %s\n%s", error.c_str(), kPrintUsage);
        return kExitUsage;
    }

    try {
        if (options->mode == PrintOptions::Mode::Help)
            return EmitRest(QByteArray::fromStdString(PrintHelp())) ? 0 : kExitFailure;
        if (options->mode == PrintOptions::Mode::Layouts)
            return EmitRest(LayoutLines()) ? 0 : kExitFailure;
        if (options->mode == PrintOptions::Mode::Version)
            return EmitRest("saegimteul-print " SAEGIMTEUL_VERSION "\n") ? 0 : kExitFailure;
        if (options->mode == PrintOptions::Mode::MakeList)
            return RunMakeList(*options);

        AppSettings settings;
        settings.Load();
        if (options->mode == PrintOptions::Mode::List)
            return RunList(*options, settings);

        // Before any thread starts, so that none of them is ended by these signals.
        std::optional<CStopSignals> stop;
        if (options->mode == PrintOptions::Mode::Pdf ||
            options->mode == PrintOptions::Mode::Printer)
            stop.emplace();
        const auto app = StartGui(argc, argv);
        switch (options->mode) {
        case PrintOptions::Mode::Check:
            return RunCheck(*options, settings);
        case PrintOptions::Mode::Png:
            return RunPng(*options, settings);
        default:
            return RunPrint(*options, settings, *stop);
        }
    } catch (const std::bad_alloc&) {
        Fail(kOutOfMemory);
        return kExitFailure;
    }
}
