// Print jobs without a printer: nothing sent without one, the scale of a sheet, and whole jobs
// into PDF files, read back with poppler.

#include "PrintJob.h"

#include "DeviceSettings.h"
#include "Fonts.h"
#include "PageCanvas.h"
#include "PageRenderer.h"
#include "PrintTestSupport.h"
#include "PrinterMetrics.h"
#include "WordList.h"

#include <QFile>
#include <QImageReader>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PrintResult)
Q_DECLARE_METATYPE(PdfDrawing)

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

    // The raster PDF file on an upright sheet: 2 pages × 3 copies at 600 dpi.
    void pdfHoldsEveryCopyLosslessAndTurned()
    {
        const QString pdf = Output("copies.pdf");
        const auto printer = UprightPdf(pdf, 600);
        const PrinterMetrics metrics = ReadMetrics(printer.get());
        CWordList list;
        Load(list, m_twoPages);
        QCOMPARE(list.PageCount(), 2);
        QCOMPARE(PrintAll(printer.get(), metrics, list, kStyle, 3, {}, PdfDrawing::Raster),
                 PrintResult::Sent);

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
        QVERIFY(RenderPrintPage(list, kStyle, SheetScale(metrics), canvas, 0) && canvas.Rotate90());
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

    // Grey settings never make JPEG; device settings turned to colour must not either.
    void colourSettingsStayLossless()
    {
        const QString pdf = Output("colour.pdf");
        const auto printer = MakePdfPrinter(pdf, 150);
        printer->setColorMode(QPrinter::Color);
        CWordList list;
        Load(list, m_twoPages);
        QCOMPARE(PrintAll(printer.get(), ReadMetrics(printer.get()), list, kStyle, 1, {},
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
        QCOMPARE(PrintAll(printer.get(), metrics, list, kStyle, 1, {}, drawing), PrintResult::Sent);

        const QImage sheet = RasterisePage(pdf, 1, 360);
        QVERIFY(!sheet.isNull());
        const QString fault = CheckFirstBox(
            sheet, SheetLayout(2975, 4210, SheetLayout::Turn::Clockwise), Line::Sharp);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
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

        QCOMPARE(PrintAll(printer.get(), metrics, list, kStyle, copies, {}, drawing), result);
        QVERIFY(!QFile::exists(pdf));
    }

    // The progress hears of the printer found, of each sheet and of the document gone out; an
    // answer false gives the job up there and hears nothing after it. A job given up before its
    // first sheet leaves a file of that name as it was; any later one removes the file it wrote.
    void aJobGivenUpLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<int>("stopAt"); // the call that answers false; −1 for none
        QTest::addColumn<PrintResult>("result");
        QTest::newRow("going through") << -1 << PrintResult::Sent;
        QTest::newRow("before the first sheet") << 0 << PrintResult::Cancelled;
        QTest::newRow("after the first sheet") << 1 << PrintResult::Cancelled;
        QTest::newRow("after the last sheet") << 4 << PrintResult::Cancelled;
        QTest::newRow("after the document went out") << 5 << PrintResult::Cancelled;
    }

    void aJobGivenUpLeavesTheFileAsItWas()
    {
        QFETCH(int, stopAt);
        QFETCH(PrintResult, result);

        const QString pdf = Output("given-up.pdf");
        QFile before(pdf);
        QVERIFY(before.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                before.write("before") == 6);
        before.close();
        const auto printer = MakePdfPrinter(pdf, 150);
        CWordList list;
        Load(list, m_twoPages);

        QList<std::pair<int64_t, int64_t>> heard;
        QCOMPARE(PrintAll(printer.get(), ReadMetrics(printer.get()), list, kStyle, 2,
                          [&](int64_t done, int64_t all) {
                              heard.append({done, all});
                              return heard.size() - 1 != stopAt;
                          }),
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
    }
};

QTEST_MAIN(PrintJobTest)
#include "PrintJobTest.moc"
