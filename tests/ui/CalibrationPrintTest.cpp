// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration sheet printed from the window onto a queue of the tests' CUPS server that
// prints both sides: its end told in the line under the print button in a job's words, and a
// sheet the queue refused told over the calibration as well.

#include "settings/AppSettings.h"
#include "support/CupsQueues.h"
#include "support/Dialog.h"
#include "support/Printing.h"
#include "ui/MainDlg.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace saegimteul;

using namespace Qt::StringLiterals;

class CalibrationPrintTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    std::unique_ptr<CTwoSidedQueue> m_queue;
    QString m_data; // a list of two pages

private Q_SLOTS:
    void initTestCase()
    {
        QFile unavailable(qEnvironmentVariable("SAEGIMTEUL_TEST_PRINTER_UNAVAILABLE"));
        if (unavailable.open(QIODevice::ReadOnly))
            QSKIP(unavailable.readAll().trimmed().constData());
        const QString fixture = qEnvironmentVariable("SAEGIMTEUL_TEST_PRINTER");
        QVERIFY2(!fixture.isEmpty(),
                 "run through ctest, which starts the tests' CUPS server (print.cups_start)");
        QVERIFY(m_home.SetUp());
        m_queue = std::make_unique<CTwoSidedQueue>(fixture);
        QVERIFY(!m_queue->Name().isEmpty());
        m_data = m_home.MakeData(u"data"_s, {{u"two-pages.txt"_s, 51}});
    }

    void cleanupTestCase() { m_queue.reset(); }

    void theLineTellsTheSheetsEnd_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("boxes");
        QTest::newRow("sent") << false << u"1장(2쪽)을 %1(으)로 보냈습니다"_s << 0;
        QTest::newRow("refused by the queue") << true << u"%1(으)로 보내지 못했습니다"_s << 1;
    }

    // "보정 용지 인쇄" in the calibration: the line under the print button says how the sheet's
    // two pages went, as it says a job's end; a queue that takes no jobs makes the calibration
    // say so too, in the program's box over it.
    void theLineTellsTheSheetsEnd()
    {
        QFETCH(bool, refused);
        QFETCH(QString, line);
        QFETCH(int, boxes);
        const QString queue = m_queue->Name();
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        QTRY_VERIFY_WITH_TIMEOUT(printers->findText(queue) >= 0, 30000);
        Choose(printers, printers->findText(queue));
        auto* printLine = Control<QLabel>(dialog, u"printLine"_s);
        QVERIFY(printLine->text().isEmpty());
        if (refused)
            QVERIFY(RunTool(u"cupsreject"_s, {queue}));

        QDialog* calibration = nullptr;
        const SeenBox seen = RunDismissingBoxes(
            [&] {
                QTest::mouseClick(Control<QPushButton>(dialog, u"calibrate"_s), Qt::LeftButton);
            },
            {},
            [&](QDialog* shown) {
                calibration = shown;
                QTest::mouseClick(Control<QPushButton>(*shown, u"printCalibration"_s),
                                  Qt::LeftButton);
                shown->reject();
            });
        if (refused)
            RunTool(u"cupsaccept"_s, {queue});
        // The job done before the next test of the queue's folder begins.
        QTRY_VERIFY_WITH_TIMEOUT(
            RunTool(u"lpstat"_s, {u"-o"_s, queue}).value_or(u"?"_s).trimmed().isEmpty(), 120000);
        QCOMPARE(printLine->text(), line.arg(queue));
        QCOMPARE(seen.count, boxes);
        if (boxes > 0) {
            QCOMPARE(seen.text, u"보정 용지를 인쇄하지 못했습니다"_s);
            QCOMPARE(seen.parent, calibration);
        }
    }
};

QTEST_MAIN(CalibrationPrintTest)
#include "CalibrationPrintTest.moc"
