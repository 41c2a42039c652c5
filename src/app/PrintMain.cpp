// saegimteul-print: the dialog's work without a window. Lists the cards of a word list in
// print order, tells what in a list will not print as written, makes a list from the Hanja of a
// text, renders a page to PNG, or prints the whole job to a CUPS printer or a PDF file. It reads
// the saved settings as defaults and never writes them.

#include "AppSettings.h"
#include "DeviceSettings.h"
#include "Fonts.h"
#include "LineCheck.h"
#include "ListMaker.h"
#include "Messages.h"
#include "NumberedLines.h"
#include "PageCanvas.h"
#include "PageLayout.h"
#include "PageRenderer.h"
#include "PosixFile.h"
#include "PrintJob.h"
#include "PrintOptions.h"
#include "PrinterList.h"
#include "PrinterMetrics.h"
#include "ServerWatchdog.h"
#include "Utf8Bytes.h"
#include "WordList.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QPrinter>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The tool's own texts; a failed load and a page that cannot be prepared are told in the
// dialog's words.
constexpr char kPageTooLarge[] = "not enough memory for a page at this resolution";
constexpr char kOutOfMemory[] = "not enough memory to finish";
constexpr char kCannotWrite[] = "cannot write ";
constexpr char kCannotRead[] = "cannot read ";
constexpr char kStandardInput[] = "standard input";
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

