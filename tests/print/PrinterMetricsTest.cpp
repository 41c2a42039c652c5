// SPDX-License-Identifier: GPL-3.0-or-later
// The metrics of a printer's sheet: the defaults without a printer, and how they follow the
// paper, orientation, margins and resolution.

#include "print/PrinterMetrics.h"

#include "print/DeviceSettings.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QSizeF>
#include <QTemporaryDir>
#include <QTest>

using namespace saegimteul;

// Checks the fields that ReadMetrics fills in, first for a null printer and then for PDF printers
// set up row by row. Each row of metricsFollowTheSettings_data gives a resolution, an orientation,
// margins and the metrics expected; the test applies these to a new printer, reads it back and
// compares the whole struct at once. The metatype declaration lets PrinterMetrics be a data
// column, and toString prints both sides when that comparison fails.
Q_DECLARE_METATYPE(PrinterMetrics)

// Field by field, for the failure messages.
char* toString(const PrinterMetrics& metrics)
{
    // Seventeen significant digits tell any two doubles apart, so scales that differ only in their
    // last bits do not print alike.
    return QTest::toString(QStringLiteral("{%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12}")
                               .arg(metrics.widthMm)
                               .arg(metrics.heightMm)
                               .arg(metrics.physicalWidth)
                               .arg(metrics.physicalHeight)
                               .arg(metrics.printableWidth)
                               .arg(metrics.printableHeight)
                               .arg(metrics.offsetX)
                               .arg(metrics.offsetY)
                               .arg(metrics.pixelsPerMmX, 0, 'g', 17)
                               .arg(metrics.pixelsPerMmY, 0, 'g', 17)
                               .arg(metrics.sheetWidth, 0, 'g', 17)
                               .arg(metrics.sheetHeight, 0, 'g', 17));
}

class PrinterMetricsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Output(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

private Q_SLOTS:
    void withoutAPrinterTheDefaultsStand()
    {
        const PrinterMetrics metrics = ReadMetrics(nullptr);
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
        QCOMPARE(metrics.sheetWidth, 2100.0);
        QCOMPARE(metrics.sheetHeight, 2970.0);
    }

    void metricsFollowTheSettings_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QMarginsF>("marginsPt");
        QTest::addColumn<PrinterMetrics>("expected");
        // The sheet's own size in millimetres, of which the physical sizes are Qt's whole points
        // in whole pixels (A4 is 595.28 × 841.89 points, taken as 595 × 842).
        QTest::addColumn<QSizeF>("sheetMm");

        // Pixels are points × dpi / 72, rounded: 595 × 600 / 72 = 4958.3 gives 4958, and 842 × 600
        // / 72 = 7016.7 gives 7017. The initialiser stops at the scales; the test fills in the
        // sheet sizes from sheetMm.
        QTest::newRow("A4 portrait at 600 dpi")
            << 600 << false << QMarginsF()
            << PrinterMetrics{210, 297, 4958, 7017, 4958, 7017, 0, 0, 4958 / 210.0, 7017 / 297.0}
            << QSizeF(210, 297);
        QTest::newRow("A4 landscape at 300 dpi")
            << 300 << true << QMarginsF()
            << PrinterMetrics{297, 210, 3508, 2479, 3508, 2479, 0, 0, 3508 / 297.0, 2479 / 210.0}
            << QSizeF(297, 210);
        // At 360 dpi a point is 5 pixels: 20 pt and 24 pt are 100 and 120 pixels.
        QTest::newRow("margins of 100 and 120 pixels")
            << 360 << false << QMarginsF(20, 24, 0, 0)
            << PrinterMetrics{203,  289, 2975, 4210,         2875,
                              4090, 100, 120,  2975 / 203.0, 4210 / 289.0}
            << QSizeF(210, 297); // the margins leave the sheet as it is
    }

    void metricsFollowTheSettings()
    {
        QFETCH(int, dpi);
        QFETCH(bool, landscape);
        QFETCH(QMarginsF, marginsPt);
        QFETCH(PrinterMetrics, expected);
        QFETCH(QSizeF, sheetMm);
        // Not rounded to points or pixels: 210 mm at 600 dpi is about 4960.6, against a
        // physicalWidth of 4958.
        expected.sheetWidth = sheetMm.width() * (dpi / 25.4);
        expected.sheetHeight = sheetMm.height() * (dpi / 25.4);
        const auto printer = MakePdfPrinter(Output("metrics.pdf"), dpi);
        QVERIFY(printer->setPageOrientation(landscape ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait));
        // Rows with null margins keep what MakePdfPrinter set, so their zero offsets also check
        // that it leaves none.
        if (!marginsPt.isNull()) {
            QVERIFY(printer->setPageMargins(marginsPt, QPageLayout::Point));
        }
        const PrinterMetrics metrics = ReadMetrics(printer.get());
        QCOMPARE(metrics, expected);
    }
};

// QPrinter needs a GUI application object, which QTEST_MAIN creates before the tests run.
QTEST_MAIN(PrinterMetricsTest)
#include "PrinterMetricsTest.moc"
