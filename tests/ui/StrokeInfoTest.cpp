// SPDX-License-Identifier: GPL-3.0-or-later
// The option "획수·부수" beside the preview: enabled only with "양면", taken from the settings and
// stored at once, and the back shown drawn anew with each card's stroke count and radical, from
// the program's Hanja table, under its reading.

#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "ui/MainDlg.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// The back of page 1 as the render layer draws it for the dialog's list with these settings.
QImage ExpectedBack(const CMainDlg& dialog, const AppSettings& settings)
{
    CPageCanvas canvas;
    RenderPrintPage(dialog.WordList(), StyleFromSettings(settings), kPreviewScale, canvas, 0,
                    PageSide::Back);
    return canvas.Image().copy();
}

QCheckBox* StrokeInfo(const QWidget& dialog)
{
    return Control<QCheckBox>(dialog, u"strokeInfo"_s);
}

// Clicks the check box on its box, at its left.
void ClickBox(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

class StrokeInfoTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    QString m_dataPath;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        // 一 丁 丂: 1, 2 and 2 strokes, each under the radical 一.
        m_dataPath = m_home.MakeData(u"data"_s, {{u"words.txt"_s, 3}});
    }

    void enabledOnlyWithTwoSidedCards_data()
    {
        QTest::addColumn<uint32_t>("toPrint");
        QTest::addColumn<uint32_t>("strokeInfo");
        QTest::newRow("first run") << 0u << 0u;
        QTest::newRow("two-sided, saved on") << 3u << 1u;
    }

    // The box shows the saved choice and is enabled while "양면" is chosen; disabled, it keeps it.
    void enabledOnlyWithTwoSidedCards()
    {
        QFETCH(uint32_t, toPrint);
        QFETCH(uint32_t, strokeInfo);
        AppSettings settings;
        settings.toPrint = toPrint;
        settings.strokeInfo = strokeInfo;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        QCheckBox* box = StrokeInfo(dialog);
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), u"획수·부수"_s);
        QCOMPARE(box->isChecked(), strokeInfo != 0);
        QCOMPARE(box->isEnabled(), toPrint == 3);

        QTest::mouseClick(Control<QRadioButton>(dialog, u"twoSidedRadio"_s), Qt::LeftButton);
        QVERIFY(box->isEnabled());
        QTest::mouseClick(Control<QRadioButton>(dialog, u"hanjaOnlyRadio"_s), Qt::LeftButton);
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->isChecked(), strokeInfo != 0);
        QCOMPARE(settings.strokeInfo, strokeInfo);
    }

    // Turned on, the choice is stored and the back shown is drawn again with the lines the
    // program's table gives; turned off, the back is as it was.
    void drawsTheBackAnew()
    {
        AppSettings settings;
        settings.toPrint = 3;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        QTest::mouseClick(Control<QPushButton>(dialog, u"nextPage"_s), Qt::LeftButton);
        QCOMPARE(dialog.PreviewPage(), 1);
        const QImage plain = dialog.Preview().Image().copy();
        QCOMPARE(plain, ExpectedBack(dialog, settings));
        // The table is read at the first need.
        QVERIFY(!dialog.WordList().StrokesLookedUp());

        QCheckBox* box = StrokeInfo(dialog);
        int renders = dialog.PreviewRenderCount();
        ClickBox(box);
        QCOMPARE(settings.strokeInfo, 1u);
        QCOMPARE(dialog.PreviewRenderCount(), ++renders);
        QVERIFY(dialog.WordList().StrokesOf(u"一") == (HanjaStrokes{1, U'一'}));
        QVERIFY(dialog.WordList().StrokesOf(u"丁") == (HanjaStrokes{2, U'一'}));
        QCOMPARE(dialog.Preview().Image(), ExpectedBack(dialog, settings));
        QVERIFY(dialog.Preview().Image() != plain);

        ClickBox(box);
        QCOMPARE(settings.strokeInfo, 0u);
        QCOMPARE(dialog.PreviewRenderCount(), ++renders);
        QCOMPARE(dialog.Preview().Image(), plain);
    }

    // Saved on, the lines come with the list loaded, or with "양면" once it is chosen.
    void savedOnShowsTheLinesOnceTwoSided()
    {
        AppSettings settings;
        settings.strokeInfo = 1;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        QVERIFY(!dialog.WordList().StrokesLookedUp());
        QTest::mouseClick(Control<QRadioButton>(dialog, u"twoSidedRadio"_s), Qt::LeftButton);
        QVERIFY(dialog.WordList().StrokesOf(u"丂") == (HanjaStrokes{2, U'一'}));
        QTest::mouseClick(Control<QPushButton>(dialog, u"nextPage"_s), Qt::LeftButton);
        const QImage shown = dialog.Preview().Image().copy();
        QCOMPARE(shown, ExpectedBack(dialog, settings));

        AppSettings without = settings;
        without.strokeInfo = 0;
        QVERIFY(shown != ExpectedBack(dialog, without));
        dialog.LoadWordList(m_dataPath.toStdString() + "/words.txt");
        QVERIFY(dialog.WordList().StrokesOf(u"一") == (HanjaStrokes{1, U'一'}));
    }
};

QTEST_MAIN(StrokeInfoTest)
#include "StrokeInfoTest.moc"
