// SPDX-License-Identifier: GPL-3.0-or-later
// A printer's calibration dialog on the offscreen platform: its four boxes of millimetres and what
// they mean, each printer's offsets read and stored under its own name, values beyond the range
// kept as typed and refused with the range, and a store that cannot be written told without
// losing what was typed.

#include "ui/CalibrationDlg.h"

#include "settings/AppSettings.h"
#include "settings/PrinterOffsets.h"
#include "support/Dialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <iterator>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

const QString kBoxNames[] = {u"frontOffsetX"_s, u"frontOffsetY"_s, u"backOffsetX"_s,
                             u"backOffsetY"_s};

// Types `text` into the box over what it shows, as the user does, and leaves the box with Tab.
void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// The millimetres `values` typed into a calibration dialog for `printer`, then accepted.
void Calibrate(const QString& printer, const std::array<QString, 4>& values)
{
    CCalibrationDlg dialog(printer);
    dialog.show();
    for (size_t i = 0; i < values.size(); ++i)
        Type(Control<QLineEdit>(dialog, kBoxNames[i]), values[i]);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

std::array<double, 4> Shown(const QString& printer)
{
    CCalibrationDlg dialog(printer);
    std::array<double, 4> shown{};
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = Control<QLineEdit>(dialog, kBoxNames[i])->text().toDouble();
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

    // Each box: millimetres with one decimal, 0.0 for a printer never calibrated, beside the way
    // a plus moves its side's print, under a caption that says what the offsets are.
    void boxesOfMillimetres()
    {
        CCalibrationDlg dialog(u"Office"_s);
        QVERIFY(dialog.windowTitle().contains(u"Office"_s));
        const QString hints[] = {u"+: 앞면 인쇄가 오른쪽으로"_s, u"+: 앞면 인쇄가 아래쪽으로"_s,
                                 u"+: 뒷면 인쇄가 오른쪽으로"_s, u"+: 뒷면 인쇄가 아래쪽으로"_s};
        for (size_t i = 0; i < std::size(kBoxNames); ++i) {
            auto* box = Control<QLineEdit>(dialog, kBoxNames[i]);
            QVERIFY(box != nullptr);
            QCOMPARE(box->text(), u"0.0"_s);
            auto* hint = Control<QLabel>(dialog, kBoxNames[i] + u"Hint"_s);
            QVERIFY(hint != nullptr);
            QCOMPARE(hint->text(), hints[i]);
        }
        QVERIFY(Control<QLabel>(dialog, u"offsetsCaption"_s)->text().contains(u"옮길 거리"_s));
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
        Type(Control<QLineEdit>(cancelled, kBoxNames[0]), u"4"_s);
        cancelled.reject();
        QCOMPARE(Shown(u"Office"_s)[0], 1.5);
    }

    // A value that is no offset gets into the box as typed and is refused when accepted, with
    // the range (or the step) over the dialog, which stays open with the value as typed; the
    // offsets stored before stay as they were.
    void outOfRangeIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        const QString range = u"-10.0 ~ 10.0 mm 사이로 입력하세요"_s;
        QTest::newRow("12") << u"12"_s << range;
        QTest::newRow("10.1") << u"10.1"_s << range;
        QTest::newRow("-10.5") << u"-10.5"_s << range;
        QTest::newRow("-100") << u"-100"_s << range;
        QTest::newRow("nothing") << QString() << range;
        QTest::newRow("a sign alone") << u"-"_s << range;
        QTest::newRow("0.05") << u"0.05"_s << u"0.1 mm 단위로 입력하세요"_s;
    }

    void outOfRangeIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        Calibrate(u"Office"_s, {u"1.5"_s, u"-0.3"_s, u"0"_s, u"0"_s});
        CCalibrationDlg dialog(u"Office"_s);
        dialog.show();
        auto* box = Control<QLineEdit>(dialog, kBoxNames[2]);
        Type(Control<QLineEdit>(dialog, kBoxNames[0]), u"2.5"_s);
        Type(box, typed);
        QCOMPARE(box->text(), typed);
        const SeenBox seen = RunDismissingBoxes([&] { dialog.accept(); });
        VerifyProgramMessage(seen, &dialog, told);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(box->text(), typed);
        QCOMPARE(box->selectedText(), typed);
        QCOMPARE(Shown(u"Office"_s), (std::array<double, 4>{1.5, -0.3, 0.0, 0.0}));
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
        auto* box = Control<QLineEdit>(dialog, kBoxNames[1]);
        Type(box, u"3.3"_s);
        const SeenBox seen = RunDismissingBoxes([&] { dialog.accept(); });
        VerifyProgramMessage(seen, &dialog, u"보정값을 저장하지 못했습니다"_s);
        QVERIFY(dialog.isVisible());
        QCOMPARE(box->text(), u"3.3"_s);
    }
};

QTEST_MAIN(CalibrationDlgTest)
#include "CalibrationDlgTest.moc"
