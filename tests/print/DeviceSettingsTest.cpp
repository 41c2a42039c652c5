// The printers the device settings are made for: a CUPS queue by its name, or a PDF file.

#include "DeviceSettings.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class DeviceSettingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // No printers at all: a CUPS server that is not there.
        qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath(u"no-cupsd.sock"_s)));
    }

    void noPrinterWithoutAQueue()
    {
        QVERIFY(!MakePrinter(QString()));
        QVERIFY(!MakePrinter(u"saegimteul-no-such-printer"_s));
    }
};

QTEST_MAIN(DeviceSettingsTest)
#include "DeviceSettingsTest.moc"
