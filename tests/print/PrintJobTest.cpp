// The print layer without a printer: the order of the printer list, what is left when there are
// no printers, the metrics of device settings, and whole print jobs into PDF files, read back
// with poppler.

#include "PrintJob.h"

#include "DeviceSettings.h"
#include "Fonts.h"
#include "PageCanvas.h"
#include "PageRenderer.h"
#include "PrintTestSupport.h"
#include "PrinterList.h"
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

Q_DECLARE_METATYPE(QList<PrinterEntry>)
Q_DECLARE_METATYPE(PrinterMetrics)
Q_DECLARE_METATYPE(PrintResult)

// Field by field, for the failure messages.
char* toString(const PrinterMetrics& m)
{
    return QTest::toString(QStringLiteral("{%1, %2, %3, %4, %5, %6, %7, %8, %9, %10}")
                               .arg(m.widthMm)
                               .arg(m.heightMm)
                               .arg(m.physicalWidth)
                               .arg(m.physicalHeight)
                               .arg(m.printableWidth)
                               .arg(m.printableHeight)
                               .arg(m.offsetX)
                               .arg(m.offsetY)
                               .arg(m.pixelsPerMmX, 0, 'g', 17)
                               .arg(m.pixelsPerMmY, 0, 'g', 17));
}

namespace {

// Both texts of every card, so that every cell that holds a card shows ink.
const PageStyle kStyle{2, {}};

} // namespace

class PrintJobTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_twoPages; // 51 cards: page 2 holds the last one alone
    QString m_noData;

    QString Output(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    static void Load(CWordList& list, const QString& path)
    {
        QCOMPARE(list.LoadWordList(path.toStdU16String(), 0), LoadResult::Ok);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // No printers at all: a CUPS server that is not there.
        qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath(u"no-cupsd.sock"_s)));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(u"config"_s)));
        RegisterFontSubstitutions();
        QImageReader::setAllocationLimit(512); // a 600 dpi sheet read back whole
        m_twoPages = m_dir.filePath(u"two-pages.txt"_s);
        m_noData = m_dir.filePath(u"no-data.txt"_s);
        QVERIFY(WriteWordList(m_twoPages, 51));
        QFile noData(m_noData);
        QVERIFY(noData.open(QIODevice::WriteOnly) && noData.write("; no cards here\n") > 0);
    }

    void orderPrinterList_data()
    {
        QTest::addColumn<QList<PrinterEntry>>("printers");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("defaultIndex");

        const PrinterEntry a{u"A"_s, false}, b{u"B"_s, false}, net{u"Net"_s, true};
        QTest::newRow("local queues before remote ones, each in the given order")
            << QList{net, b, a} << u"A"_s << QStringList{u"B"_s, u"A"_s, u"Net"_s} << 1;
        QTest::newRow("the default printer is a network connection")
            << QList{net, a} << u"Net"_s << QStringList{u"A"_s, u"Net"_s} << 1;
        QTest::newRow("a name in both groups is listed twice, the default on the second")
            << QList{PrinterEntry{u"A"_s, true}, a, b} << u"A"_s
            << QStringList{u"A"_s, u"B"_s, u"A"_s} << 2;
        QTest::newRow("no default printer: the first entry")
            << QList{a, b} << QString() << QStringList{u"A"_s, u"B"_s} << 0;
        QTest::newRow("a default that differs in case is not the default")
            << QList{a, b} << u"b"_s << QStringList{u"A"_s, u"B"_s} << 0;
        QTest::newRow("no printers: nothing to select")
            << QList<PrinterEntry>{} << u"A"_s << QStringList{} << -1;
    }

    void orderPrinterList()
    {
        QFETCH(QList<PrinterEntry>, printers);
        QFETCH(QString, defaultName);
        const PrinterList list = OrderPrinterList(printers, defaultName);
        QTEST(list.names, "names");
        QTEST(int(list.defaultIndex), "defaultIndex");
    }

    void withoutPrintersEverythingHasItsDefault()
    {
        const PrinterList printers = FillPrinterList();
        QVERIFY(printers.names.isEmpty());
        QCOMPARE(printers.defaultIndex, -1);
        QVERIFY(!ObtainDevMode(QString()));
        QVERIFY(!ObtainDevMode(u"saegimteul-no-such-printer"_s));

        const PrinterMetrics metrics = ReadPrinterMetrics(nullptr);
        QCOMPARE(metrics.widthMm, 210);
        QCOMPARE(metrics.heightMm, 297);
        QCOMPARE(metrics.physicalWidth, 2100);
        QCOMPARE(metrics.physicalHeight, 2970);
        QCOMPARE(metrics.printableWidth, 2100);
        QCOMPARE(metrics.printableHeight, 2970);
        QCOMPARE(metrics.offsetX, 0);
        QCOMPARE(metrics.offsetY, 0);
        QCOMPARE(metrics.pixelsPerMmX, 10.0);
        QCOMPARE(metrics.pixelsPerMmY, 10.0);

        CWordList list;
        Load(list, m_twoPages);
        QCOMPARE(PrintAll(nullptr, metrics, list, kStyle, 1), PrintResult::NoPrinter);
    }

    void metricsFollowTheSettings_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QMarginsF>("marginsPt");
        QTest::addColumn<PrinterMetrics>("expected");

        QTest::newRow("A4 portrait at 600 dpi")
            << 600 << false << QMarginsF()
            << PrinterMetrics{210, 297, 4958, 7017, 4958, 7017, 0, 0, 4958 / 210.0, 7017 / 297.0};
        QTest::newRow("A4 landscape at 300 dpi")
            << 300 << true << QMarginsF()
            << PrinterMetrics{297, 210, 3508, 2479, 3508, 2479, 0, 0, 3508 / 297.0, 2479 / 210.0};
        // At 360 dpi a point is 5 pixels: 20 pt and 24 pt are 100 and 120 pixels.
        QTest::newRow("margins of 100 and 120 pixels")
            << 360 << false << QMarginsF(20, 24, 0, 0)
            << PrinterMetrics{203,  289, 2975, 4210,         2875,
                              4090, 100, 120,  2975 / 203.0, 4210 / 289.0};
    }

    void metricsFollowTheSettings()
    {
        QFETCH(int, dpi);
        QFETCH(bool, landscape);
        QFETCH(QMarginsF, marginsPt);
        QFETCH(PrinterMetrics, expected);
        const auto printer = MakePdfPrinter(Output("metrics.pdf"), dpi);
        if (landscape) {
            QVERIFY(printer->setPageOrientation(QPageLayout::Landscape));
        }
        if (!marginsPt.isNull()) {
            QVERIFY(printer->setPageMargins(marginsPt, QPageLayout::Point));
        }
        const PrinterMetrics metrics = ReadPrinterMetrics(printer.get());
        QCOMPARE(metrics, expected);
    }

    void renderPrintPageMakesTheCanvasAnew_data()
    {
        QTest::addColumn<double>("s");
        QTest::addColumn<QSize>("size");
        QTest::newRow("the default sheet, 10 px/mm") << 10.0 << QSize(2970, 2100);
        QTest::newRow("A4 at 300 dpi") << 3508 / 297.0 << QSize(3508, 2480);
        QTest::newRow("no scale: no canvas") << 0.0 << QSize(0, 0);
    }

    void renderPrintPageMakesTheCanvasAnew()
    {
        QFETCH(double, s);
        QFETCH(QSize, size);
        CWordList list;
        Load(list, m_twoPages);
        CPageCanvas canvas;
        QVERIFY(canvas.Create(100, 50, 24));
        QCOMPARE(RenderPrintPage(list, kStyle, s, canvas, 0), !size.isEmpty());
        QCOMPARE(QSize(canvas.Width(), canvas.Height()), size);
        if (!size.isEmpty()) {
            QCOMPARE(canvas.BitsPerPixel(), 32);
        }
    }

    // The PDF file as the command-line tool makes it: 2 pages × 3 copies at 600 dpi.
    void pdfHoldsEveryCopyLosslessAndTurned()
    {
        const QString pdf = Output("copies.pdf");
        const auto printer = MakePdfPrinter(pdf, 600);
        const PrinterMetrics metrics = ReadPrinterMetrics(printer.get());
        CWordList list;
        Load(list, m_twoPages);
        QCOMPARE(list.PageCount(), 2);
        QCOMPARE(PrintAll(printer.get(), metrics, list, kStyle, 3), PrintResult::Sent);

        QCOMPARE(PdfPageCount(pdf).value_or(-1), 6);
        QVERIFY(!PdfHasJpeg(pdf));
        // Each sheet is the turned canvas (4961 × 7017) cut to the sheet's 4958 pixels across, in
        // black and white, with the grey of the text laid over it.
        const QList<PdfImage> images = PdfImages(pdf);
        const QList<PdfImage> sheets = FirstImageOfEachPage(images);
        QCOMPARE(sheets.size(), 6);
        for (const PdfImage& image : sheets) {
            QCOMPARE(image.size, QSize(4958, 7017));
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
        const double s = std::max(metrics.physicalWidth, metrics.physicalHeight) / 297.0;
        QVERIFY(RenderPrintPage(list, kStyle, s, canvas, 0) && canvas.Rotate90());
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
        QCOMPARE(PrintAll(printer.get(), ReadPrinterMetrics(printer.get()), list, kStyle, 1),
                 PrintResult::Sent);
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 2);
        QVERIFY(!PdfHasJpeg(pdf));
    }

    // Canvas pixel (100, 120) goes to the printable area's origin: the boxes keep their place
    // on the sheet whatever the margins.
    void offsetsKeepThePlaceOnTheSheet()
    {
        const QString pdf = Output("margins.pdf");
        const auto printer = MakePdfPrinter(pdf, 360);
        QVERIFY(printer->setPageMargins(QMarginsF(20, 24, 0, 0), QPageLayout::Point));
        const PrinterMetrics metrics = ReadPrinterMetrics(printer.get());
        QCOMPARE(QPoint(metrics.offsetX, metrics.offsetY), QPoint(100, 120));
        CWordList list;
        Load(list, m_twoPages);
        QCOMPARE(PrintAll(printer.get(), metrics, list, kStyle, 1), PrintResult::Sent);

        const QImage sheet = RasterisePage(pdf, 1, 360);
        QVERIFY(!sheet.isNull());
        const QString fault = CheckFirstBox(
            sheet, SheetLayout(2975, 4210, SheetLayout::Turn::Clockwise), Line::Sharp);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void failedJobsLeaveNothing_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("lastLoadFailed");
        QTest::addColumn<bool>("sheetOfNoSize");
        QTest::addColumn<bool>("folderMissing");
        QTest::addColumn<PrintResult>("result");

        QTest::newRow("after a failed load the old page count prints nothing")
            << 300 << 1 << true << false << false << PrintResult::NothingToPrint;
        QTest::newRow("no copies")
            << 300 << 0 << false << false << false << PrintResult::NothingToPrint;
        // About 28000 × 20000 pixels of 4 bytes: more than a canvas can hold.
        QTest::newRow("a page too large for a canvas")
            << 2400 << 1 << false << false << false << PrintResult::PageNotPrepared;
        QTest::newRow("a sheet reported with no size")
            << 300 << 1 << false << true << false << PrintResult::PageNotPrepared;
        QTest::newRow("a PDF file that cannot be written")
            << 300 << 1 << false << false << true << PrintResult::Refused;
    }

    void failedJobsLeaveNothing()
    {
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
        PrinterMetrics metrics = ReadPrinterMetrics(printer.get());
        if (sheetOfNoSize) {
            metrics.physicalWidth = metrics.physicalHeight = 0;
        }
        CWordList list;
        Load(list, m_twoPages);
        if (lastLoadFailed) {
            QCOMPARE(list.LoadWordList(m_noData.toStdU16String(), 0), LoadResult::NoData);
            QCOMPARE(list.PageCount(), 2);
        }

        QCOMPARE(PrintAll(printer.get(), metrics, list, kStyle, copies), result);
        QVERIFY(!QFile::exists(pdf));
        if (result == PrintResult::PageNotPrepared) {
            QCOMPARE(PrintResultMessage(result), u"인쇄할 페이지를 준비하지 못했습니다"_s);
        } else {
            QVERIFY(PrintResultMessage(result).isEmpty());
        }
    }
};

QTEST_MAIN(PrintJobTest)
#include "PrintJobTest.moc"