// Loads the list as the dialog would; on failure says why on standard error.
bool LoadList(CWordList& list, const PrintOptions& options, uint32_t shuffle)
{
    const LoadResult result = list.LoadWordList(std::filesystem::path(options.file), shuffle);
    if (result == LoadResult::Ok)
        return true;
    Fail(Utf8(LoadResultMessage(result)));
    return false;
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

// Hands over the rest; false when standard output failed.
bool EmitRest(const QByteArray& out)
{
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

int RunList(const PrintOptions& options, const AppSettings& settings)
{
    CWordList list;
    if (!LoadList(list, options, options.shuffle.value_or(settings.shuffle)))
        return kExitFailure;
    QByteArray out;
    const auto count = int32_t(list.Words().size());
    for (int32_t q = 0; q < count; ++q) {
        const WordEntry* card = list.CardAt(q);
        out += QByteArray::number(q) + '\t' + Utf8(card->hanja) + '\t' + Utf8(card->hangul) + '\n';
        EmitPiece(out);
    }
    out += "pages\t" + QByteArray::number(list.PageCount()) + '\n';
    return EmitRest(out) ? 0 : kExitFailure;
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

PageStyle StyleFor(const PrintOptions& options, const AppSettings& settings)
{
    PageStyle style = StyleFromSettings(settings);
    style.content = options.content.value_or(style.content);
    style.fontName = options.font.value_or(style.fontName);
    style.thickLines = style.thickLines || options.thickLines;
    style.fitReadings = style.fitReadings || options.fitReadings;
    return style;
}

int RunCheck(const PrintOptions& options, const AppSettings& settings)
{
    CWordList list;
    if (!LoadList(list, options, 0))
        return kExitFailure;
    CLineCheck check(HanjaFace(StyleFor(options, settings)));
    QByteArray out;
    for (const NumberedLine& line : NumberLines(list)) {
        check.Check(line, out);
        EmitPiece(out);
    }
    out += "cards\t" + QByteArray::number(qsizetype(list.Words().size())) + '\n';
    out += "pages\t" + QByteArray::number(list.PageCount()) + '\n';
    return EmitRest(out) ? 0 : kExitFailure;
}

int RunPng(const PrintOptions& options, const AppSettings& settings)
{
    CWordList list;
    if (!LoadList(list, options, options.shuffle.value_or(settings.shuffle)))
        return kExitFailure;
    // The preview's scale unless a resolution is asked for.
    const double s = options.dpi ? *options.dpi / 25.4 : kPreviewScale;
    CPageCanvas canvas;
    if (!RenderPrintPage(list, StyleFor(options, settings), s, canvas, options.page - 1)) {
        Fail(kPageTooLarge);
        return kExitFailure;
    }
    if (!WritePng(canvas, QString::fromStdString(options.output))) {
        Fail(kCannotWrite + QByteArray::fromStdString(options.output));
        return kExitFailure;
    }
    return 0;
}

// The device settings the job goes to: the PDF file, the named printer or the default one.
std::unique_ptr<QPrinter> ChoosePrinter(const PrintOptions& options)
{
    if (options.mode == PrintOptions::Mode::Pdf) {
        const int32_t dpi = options.dpi ? int32_t(std::lround(*options.dpi)) : kPdfDpi;
        return MakePdfPrinter(QString::fromStdString(options.output), std::max(dpi, 1));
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

int RunPrint(const PrintOptions& options, const AppSettings& settings)
{
    CWordList list;
    if (!LoadList(list, options, options.shuffle.value_or(settings.shuffle)))
        return kExitFailure;
    // A print server watched: each sheet handed on counts as an answer, so only one silent for
    // the whole limit ends the job. A PDF file needs no server.
    std::optional<CServerWatchdog> watchdog;
    if (options.mode != PrintOptions::Mode::Pdf)
        watchdog.emplace(std::chrono::seconds(options.timeoutSeconds));
    const auto answered = [&] {
        if (watchdog)
            watchdog->Progress();
    };
    const std::unique_ptr<QPrinter> printer = ChoosePrinter(options);
    if (!printer)
        return kExitFailure;
    answered();
    const PrintResult result = PrintAll(
        printer.get(), ReadMetrics(printer.get()), list, StyleFor(options, settings),
        options.copies,
        [&](int64_t, int64_t) {
            answered();
            return true;
        },
        options.pdfRaster ? PdfDrawing::Raster : PdfDrawing::Vector);
    switch (result) {
    case PrintResult::Sent:
        return 0;
    case PrintResult::NoPrinter:
        Fail(kPrinter + printer->printerName().toUtf8() + kPrinterGone);
        break;
    case PrintResult::Refused:
        Fail(options.mode == PrintOptions::Mode::Pdf
                 ? kCannotWrite + QByteArray::fromStdString(options.output)
                 : kPrinter + printer->printerName().toUtf8() + kPrinterRefused);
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
    case PrintResult::Cancelled: // the tool never gives a job up
        break;
    }
    return kExitFailure;
}

// A list is made from standard input for the TEXT "-" or none.
bool IsStandardInput(const std::string& text)
{
    return text.empty() || text == "-";
}

// The bytes of the text a list is made from.
std::optional<std::string> ReadText(const std::string& text)
{
    if (IsStandardInput(text))
        return ReadToEnd(STDIN_FILENO, kMaxTextBytes);
    return ReadWholeFile(text.c_str(), kMaxTextBytes);
}

int RunMakeList(const PrintOptions& options)
{
    const std::optional<std::string> text = ReadText(options.file);
    if (!text) {
        Fail(kCannotRead + QByteArray::fromStdString(IsStandardInput(options.file) ? kStandardInput
                                                                                   : options.file));
        return kExitFailure;
    }
    const std::vector<char32_t> hanja = HanjaOfText(*text);
    if (hanja.empty()) {
        Fail(kNoHanja);
        return kExitFailure;
    }
    CHanjaReadings readings;
    if (!readings.Load(kHanjaTablePath)) {
        Fail(QByteArray(kCannotRead) + kHanjaTablePath + kTablePackage);
        return kExitFailure;
    }
    const MadeList made = MakeWordList(hanja, readings);

    // Without --force the file is only ever created, never replaced, even by a race.
    const int replace = options.force ? O_TRUNC : O_EXCL;
    CFileDescriptor file(
        open(options.output.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | replace, 0666));
    const QByteArray output = QByteArray::fromStdString(options.output);
    if (file.Get() < 0 && errno == EEXIST) {
        Fail(output + kExistsUseForce);
        return kExitFailure;
    }
    if (file.Get() < 0 || !WriteAll(file.Get(), made.bytes) || !file.Close()) {
        Fail(kCannotWrite + output);
        return kExitFailure;
    }
    if (made.withoutReading > 0) {
        Fail(QByteArray::number(qulonglong(made.withoutReading)) +
             (made.withoutReading == 1 ? kNoReadingOne : kNoReadingMany));
    }
    return 0;
}

} // namespace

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
        if (options->mode == PrintOptions::Mode::MakeList)
            return RunMakeList(*options);

        AppSettings settings;
        settings.Load();
        if (options->mode == PrintOptions::Mode::List)
            return RunList(*options, settings);

        const auto app = StartGui(argc, argv);
        switch (options->mode) {
        case PrintOptions::Mode::Check:
            return RunCheck(*options, settings);
        case PrintOptions::Mode::Png:
            return RunPng(*options, settings);
        default:
            return RunPrint(*options, settings);
        }
    } catch (const std::bad_alloc&) {
        Fail(kOutOfMemory);
        return kExitFailure;
    }
}
