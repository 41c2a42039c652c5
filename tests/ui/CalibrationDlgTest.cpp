// SPDX-License-Identifier: GPL-3.0-or-later
// A printer's calibration dialog on the offscreen platform: its four boxes of millimetres, each
// printer's offsets read and stored under its own name, values beyond the range refused as they
// are typed, and a store that cannot be written told without losing what was typed.

#include "ui/CalibrationDlg.h"

#include "settings/AppSettings.h"
#include "settings/PrinterOffsets.h"
#include "support/Dialog.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <array>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

const QString kBoxNames[] = {u"frontOffsetX"_s, u"frontOffsetY"_s, u"backOffsetX"_s,
                             u"backOffsetY"_s};

// Types `text` into the box over what it shows, as the user does, and leaves the box with Tab.
void Type(QDoubleSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// The millimetres `values` typed into a calibration dialog for `printer`, then accepted.
void Calibrate(const QString& printer, const std::array<QString, 4>& values)
{
    CCalibrationDlg dialog(printer);
    dialog.show();
    for (size_t i = 0; i < values.size(); ++i)
        Type(Control<QDoubleSpinBox>(dialog, kBoxNames[i]), values[i]);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

std::array<double, 4> Shown(const QString& printer)
{
    CCalibrationDlg dialog(printer);
    std::array<double, 4> shown{};
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = Control<QDoubleSpinBox>(dialog, kBoxNames[i])->value();
    return shown;
}

} // namespace

class CalibrationDlgTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QFile::remove(QString::fromStdString(AppSettings::StorePath().string()));
    }

    // Each box: millimetres with one decimal, from −10.0 to +10.0 in steps of 0.1; 0 for a
    // printer never calibrated.
    void boxesOfMillimetres()
    {
        CCalibrationDlg dialog(u"Office"_s);
        QVERIFY(dialog.windowTitle().contains(u"Office"_s));
        for (const QString& name : kBoxNames) {
            auto* box = Control<QDoubleSpinBox>(dialog, name);
            QVERIFY(box != nullptr);
            QCOMPARE(box->decimals(), 1);
            QCOMPARE(box->singleStep(), 0.1);
            QCOMPARE(box->minimum(), -10.0);
            QCOMPARE(box->maximum(), 10.0);
            QCOMPARE(box->value(), 0.0);
        }
    }

    // Two printers keep their own offsets, read back by the dialog and by the settings layer.
    void twoPrintersRoundTrip()
    {
        Calibrate(u"Office"_s, {u"1.5"_s, u"-0.3"_s, u"10"_s, u"-10"_s});
        Calibrate(u"사무실 2"_s, {u"-2.1"_s, u"0"_s, u"0.7"_s, u"9.9"_s});
        QCOMPARE(Shown(u"Office"_s), (std::array<double, 4>{1.5, -0.3, 10.0, -10.0}));
        QCOMPARE(Shown(u"사무실 2"_s), (std::array<double, 4>{-2.1, 0.0, 0.7, 9.9}));

        PrinterOffsets stored;
        stored.Load(u"Office");
        const std::array<int, 4> tenths = {
            stored.Tenths(PrinterOffsets::FrontX), stored.Tenths(PrinterOffsets::FrontY),
            stored.Tenths(PrinterOffsets::BackX), stored.Tenths(PrinterOffsets::BackY)};
        QCOMPARE(tenths, (std::array<int, 4>{15, -3, 100, -100}));

        // Cancelled, the dialog stores nothing of what was typed.
        CCalibrationDlg cancelled(u"Office"_s);
        cancelled.show();
        Type(Control<QDoubleSpinBox>(cancelled, kBoxNames[0]), u"4"_s);
        cancelled.reject();
        QCOMPARE(Shown(u"Office"_s)[0], 1.5);
    }

    // A key that would take a box beyond ±10.0 mm is refused as it is typed, so the box keeps
    // what it held before that key, and the store never sees more than the range.
    void outOfRangeIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("kept");
        QTest::newRow("10.1") << u"10.1"_s << 10.0;
        QTest::newRow("-10.5") << u"-10.5"_s << -10.0;
        QTest::newRow("25") << u"25"_s << 2.0;
        QTest::newRow("-100") << u"-100"_s << -10.0;
        QTest::newRow("0.05") << u"0.05"_s << 0.0;
    }

    void outOfRangeIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(double, kept);
        CCalibrationDlg dialog(u"Office"_s);
        dialog.show();
        auto* box = Control<QDoubleSpinBox>(dialog, kBoxNames[0]);
        Type(box, typed);
        QCOMPARE(box->value(), kept);
        dialog.accept();
        PrinterOffsets stored;
        stored.Load(u"Office");
        QCOMPARE(stored.Tenths(PrinterOffsets::FrontX), qRound(kept * 10));
    }

    // A store that cannot be written is told, and the dialog stays open with what was typed.
    void unwritableStoreIsTold()
    {
        QTemporaryDir blocked;
        QVERIFY(blocked.isValid());
        // The configuration folder is a file: no store can be made in it.
        const QString file = blocked.filePath(u"config"_s);
        WriteFile(file, "x");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(file));
        CCalibrationDlg dialog(u"Office"_s);
        dialog.show();
        auto* box = Control<QDoubleSpinBox>(dialog, kBoxNames[1]);
        Type(box, u"3.3"_s);
        const SeenBox seen = RunDismissingBoxes([&] { dialog.accept(); });
        VerifyProgramMessage(seen, &dialog, u"보정값을 저장하지 못했습니다"_s);
        QVERIFY(dialog.isVisible());
        QCOMPARE(box->value(), 3.3);
    }
};

QTEST_MAIN(CalibrationDlgTest)
#include "CalibrationDlgTest.moc"
