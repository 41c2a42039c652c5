// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog on the screen it runs on: shrunk as a whole to fit a screen smaller than it, every
// proportion kept, and its preview drawn at the screen's own device pixels. The same program runs
// on a laptop's 1366 × 768 screen and on one of two device pixels to a pixel.

#include "render/Fonts.h"
#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "ui/MainDlg.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace saegimteul;

using namespace Qt::StringLiterals;

class MainDlgScreenTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    QString m_data;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        m_data = m_home.MakeData(u"data"_s, {{u"words.txt"_s, 60}});
    }

    void theDialogFitsTheScreenAndThePreviewItsPixels()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect area = dialog.screen()->availableGeometry();
        const qreal ratio = dialog.devicePixelRatioF();
        // The screens this runs on (tests/data/screens): the laptop's is smaller than the dialog,
        // the other has two device pixels to a pixel.
        const QString screen = dialog.screen()->name();
        QVERIFY2(screen == u"laptop"_s || screen == u"uhd"_s, qPrintable(screen));
        QCOMPARE(ratio, screen == u"uhd"_s ? 2.0 : 1.0);
        QCOMPARE(area.height() >= 812 + 40, screen == u"uhd"_s);

        // Shrunk only when it must be, to fit with room for a frame; never enlarged.
        const bool fits = area.width() >= 985 + 40 && area.height() >= 812 + 40;
        const double f =
            fits ? 1.0 : std::min((area.width() - 40) / 985.0, (area.height() - 40) / 812.0);
        QCOMPARE(dialog.size(), QSize(int(std::lround(985 * f)), int(std::lround(812 * f))));
        QVERIFY(dialog.width() + 40 <= area.width() && dialog.height() + 40 <= area.height());

        // Every control where the layout puts it, at that scale: the preview's corner, the print
        // button, the file list.
        const auto at = [&](const char* name) {
            return dialog.findChild<QWidget*>(QString::fromLatin1(name))->geometry();
        };
        QCOMPARE(at("preview").topLeft(),
                 QPoint(int(std::lround(18 * f)), int(std::lround(253 * f))));
        QCOMPARE(at("printButton").topLeft(),
                 QPoint(int(std::lround(792 * f)), int(std::lround(68 * f))));
        QCOMPARE(at("fileList").size(), QSize(int(std::lround(99 * f)), int(std::lround(141 * f))));
        QCOMPARE(dialog.font().pixelSize(), int(std::lround(12 * f)));

        // The page at 2.6 pixels per millimetre at that scale, in device pixels.
        const double s = kPreviewScale * f * ratio;
        QCOMPARE(dialog.Preview().Width(), PagePixels(kPageWidthMm, s));
        QCOMPARE(dialog.Preview().Height(), PagePixels(kPageHeightMm, s));
        CPageCanvas expected;
        QVERIFY(RenderPrintPage(dialog.WordList(), StyleFromSettings(settings), s, expected, 0));
        QCOMPARE(dialog.Preview().Image(), expected.Image());

        // On the screen, one canvas pixel to a device pixel: the grab shows the canvas as it is.
        const QImage shown = dialog.grab(QRect(dialog.PreviewOrigin(), QSize(40, 40))).toImage();
        QCOMPARE(shown.size(), QSize(int(40 * ratio), int(40 * ratio)));
        const QImage canvas = dialog.Preview().Image();
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                QCOMPARE(shown.pixel(x, y) & 0xFFFFFF, canvas.pixel(x, y) & 0xFFFFFF);
            }
        }
    }
};

QTEST_MAIN(MainDlgScreenTest)
#include "MainDlgScreenTest.moc"
