// saegimteul-print: the dialog's work without a window. Lists the cards of a word list in
// print order, renders a page to PNG, or prints the whole job to a CUPS printer or a PDF file.
// It reads the saved settings as defaults and never writes them.

#include "AppSettings.h"
#include "DeviceSettings.h"
#include "Fonts.h"
#include "Messages.h"
#include "PageCanvas.h"
#include "PageLayout.h"
#include "PageRenderer.h"
#include "PrintJob.h"
#include "PrintOptions.h"
#include "PrinterList.h"
#include "PrinterMetrics.h"
#include "WordList.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QPrinter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The tool's own texts; a failed load and a page that cannot be prepared are told in the
// dialog's words.
constexpr char kPageTooLarge[] = "not enough memory for a page at this resolution";
constexpr char kOutOfMemory[] = "not enough memory to finish";
constexpr char kCannotWrite[] = "cannot write ";
constexpr char kNoPrinterSetUp[] =
    "no printer is set up; name one with --printer or write a PDF with --pdf";
constexpr char kUnknownPrinter[] = "unknown printer ";
constexpr char kPrinter[] = "printer ";
constexpr char kPrinterGone[] = " is no longer available";
constexpr char kPrinterRefused[] = " refused the job";
constexpr char kNothingToPrint[] = "nothing to print";
// Dots per inch of a PDF file when none are asked for.
constexpr int32_t kPdfDpi = 600;

QByteArray Utf8(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toUtf8();
}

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
        if (out.size() > (1 << 20)) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        }
    }
    out += "pages\t" + QByteArray::number(list.PageCount()) + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : kExitFailure;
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
    return style;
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
    const std::unique_ptr<QPrinter> printer = ChoosePrinter(options);
    if (!printer)
        return kExitFailure;
    const PrintResult result = PrintAll(printer.get(), ReadMetrics(printer.get()), list,
                                        StyleFor(options, settings), options.copies);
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
    case PrintResult::PageNotPrepared:
        Fail(Utf8(PrintResultMessage(result)));
        break;
    case PrintResult::NothingToPrint:
        Fail(kNothingToPrint);
        break;
    }
    return kExitFailure;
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

    AppSettings settings;
    settings.Load();

    if (options->mode == PrintOptions::Mode::List)
        return RunList(*options, settings);

    const auto app = StartGui(argc, argv);
    try {
        return options->mode == PrintOptions::Mode::Png ? RunPng(*options, settings)
                                                        : RunPrint(*options, settings);
    } catch (const std::bad_alloc&) {
        Fail(kOutOfMemory);
        return kExitFailure;
    }
}
