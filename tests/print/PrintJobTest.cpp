// SPDX-License-Identifier: GPL-3.0-or-later
// Print jobs without a printer: nothing sent without one, the scale of a sheet, and whole jobs
// into PDF files, read back with poppler.

#include "print/PrintJob.h"

#include "print/DeviceSettings.h"
#include "print/PrinterMetrics.h"
#include "render/Fonts.h"
#include "render/PageCanvas.h"
#include "render/PageRenderer.h"
#include "settings/PrinterOffsets.h"
#include "support/AllocationFailure.h"
#include "support/Printing.h"
#include "wordlist/PageRange.h"
#include "wordlist/WordList.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cerrno>
#include <cmath>
#include <system_error>
#include <utility>

using namespace saegimteul;

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PrintResult)
Q_DECLARE_METATYPE(PdfDrawing)
Q_DECLARE_METATYPE(FlipEdge)

namespace {

// Both texts of every card, so that every cell that holds a card shows ink.
const PageStyle kStyle{PrintContent::HanjaAndHangul, {}};

} // namespace

class PrintJobTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_twoPages; // 51 cards: page 2 holds the last one alone
    QString m_noData;

    QString Output(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // A PDF printer of an upright A4 sheet, on which the page is turned.
    static std::unique_ptr<QPrinter> UprightPdf(const QString& pdf, int dpi)
    {
        auto printer = MakePdfPrinter(pdf, dpi);
        printer->setPageOrientation(QPageLayout::Portrait);
        return printer;
    }

    static void Load(CWordList& list, const QString& path)
    {
        QCOMPARE(list.LoadWordList(path.toStdU16String(), 0), LoadResult::Ok);
    }

    // The ink of the first front and of its back, the two-page list printed two-sided on an
    // upright A4 sheet with `offsets`; empty when it did not print.
    std::array<QRect, 2> TwoSidedInk(PdfDrawing drawing, const PrinterOffsets& offsets, int dpi)
    {
        const QString pdf = Output("turned-offsets.pdf");
        const auto printer = UprightPdf(pdf, dpi);
        CWordList list;
        if (list.LoadWordList(m_twoPages.toStdU16String(), 0) != LoadResult::Ok)
            return {};
        SheetSetup setup;
        setup.offsets = offsets;
        if (PrintAll(printer.get(), ReadMetrics(printer.get()), list,
                     PageStyle{PrintContent::TwoSided, {}}, 1, {}, {}, drawing,
                     setup) != PrintResult::Sent)
            return {};
        const QImage front = RasterisePage(pdf, 1, dpi);
        const QImage back = RasterisePage(pdf, 2, dpi);
        return {InkBounds(front, front.rect()), InkBounds(back, back.rect())};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        UseAbsentPrintServer();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(u"config"_s)));
        RegisterFontSubstitutions();
        QImageReader::setAllocationLimit(512); // a 600 dpi sheet read back whole
        m_twoPages = m_dir.filePath(u"two-pages.txt"_s);
        m_noData = m_dir.filePath(u"no-data.txt"_s);
        QVERIFY(WriteWordList(m_twoPages, 51));
        QFile noData(m_noData);
        QVERIFY(noData.open(QIODevice::WriteOnly) && noData.write("; no cards here\n") > 0);
    }

    void withoutAPrinterNothingIsSent()
    {
        CWordList list;
        Load(list, m_twoPages);
        QCOMPARE(PrintAll(nullptr, ReadMetrics(nullptr), list, kStyle, 1), PrintResult::NoPrinter);
    }

    // The scale spans the sheet's long side with the page's 297 mm, whichever way it lies.
    void theSheetScaleSpansTheLongSide()
    {
        PrinterMetrics metrics;
        QCOMPARE(SheetScale(metrics), 10.0);
        std::swap(metrics.physicalWidth, metrics.physicalHeight);
        QCOMPARE(SheetScale(metrics), 10.0);
        metrics.physicalWidth = 7017;
        QCOMPARE(SheetScale(metrics), 7017 / 297.0);
    }

    // A range prints the chosen pages alone, in the list's order, every copy of them; two-sided,
    // each with its back, as the whole list prints them.
    void aRangePrintsItsPagesAlone_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<int>("copies");
        // The sides of the whole list's one copy, from 1, that the range's job prints in turn.
        QTest::addColumn<QList<int>>("sides");
        QTest::newRow("one page") << u"2"_s << false << 1 << QList<int>{2};
        QTest::newRow("out of order, twice") << u"3, 1"_s << false << 2 << QList<int>{1, 3, 1, 3};
        QTest::newRow("two-sided") << u"3, 1"_s << true << 2 << QList<int>{1, 2, 5, 6, 1, 2, 5, 6};
    }

    void aRangePrintsItsPagesAlone()
    {
        QFETCH(QString, range);
        QFETCH(bool, twoSided);
        QFETCH(int, copies);
        QFETCH(QList<int>, sides);
        // 101 cards, the last alone on page 3.
        const QString listPath = m_dir.filePath(u"three-pages.txt"_s);
        QString cards = u"[data]\n"_s;
        for (int i = 0; i < 101; ++i)
            cards += QChar(0x4E00 + i) + u" 글자\n"_s;
        QFile file(listPath);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(cards.toUtf8()) > 0);
        file.close();
        CWordList list;
        Load(list, listPath);
        QCOMPARE(list.PageCount(), 3);
        const PageStyle style{twoSided ? PrintContent::TwoSided : PrintContent::HanjaAndHangul, {}};
        CPageRange pages;
        QCOMPARE(ReadPageRange(range.toStdU16String(), list.PageCount(), pages),
                 PageRangeResult::Ok);
        const auto print = [&](const char* name, int32_t times, const CPageRange& chosen) {
            const QString pdf = Output(name);
            const auto printer = MakePdfPrinter(pdf, 150);
            return PrintAll(printer.get(), ReadMetrics(printer.get()), list, style, times,
                            chosen) == PrintResult::Sent
                       ? pdf
                       : QString();
        };
        const QString whole = print("range-whole.pdf", 1, {});
        const QString chosen = print("range-chosen.pdf", copies, pages);
        QVERIFY(!whole.isEmpty() && !chosen.isEmpty());
        QCOMPARE(PdfPageCount(chosen).value_or(-1), sides.size());
        for (int i = 0; i < sides.size(); ++i) {
            const QImage printed = RasterisePage(chosen, i + 1, 30);
            QVERIFY(!printed.isNull());
            QVERIFY2(printed == RasterisePage(whole, sides[i], 30),
                     qPrintable(u"side %1 is not side %2 of the list"_s.arg(i + 1).arg(sides[i])));
        }
    }

    // A range read against a longer list prints nothing of a shorter one.
    void aRangeBeyondTheListPrintsNothing()
    {
        const QString pdf = Output("range-beyond.pdf");
        const auto printer = MakePdfPrinter(pdf, 150);
        CWordList list;
        Load(list, m_twoPages);
        CPageRange pages;
        QCOMPARE(ReadPageRange(u"3", 3, pages), PageRangeResult::Ok);
        QCOMPARE(PrintAll(printer.get(), ReadMetrics(printer.get()), list, kStyle, 1, pages),
                 PrintResult::NothingToPrint);
        QVERIFY(!QFile::exists(pdf));
    }

    // The raster PDF file on an upright sheet: 2 pages × 3 copies at 600 dpi.
    void pdfHoldsEveryCopyLosslessAndTurned()
    {
        const QString pdf = Output("copies.pdf");
        const auto printer = UprightPdf(pdf, 600);
        const PrinterMetrics metrics = ReadMetrics(printer.get());
        CWordList list;
        Load(list, m_twoPages);
        QCOMPARE(list.PageCount(), 2);
        QCOMPARE(PrintAll(printer.get(), metrics, list, kStyle, 3, {}, {}, PdfDrawing::Raster),
                 PrintResult::Sent);
        QCOMPARE(printer->docName(), u"새김틀"_s);

        QCOMPARE(PdfPageCount(pdf).value_or(-1), 6);
        QVERIFY(!PdfHasJpeg(pdf));
        // Each sheet is the inked part of the turned canvas (4961 × 7017), within the sheet's 4958
        // pixels across, in black and white, with the grey of the text laid over it.
        const QList<PdfImage> images = PdfImages(pdf);
        const QList<PdfImage> sheets = FirstImageOfEachPage(images);
        QCOMPARE(sheets.size(), 6);
        for (const PdfImage& image : sheets) {
            QVERIFY2(QRect(0, 0, 4958, 7017).contains(QRect(QPoint(), image.size)),
                     qPrintable(u"%1 × %2"_s.arg(image.size.width()).arg(image.size.height())));
            QCOMPARE(image.bitsPerComponent, 1);
        }
        QVERIFY(PageObjects(images, 1).size() > 1);
        // The later copies draw the first copy's images again instead of new ones.
        QVERIFY(PageObjects(images, 1) != PageObjects(images, 2));
        for (int page = 3; page <= 6; ++page) {
            QCOMPARE(PageObjects(images, page), PageObjects(images, page - 2));
        }

        const SheetLayout layout(4958, 7017, SheetLayout::Turn::Clockwise);
        const QRect secondCard = SecondCardInside(layout);
        for (int page = 1; page <= 6; ++page) {
            const QImage cell = RasterisePage(pdf, page, 600, secondCard);
            QVERIFY(!cell.isNull());
            QCOMPARE(InkShare(cell, cell.rect()) > 0.01, page % 2 == 1);
        }

        const QImage sheet = RasterisePage(pdf, 1, 600);
        QVERIFY(!sheet.isNull());
        const QString fault = CheckFirstBox(sheet, layout, Line::Sharp);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QString header = CheckHeader(sheet, layout);
        QVERIFY2(header.isEmpty(), qPrintable(header));

        // The sheet is the drawn page, pixel for pixel: every grey of the text too.
        CPageCanvas canvas;
        QVERIFY(RenderPrintPage(list, kStyle, SheetScale(metrics), canvas, 0) &&
                canvas.Rotate90() == CanvasError::None);
        // poppler rounds the sheet up to whole pixels; the printable area is the sheet's.
        QVERIFY(sheet.width() >= metrics.printableWidth &&
                sheet.height() >= metrics.printableHeight);
        const QImage page = canvas.Image();
        qsizetype different = 0;
        QPoint first;
        for (int y = 0; y < metrics.printableHeight; ++y) {
            const auto* drawn = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            const uchar* printed = sheet.constScanLine(y);
            for (int x = 0; x < metrics.printableWidth; ++x) {
                if (printed[x] != qGray(drawn[x]) && different++ == 0) {
                    first = QPoint(x, y);
                }
            }
        }
        QVERIFY2(different == 0,
                 qPrintable(
                     u"%1 pixels differ, the first at (%2, %3)"_s.arg(different).arg(first.x()).arg(
                         first.y())));
    }

    // Each copy of a one-page list follows the one before it at once, and still draws the first
    // copy's images again.
    void copiesOfOnePageShareItsImages()
    {
        const QString path = Output("one-page.txt");
        QVERIFY(WriteWordList(path, 10));
        CWordList list;
        Load(list, path);
        const QString pdf = Output("one-page.pdf");
        const auto printer = MakePdfPrinter(pdf, 150);
        QCOMPARE(PrintAll(printer.get(), ReadMetrics(printer.get()), list, kStyle, 3, {}, {},
                          PdfDrawing::Raster),
                 PrintResult::Sent);
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 3);
        const QList<PdfImage> images = PdfImages(pdf);
        QVERIFY(!PageObjects(images, 1).isEmpty());
        QCOMPARE(PageObjects(images, 2), PageObjects(images, 1));
        QCOMPARE(PageObjects(images, 3), PageObjects(images, 1));
    }

    // Grey settings never make JPEG; device settings turned to colour must not either.
    void colourSettingsStayLossless()
    {
        const QString pdf = Output("colour.pdf");
        const auto printer = MakePdfPrinter(pdf, 150);
        printer->setColorMode(QPrinter::Color);
        CWordList list;
        Load(list, m_twoPages);
        QCOMPARE(PrintAll(printer.get(), ReadMetrics(printer.get()), list, kStyle, 1, {}, {},
                          PdfDrawing::Raster),
                 PrintResult::Sent);
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 2);
        QVERIFY(!PdfHasJpeg(pdf));
    }

    void offsetsKeepThePlaceOnTheSheet_data()
    {
        QTest::addColumn<PdfDrawing>("drawing");
        QTest::newRow("images") << PdfDrawing::Raster;
        QTest::newRow("vectors") << PdfDrawing::Vector;
    }

    // Page pixel (100, 120) goes to the printable area's origin: the boxes keep their place on
    // the sheet whatever the margins, drawn as images or as vectors.
    void offsetsKeepThePlaceOnTheSheet()
    {
        QFETCH(PdfDrawing, drawing);
        const QString pdf = Output("margins.pdf");
        const auto printer = UprightPdf(pdf, 360);
        QVERIFY(printer->setPageMargins(QMarginsF(20, 24, 0, 0), QPageLayout::Point));
        const PrinterMetrics metrics = ReadMetrics(printer.get());
        QCOMPARE(QPoint(metrics.offsetX, metrics.offsetY), QPoint(100, 120));
        CWordList list;
        Load(list, m_twoPages);
        QCOMPARE(PrintAll(printer.get(), metrics, list, kStyle, 1, {}, {}, drawing),
                 PrintResult::Sent);

        const QImage sheet = RasterisePage(pdf, 1, 360);
        QVERIFY(!sheet.isNull());
        const QString fault = CheckFirstBox(
            sheet, SheetLayout(2975, 4210, SheetLayout::Turn::Clockwise), Line::Sharp);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void offsetsTurnWithThePageOnAnUprightSheet_data()
    {
        QTest::addColumn<PdfDrawing>("drawing");
        QTest::addColumn<int>("offset");  // a PrinterOffsets::Offset, set to +1 mm
        QTest::addColumn<int>("sheet");   // the sheet it moves: 1 the front, 2 the back
        QTest::addColumn<QPoint>("move"); // where that sheet's ink goes, in page steps of 1 mm

        // The page's x runs down the upright sheet and its y to the left.
        for (const PdfDrawing drawing : {PdfDrawing::Raster, PdfDrawing::Vector}) {
            const char* const as = drawing == PdfDrawing::Raster ? "images: " : "vectors: ";
            QTest::addRow("%sfront x", as)
                << drawing << int(PrinterOffsets::FrontX) << 1 << QPoint(0, 1);
            QTest::addRow("%sfront y", as)
                << drawing << int(PrinterOffsets::FrontY) << 1 << QPoint(-1, 0);
            QTest::addRow("%sback x", as)
                << drawing << int(PrinterOffsets::BackX) << 2 << QPoint(0, 1);
            QTest::addRow("%sback y", as)
                << drawing << int(PrinterOffsets::BackY) << 2 << QPoint(-1, 0);
        }
    }

    // An offset of +1 mm in the page's own coordinates moves the ink of its side of the sheet by
    // round(1 mm × dpi / 25.4) device pixels, within one, the way the turned page's axis points;
    // the other side stays where it was.
    void offsetsTurnWithThePageOnAnUprightSheet()
    {
        QFETCH(PdfDrawing, drawing);
        QFETCH(int, offset);
        QFETCH(int, sheet);
        QFETCH(QPoint, move);
        constexpr int kDpi = 150;
        const int step = int(std::lround(kDpi / 25.4));
        PrinterOffsets offsets;
        QCOMPARE(offsets.Set(PrinterOffsets::Offset(offset), 1.0),
                 PrinterOffsets::SetResult::Accepted);
        const std::array<QRect, 2> moved = TwoSidedInk(drawing, offsets, kDpi);
        const std::array<QRect, 2> still = TwoSidedInk(drawing, {}, kDpi);
        QVERIFY(!still[0].isEmpty() && !still[1].isEmpty());
        const int side = sheet - 1;
        const QRect expected = still[side].translated(move * step);
        for (const auto& [was, is] :
             {std::pair(expected.topLeft(), moved[side].topLeft()),
              std::pair(expected.bottomRight(), moved[side].bottomRight())}) {
            QVERIFY2(std::abs(is.x() - was.x()) <= 1 && std::abs(is.y() - was.y()) <= 1,
                     qPrintable(u"ink at (%1, %2), expected (%3, %4)"_s.arg(is.x())
                                    .arg(is.y())
                                    .arg(was.x())
                                    .arg(was.y())));
        }
        QCOMPARE(moved[1 - side], still[1 - side]);
    }

    void calibrationBackLiesBehindItsFront_data()
    {
        QTest::addColumn<PdfDrawing>("drawing");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<FlipEdge>("edge");
        for (const PdfDrawing drawing : {PdfDrawing::Raster, PdfDrawing::Vector}) {
            const char* const as = drawing == PdfDrawing::Raster ? "images" : "vectors";
            for (const bool upright : {false, true}) {
                const char* const sheet = upright ? "upright" : "landscape";
                QTest::addRow("%s, %s, long edge", as, sheet)
                    << drawing << upright << FlipEdge::Long;
                QTest::addRow("%s, %s, short edge", as, sheet)
                    << drawing << upright << FlipEdge::Short;
            }
        }
    }

    // Turned over the page's long edge the page's y mirrors, over its short edge its x; on an
    // upright sheet the page is turned, and the sheet's columns or rows mirror instead. Either way
    // the calibration's crosshair line across the mirrored axis lies on the back within a device
    // pixel behind where it lies on the front, about the sheet's own 297 × 210 mm.
    void calibrationBackLiesBehindItsFront()
    {
        QFETCH(PdfDrawing, drawing);
        QFETCH(bool, upright);
        QFETCH(FlipEdge, edge);
        constexpr int kDpi = 300;
        const QString pdf = Output("calibration.pdf");
        const auto printer = upright ? UprightPdf(pdf, kDpi) : MakePdfPrinter(pdf, kDpi);
        const PrinterMetrics metrics = ReadMetrics(printer.get());
        QCOMPARE(PrintCalibrationSheet(printer.get(), metrics, edge, {}, drawing),
                 PrintResult::Sent);
        const SheetLayout layout(metrics.physicalWidth, metrics.physicalHeight,
                                 upright ? SheetLayout::Turn::Clockwise : SheetLayout::Turn::None);
        const bool longEdge = edge == FlipEdge::Long;
        // One pixel across the page's level line at 250 mm of its x, or across its upright line
        // at 180 mm of its y, clear of the rulers.
        const QRect strip = longEdge ? layout.MmOnSheet(250, 0, 250, kPageHeightMm - 1)
                                     : layout.MmOnSheet(0, 180, kPageWidthMm - 1, 180);
        const bool columns = longEdge == upright;
        const auto line = [&](int page) {
            const QRect ink = InkBounds(RasterisePage(pdf, page, kDpi), strip);
            return columns ? std::pair(ink.left(), ink.right() + 1)
                           : std::pair(ink.top(), ink.bottom() + 1);
        };
        const auto [frontFrom, frontTo] = line(1);
        const auto [backFrom, backTo] = line(2);
        QVERIFY(frontTo > frontFrom && backTo - backFrom == frontTo - frontFrom);
        const double sheet = (longEdge ? kPageHeightMm : kPageWidthMm) * (kDpi / 25.4);
        const double behind = sheet - (frontFrom + frontTo) / 2.0;
        QVERIFY2(std::abs((backFrom + backTo) / 2.0 - behind) <= 1.0,
                 qPrintable(u"the back's line at %1 to %2, the front's behind %3"_s.arg(backFrom)
                                .arg(backTo)
                                .arg(behind)));
    }

    void failedJobsLeaveNothing_data()
    {
        QTest::addColumn<PdfDrawing>("drawing");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("lastLoadFailed");
        QTest::addColumn<bool>("sheetOfNoSize");
        QTest::addColumn<bool>("folderMissing");
        QTest::addColumn<PrintResult>("result");

        for (const PdfDrawing drawing : {PdfDrawing::Raster, PdfDrawing::Vector}) {
            const char* const as = drawing == PdfDrawing::Raster ? "images: " : "vectors: ";
            QTest::addRow("%safter a failed load the old page count prints nothing", as)
                << drawing << 300 << 1 << true << false << false << PrintResult::NothingToPrint;
            QTest::addRow("%sno copies", as)
                << drawing << 300 << 0 << false << false << false << PrintResult::NothingToPrint;
            QTest::addRow("%sa sheet reported with no size", as)
                << drawing << 300 << 1 << false << true << false << PrintResult::PageNotPrepared;
            QTest::addRow("%sa PDF file that cannot be written", as)
                << drawing << 300 << 1 << false << false << true << PrintResult::Refused;
        }
        // About 28000 × 20000 pixels of 4 bytes: more than a canvas can hold.
        QTest::newRow("images: a page too large for a canvas")
            << PdfDrawing::Raster << 2400 << 1 << false << false << false
            << PrintResult::PageNotPrepared;
    }

    void failedJobsLeaveNothing()
    {
        QFETCH(PdfDrawing, drawing);
        QFETCH(int, dpi);
        QFETCH(int, copies);
        QFETCH(bool, lastLoadFailed);
        QFETCH(bool, sheetOfNoSize);
        QFETCH(bool, folderMissing);
        QFETCH(PrintResult, result);

        const QString pdf =
            folderMissing ? m_dir.filePath(u"missing/failed.pdf"_s) : Output("failed.pdf");
        QFile::remove(pdf);
        const auto printer = MakePdfPrinter(pdf, dpi);
        PrinterMetrics metrics = ReadMetrics(printer.get());
        if (sheetOfNoSize) {
            metrics.physicalWidth = metrics.physicalHeight = 0;
        }
        CWordList list;
        Load(list, m_twoPages);
        if (lastLoadFailed) {
            QCOMPARE(list.LoadWordList(m_noData.toStdU16String(), 0), LoadResult::NoData);
            QCOMPARE(list.PageCount(), 2);
        }

        // A reason left from before is cleared; a missing folder is the system's reason.
        std::error_code cause(EIO, std::system_category());
        QCOMPARE(
            PrintAll(printer.get(), metrics, list, kStyle, copies, {}, {}, drawing, {}, &cause),
            result);
        QCOMPARE(cause.value(), folderMissing ? ENOENT : 0);
        QVERIFY(!cause || cause.category() == std::system_category());
        QVERIFY(!QFile::exists(pdf));
    }

    // The progress hears of the printer found, of each sheet and of the document gone out; an
    // answer false gives the job up there and hears nothing after it. A job given up before its
    // first sheet leaves a file of that name as it was; any later one removes the file it wrote.
    // A finished document takes the place of the file with its permissions; either way, nothing
    // is left beside it.
    void aJobGivenUpLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<PdfDrawing>("drawing");
        QTest::addColumn<int>("stopAt"); // the call that answers false; −1 for none
        QTest::addColumn<PrintResult>("result");
        for (const PdfDrawing drawing : {PdfDrawing::Raster, PdfDrawing::Vector}) {
            const char* const as = drawing == PdfDrawing::Raster ? "images: " : "vectors: ";
            QTest::addRow("%sgoing through", as) << drawing << -1 << PrintResult::Sent;
            QTest::addRow("%sbefore the first sheet", as) << drawing << 0 << PrintResult::Cancelled;
            QTest::addRow("%safter the first sheet", as) << drawing << 1 << PrintResult::Cancelled;
            QTest::addRow("%safter the last sheet", as) << drawing << 4 << PrintResult::Cancelled;
            QTest::addRow("%safter the document went out", as)
                << drawing << 5 << PrintResult::Cancelled;
        }
    }

    void aJobGivenUpLeavesTheFileAsItWas()
    {
        QFETCH(PdfDrawing, drawing);
        QFETCH(int, stopAt);
        QFETCH(PrintResult, result);

        const QString pdf = Output("given-up.pdf");
        QFile before(pdf);
        QVERIFY(before.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                before.write("before") == 6);
        before.close();
        const QFile::Permissions permissions =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(before.setPermissions(permissions));
        const auto printer = MakePdfPrinter(pdf, 150);
        CWordList list;
        Load(list, m_twoPages);

        QList<std::pair<int64_t, int64_t>> heard;
        QCOMPARE(PrintAll(
                     printer.get(), ReadMetrics(printer.get()), list, kStyle, 2, {},
                     [&](int64_t done, int64_t all) {
                         heard.append({done, all});
                         return heard.size() - 1 != stopAt;
                     },
                     drawing),
                 result);
        const QList<std::pair<int64_t, int64_t>> all{{0, 4}, {1, 4}, {2, 4},
                                                     {3, 4}, {4, 4}, {4, 4}};
        QCOMPARE(heard, stopAt < 0 ? all : all.first(stopAt + 1));
        // Only a finished document replaces the file; one given up leaves it as it was.
        if (stopAt < 0) {
            QCOMPARE(PdfPageCount(pdf).value_or(-1), 4);
        } else {
            QVERIFY(before.open(QIODevice::ReadOnly));
            QCOMPARE(before.readAll(), QByteArray("before"));
        }
        // (Qt adds the flags of what this process may do with the file to its permissions.)
        const QFile::Permissions others = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        QCOMPARE(QFile::permissions(pdf) & ~others, permissions);
        QCOMPARE(QDir(m_dir.path()).entryList({u"*given-up*"_s}, QDir::Files | QDir::Hidden),
                 QStringList{u"given-up.pdf"_s});
    }

    // Memory that runs out while the sheets are drawn and written ends the job with a result of
    // its own, not an exception: the file is left as it was and nothing is left beside it.
    void runningOutOfMemoryIsTheJobsResult()
    {
        const QString pdf = Output("no-memory.pdf");
        QFile before(pdf);
        QVERIFY(before.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                before.write("before") == 6);
        before.close();
        const auto printer = MakePdfPrinter(pdf, 600);
        CWordList list;
        Load(list, m_twoPages);

        std::error_code cause;
        PrintResult result = PrintResult::Sent;
        bool failed = false;
        {
            // Below what one Hanja at 600 dpi takes, on the job's own threads.
            const CAllocationFailure failure(128 * 1024, CAllocationFailure::AnyThread);
            result = PrintAll(printer.get(), ReadMetrics(printer.get()), list, kStyle, 1, {}, {},
                              PdfDrawing::Raster, {}, &cause);
            failed = failure.Failed();
        }
        QVERIFY(failed);
        QCOMPARE(result, PrintResult::OutOfMemory);
        QCOMPARE(cause, std::make_error_code(std::errc::not_enough_memory));
        QVERIFY(before.open(QIODevice::ReadOnly));
        QCOMPARE(before.readAll(), QByteArray("before"));
        QCOMPARE(QDir(m_dir.path()).entryList({u"*no-memory*"_s}, QDir::Files | QDir::Hidden),
                 QStringList{u"no-memory.pdf"_s});
    }
};

QTEST_MAIN(PrintJobTest)
#include "PrintJobTest.moc"
