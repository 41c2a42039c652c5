// SPDX-License-Identifier: GPL-3.0-or-later
// Printing to a real printer: a cups-pdf queue of a CUPS server of the tests' own
// (cups-fixture.sh), through the printer list, the device settings, the metrics and the print
// job as the dialog uses them; what the queue writes is read back with poppler.

#include "print/DeviceSettings.h"
#include "print/PrintJob.h"
#include "print/PrinterList.h"
#include "print/PrinterMetrics.h"
#include "render/Fonts.h"
#include "render/PageRenderer.h"
#include "support/Printing.h"
#include "wordlist/PageRange.h"
#include "wordlist/WordList.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

const QString kState = QStringLiteral(SAEGIMTEUL_CUPS_STATE);
const QString kQueue = QStringLiteral(SAEGIMTEUL_CUPS_QUEUE);
const QString kOut = kState + u"/out"_s;
// cups-pdf prints the pages at the resolution the job asks for; 300 dpi keeps them small.
constexpr int kDpi = 300;

// cups-pdf names its file after the job's title, each byte outside ASCII written as its octal
// number and "_" between them: "새김틀" is EC 83 88 EA B9 80 ED 8B 80 in UTF-8.
const QString kTitleInFileName = u"354_203_210_352_271_200_355_213_200"_s;

} // namespace

class PrintCupsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CWordList m_list; // 51 cards: page 2 holds the last one alone

    // Waits until the queue has no job left and returns the PDF file it wrote, the only one in
    // its folder; empty when none came.
    static QString WaitForOutput() { return WaitForOutputs(1).value(0); }

    // The same for `count` files, oldest first; none when they did not all come.
    static QStringList WaitForOutputs(qsizetype count)
    {
        const QDeadlineTimer deadline(180000);
        while (!deadline.hasExpired()) {
            // An lpstat that has not answered by the deadline lists no job either: only one
            // that finished tells that the queue is empty.
            QProcess lpstat;
            lpstat.start(u"lpstat"_s, {u"-o"_s, kQueue});
            const bool answered = lpstat.waitForFinished(int(deadline.remainingTime())) &&
                                  lpstat.exitStatus() == QProcess::NormalExit &&
                                  lpstat.exitCode() == 0;
            const QStringList files = QDir(kOut).entryList(
                {u"*.pdf"_s}, QDir::Files, QDir::Time | QDir::Reversed);
            if (answered && lpstat.readAllStandardOutput().trimmed().isEmpty() &&
                files.size() == count) {
                QStringList paths;
                for (const QString& file : files)
                    paths.append(QDir(kOut).filePath(file));
                return paths;
            }
            QThread::msleep(200);
        }
        return {};
    }

    // The job name of the last job the server logged as printed.
    static QString LastJobName()
    {
        // "queue user job [date] total pages billing host job-name media sides"
        QFile log(kState + u"/log/page_log"_s);
        if (!log.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        const QStringList fields =
            lines.isEmpty() ? QStringList() : lines.last().split(u' ', Qt::SkipEmptyParts);
        return fields.size() >= 3 ? fields[fields.size() - 3] : QString();
    }

    static void ClearOutput()
    {
        for (const QString& file : QDir(kOut).entryList(QDir::Files)) {
            QVERIFY(QDir(kOut).remove(file));
        }
    }

    // The queue's own settings at the test resolution, as the dialog holds them.
    static std::unique_ptr<QPrinter> TestPrinter()
    {
        auto printer = MakePrinter(kQueue);
        if (printer) {
            printer->setResolution(kDpi);
        }
        return printer;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QFile unavailable(kState + u"/unavailable"_s);
        if (unavailable.open(QIODevice::ReadOnly)) {
            QSKIP(unavailable.readAll().trimmed().constData());
        }
        QVERIFY2(QFile::exists(kState + u"/cups.sock"_s),
                 "the tests' CUPS server is not running: ctest starts it (print.cups_start)");
        qputenv("CUPS_SERVER", QFile::encodeName(kState + u"/cups.sock"_s));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(u"config"_s)));
        RegisterFontSubstitutions();
        const QString words = m_dir.filePath(u"two-pages.txt"_s);
        QVERIFY(WriteWordList(words, 51));
        QCOMPARE(m_list.LoadWordList(words.toStdU16String(), 0), LoadResult::Ok);
    }

    void theQueueIsListedAndSelected()
    {
        const PrinterList printers = ListPrinters();
        QVERIFY(printers.names.contains(kQueue));
        QVERIFY(printers.defaultIndex >= 0);
        QCOMPARE(printers.names[printers.defaultIndex], kQueue);
    }

    // 3 copies of 2 pages on A4 in portrait: six pages 1, 2, 1, 2, 1, 2, each turned.
    void copiesComeOutTurnedInOrder()
    {
        ClearOutput();
        const auto printer = TestPrinter();
        QVERIFY(printer);
        const PrinterMetrics metrics = ReadMetrics(printer.get());
        QCOMPARE(QSize(metrics.physicalWidth, metrics.physicalHeight), QSize(2479, 3508));
        QCOMPARE(PrintAll(printer.get(), metrics, m_list,
                          PageStyle{PrintContent::HanjaAndHangul, {}}, 3),
                 PrintResult::Sent);

        const QString pdf = WaitForOutput();
        QVERIFY2(!pdf.isEmpty(), "cups-pdf wrote no file");
        // The server logs the job as it ends it, which may be just after the file is written.
        QTRY_COMPARE_WITH_TIMEOUT(LastJobName(), u"새김틀"_s, 30000);
        QVERIFY2(QFileInfo(pdf).fileName().startsWith(kTitleInFileName),
                 qPrintable(QFileInfo(pdf).fileName()));
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 6);
        // Every page is the inked part of the turned canvas, 2480 × 3508, within the sheet's 2479
        // pixels across.
        const QList<PdfImage> sheets = FirstImageOfEachPage(PdfImages(pdf));
        QCOMPARE(sheets.size(), 6);
        for (const PdfImage& image : sheets) {
            QVERIFY(QRect(0, 0, 2479, 3508).contains(QRect(QPoint(), image.size)));
            QCOMPARE(image.bitsPerComponent, 1);
        }

        const SheetLayout layout(2479, 3508, SheetLayout::Turn::Clockwise);
        for (int page = 1; page <= 6; ++page) {
            const QImage sheet = RasterisePage(pdf, page, kDpi);
            QVERIFY(!sheet.isNull());
            QCOMPARE(InkShare(sheet, SecondCardInside(layout)) > 0.01, page % 2 == 1);
            if (page == 1) {
                const QString header = CheckHeader(sheet, layout);
                QVERIFY2(header.isEmpty(), qPrintable(header));
                const QString box = CheckFirstBox(sheet, layout, Line::Placed);
                QVERIFY2(box.isEmpty(), qPrintable(box));
            }
        }
    }

    // A range of two-sided cards on a queue without a duplex unit: the range's fronts of every
    // copy, the stack turned, then their backs.
    void aRangeOnAOneSidedQueuePrintsItsFrontsThenItsBacks()
    {
        ClearOutput();
        const auto printer = TestPrinter();
        QVERIFY(printer);
        const PrinterMetrics metrics = ReadMetrics(printer.get());
        CPageRange pages;
        QCOMPARE(ReadPageRange(u"2", m_list.PageCount(), pages), PageRangeResult::Ok);
        int turned = 0;
        SheetSetup setup;
        setup.turnStack = [&turned] { return ++turned > 0; };
        QCOMPARE(PrintAll(printer.get(), metrics, m_list, PageStyle{PrintContent::TwoSided, {}}, 2,
                          pages, {}, PdfDrawing::Raster, setup),
                 PrintResult::Sent);
        QCOMPARE(turned, 1);

        const QStringList pdfs = WaitForOutputs(2);
        QCOMPARE(pdfs.size(), 2);
        QCOMPARE(PdfPageCount(pdfs[0]).value_or(-1), 2);
        QCOMPARE(PdfPageCount(pdfs[1]).value_or(-1), 2);
        // The fronts are page 2's, whose one card leaves the second box empty.
        const SheetLayout layout(2479, 3508, SheetLayout::Turn::Clockwise);
        for (int page = 1; page <= 2; ++page) {
            const QImage sheet = RasterisePage(pdfs[0], page, kDpi);
            QVERIFY(!sheet.isNull());
            const QString box = CheckFirstBox(sheet, layout, Line::Placed);
            QVERIFY2(box.isEmpty(), qPrintable(box));
            QVERIFY(InkShare(sheet, SecondCardInside(layout)) <= 0.01);
        }
    }

    // Landscape settings: the page is drawn unturned, and CUPS lays the landscape sheet onto
    // the portrait paper a quarter turn counter-clockwise. A printer chosen again afterwards
    // starts from its own settings.
    void landscapeIsNotTurned()
    {
        ClearOutput();
        auto printer = TestPrinter();
        QVERIFY(printer);
        QVERIFY(printer->setPageOrientation(QPageLayout::Landscape));
        const PrinterMetrics metrics = ReadMetrics(printer.get());
        QCOMPARE(QSize(metrics.physicalWidth, metrics.physicalHeight), QSize(3508, 2479));
        QCOMPARE(PrintAll(printer.get(), metrics, m_list,
                          PageStyle{PrintContent::HanjaAndHangul, {}}, 1),
                 PrintResult::Sent);

        const QString pdf = WaitForOutput();
        QVERIFY2(!pdf.isEmpty(), "cups-pdf wrote no file");
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 2);
        // The inked part of the canvas as drawn, 3508 × 2480, within the sheet's 2479 pixels down.
        const QList<PdfImage> sheets = FirstImageOfEachPage(PdfImages(pdf));
        QCOMPARE(sheets.size(), 2);
        for (const PdfImage& image : sheets) {
            QVERIFY(QRect(0, 0, 3508, 2479).contains(QRect(QPoint(), image.size)));
            QCOMPARE(image.bitsPerComponent, 1);
        }
        const QImage sheet = RasterisePage(pdf, 1, kDpi);
        QVERIFY(!sheet.isNull());
        const SheetLayout layout(3508, 2479, SheetLayout::Turn::CounterClockwise);
        const QString header = CheckHeader(sheet, layout);
        QVERIFY2(header.isEmpty(), qPrintable(header));
        const QString box = CheckFirstBox(sheet, layout, Line::Placed);
        QVERIFY2(box.isEmpty(), qPrintable(box));

        printer = MakePrinter(kQueue);
        QVERIFY(printer);
        QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Portrait);
    }
};

QTEST_MAIN(PrintCupsTest)
#include "PrintCupsTest.moc"
