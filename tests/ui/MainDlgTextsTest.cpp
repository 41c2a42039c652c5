// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog shrunk to a small screen: its fonts and the style's decorations shrink with its
// rectangles, so that every text still fits its control and no control covers another. Run on
// a screen smaller than the dialog at its smallest, on 1920 × 1080 at twice the scale, and on a
// laptop's.

#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "ui/MainDlg.h"

#include <QScreen>
#include <QTest>
#include <cmath>

using namespace saegimteul;

using namespace Qt::StringLiterals;

class MainDlgTextsTest : public QObject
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

    void everyTextFitsItsControl()
    {
        AppSettings settings;
        settings.toPrint = 3; // two-sided: the preview's place names the side too
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Shrunk, and on the small screen no further than to 0.6 of its size, where the
        // 12-pixel font is 7 pixels.
        const QRect area = dialog.screen()->availableGeometry();
        const double scale =
            std::max(0.6, std::min((area.width() - 40) / 985.0, (area.height() - 40) / 812.0));
        QVERIFY2(scale < 1.0, qPrintable(dialog.screen()->name()));
        QCOMPARE(dialog.size(),
                 QSize(int(std::lround(985 * scale)), int(std::lround(812 * scale))));
        QCOMPARE(dialog.font().pixelSize(), int(std::lround(12 * scale)));
        QCOMPARE(dialog.screen()->name() == u"small"_s, scale == 0.6);

        const QStringList cut = CutTexts(dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* one : controls) {
            for (const QWidget* other : controls) {
                QVERIFY2(one == other || !one->geometry().intersects(other->geometry()),
                         qPrintable(one->objectName() + u" covers "_s + other->objectName()));
            }
        }
    }
};

QTEST_MAIN(MainDlgTextsTest)
#include "MainDlgTextsTest.moc"
