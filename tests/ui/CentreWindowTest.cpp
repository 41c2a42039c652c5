// SPDX-License-Identifier: GPL-3.0-or-later
// Where the dialog goes when it is centred.

#include "ui/CentreWindow.h"

#include <QTest>

using namespace saegimteul;

class CentreWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centredTopLeft_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("centreOn");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 1280, 1024);
        // The two widths are halved separately: 1280/2 - 985/2 = 640 - 492 = 148, where halving
        // the difference of 295 would give 147.
        QTest::newRow("fits: centred") << QSize(985, 812) << screen << screen << QPoint(148, 106);
        QTest::newRow("odd sizes: halves toward zero")
            << QSize(985, 813) << QRect(0, 0, 1281, 1025) << screen << QPoint(148, 106);
        // The owner's centre is x = 1250, which puts the left edge at 1050; the limit is 1280 -
        // 400 = 880.
        QTest::newRow("owner near the right edge: pulled left")
            << QSize(400, 300) << QRect(1100, 100, 300, 200) << screen << QPoint(880, 50);
        QTest::newRow("owner near the top-left: pushed right and down")
            << QSize(400, 300) << QRect(-100, -50, 100, 100) << screen << QPoint(0, 0);
        // The right edge alone would allow x = 800 - 985 = -185; the left edge has the last word,
        // giving 0.
        QTest::newRow("larger than the work area: its top-left corner")
            << QSize(985, 812) << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QPoint(0, 0);
        QTest::newRow("a second screen with a panel")
            << QSize(200, 100) << QRect(1280, 30, 1920, 1050) << QRect(1280, 30, 1920, 1050)
            << QPoint(2140, 505);
        // The edges -3 and 0 have their middle at -3/2 = -1, and -1 - 11/2 = -6; rounding down
        // would give -7.
        QTest::newRow("negative centre rounds toward zero")
            << QSize(11, 11) << QRect(-3, -3, 3, 3) << QRect(-100, -100, 200, 200)
            << QPoint(-6, -6);
    }

    void centredTopLeft()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, centreOn);
        QFETCH(QRect, workArea);
        QFETCH(QPoint, topLeft);
        QCOMPARE(CentredTopLeft(size, centreOn, workArea), topLeft);
    }
};

// Only plain geometry values are used, so no application object is needed.
QTEST_APPLESS_MAIN(CentreWindowTest)
#include "CentreWindowTest.moc"
