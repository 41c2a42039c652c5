// SPDX-License-Identifier: GPL-3.0-or-later
// The printers the device settings are made for: a CUPS queue by its name, or a PDF file.

#include "print/DeviceSettings.h"

#include "support/Printing.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace saegimteul;

using namespace Qt::StringLiterals;

class DeviceSettingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        UseAbsentPrintServer();
    }

    void noPrinterWithoutAQueue()
    {
        QVERIFY(!MakePrinter(QString()));
        QVERIFY(!MakePrinter(u"saegimteul-no-such-printer"_s));
    }

    // A PDF file's sheet: A4 as the page lies, landscape, at the resolution asked for, no margins,
    // in grey.
    void aPdfFileIsALandscapeA4SheetInGrey()
    {
        const QString pdf = m_dir.filePath(u"sheet.pdf"_s);
        const auto printer = MakePdfPrinter(pdf, 300);
        QCOMPARE(printer->outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(printer->outputFileName(), pdf);
        QCOMPARE(printer->resolution(), 300);
        const QPageLayout layout = printer->pageLayout();
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(layout.orientation(), QPageLayout::Landscape);
        QCOMPARE(layout.margins(), QMarginsF());
        QCOMPARE(printer->colorMode(), QPrinter::GrayScale);
    }
};

QTEST_MAIN(DeviceSettingsTest)
#include "DeviceSettingsTest.moc"
