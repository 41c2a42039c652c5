// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/DeviceSettings.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace saegimteul {

namespace {

// Above this the pages grow without getting any better to read: a 600-dpi A4 page is already
// 139 MB of canvas.
constexpr int kMaxDpi = 600;

// The printer's own resolution, as near as the print system tells it: the finest it offers up
// to kMaxDpi, else kMaxDpi. Qt's high resolution asks CUPS for 1200 dpi whatever the printer
// prints at, which makes every page four times the pixels and the job minutes long.
int DeviceResolution(const QPrinterInfo& info)
{
    int best = 0;
    for (const int dpi : info.supportedResolutions()) {
        if (dpi <= kMaxDpi) {
            best = std::max(best, dpi);
        }
    }
    return best > 0 ? best : kMaxDpi;
}

// The pages are black on white with grey edges to the letters, so grey images lose nothing of
// them, and Qt's PDF engine then converts and compresses a third of the bytes of colour.
void PrintInGrey(QPrinter& printer)
{
    printer.setColorMode(QPrinter::GrayScale);
}

} // namespace

QPageSize LayoutPaper(const CardLayout& layout)
{
    if (layout.paper.name == kA4.name)
        return QPageSize(QPageSize::A4);
    if (layout.paper.name == kLetter.name)
        return QPageSize(QPageSize::Letter);
    // A template's paper by its size: Qt's own where it is one of them (A5, Legal, …) to half a
    // millimetre, so that printers know it by its name; else that size exactly, as Qt's nearest
    // would stretch the cards onto it.
    const QSizeF size(layout.paper.shortMm, layout.paper.longMm);
    const QPageSize named(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const QSizeF namedSize = named.size(QPageSize::Millimeter);
    if (std::abs(namedSize.width() - size.width()) <= 0.5 &&
        std::abs(namedSize.height() - size.height()) <= 0.5)
        return named;
    return QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

std::unique_ptr<QPrinter> MakePrinter(const QString& printerName)
{
    if (printerName.isEmpty()) {
        return nullptr;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setResolution(DeviceResolution(info));
    // Qt keeps the paper it starts with (A4) whenever the printer has it too; the printer's own
    // paper is the one it is set up with.
    printer->setPageSize(info.defaultPageSize());
    // Qt starts every page with margins of its own; the printer's margins are the part of the
    // sheet it cannot print, which is what the page layout must be cut by and no more.
    const QPageLayout layout = printer->pageLayout();
    printer->setPageMargins(layout.minimumMargins(), layout.units());
    PrintInGrey(*printer);
    return printer;
}

std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path, int32_t dpi, const CardLayout& layout)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(dpi);
    UseLayoutPaper(*printer, layout);
    PrintInGrey(*printer);
    return printer;
}

void UseLayoutPaper(QPrinter& printer, const CardLayout& layout)
{
    const QPageSize paper = LayoutPaper(layout);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        printer.setPageLayout(QPageLayout(paper,
                                          layout.orientation == Orientation::Landscape
                                              ? QPageLayout::Landscape
                                              : QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0)));
        return;
    }
    if (printer.pageLayout().pageSize().isEquivalentTo(paper))
        return;
    printer.setPageSize(paper);
    const QPageLayout held = printer.pageLayout();
    printer.setPageMargins(held.minimumMargins(), held.units());
}

} // namespace saegimteul
