// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's layout choice: the layouts offered, and what choosing one changes (the setting,
// the page count, the preview and the PDF file printed).

#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "support/Printing.h"
#include "ui/MainDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace saegimteul;

using namespace Qt::StringLiterals;

class MainDlgLayoutTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    QString m_data;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        m_data = m_home.MakeData(u"data"_s, {{u"a.txt"_s, 120}});
    }

    // "카드 배치" offers the built-in layouts, the saved one chosen, then the list of every
    // layout ("다른 용지…"); choosing a4-10-85x54 (ten cards on A4 portrait) is the setting from
    // then on, counts the pages anew, shows the page upright within the default page's room and
    // prints it on A4 portrait.
    void choosingALayoutRedrawsAndPrintsIt()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QCOMPARE(Control<QLabel>(dialog, u"layoutLabel"_s)->text(), u"카드 배치"_s);
        QComboBox* layouts = Combo(dialog, u"layoutCombo"_s);
        QStringList names;
        for (const CardLayout& layout : BuiltInLayouts())
            names.append(QString::fromLatin1(layout.name.data(), qsizetype(layout.name.size())));
        QStringList offered;
        for (int i = 0; i < layouts->count(); ++i)
            offered.append(layouts->itemText(i));
        QCOMPARE(offered, names + QStringList({u"새 배치…"_s, u"다른 용지…"_s}));
        QCOMPARE(layouts->currentText(), u"a4-50"_s);
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 3"_s);
        QVERIFY(settings.layout.empty());
        const QSize wide(dialog.Preview().Width(), dialog.Preview().Height());
        const int renders = dialog.PreviewRenderCount();

        Choose(layouts, int(names.indexOf(u"a4-10-85x54"_s)));
        QCOMPARE(layouts->currentText(), u"a4-10-85x54"_s);
        QCOMPARE(settings.layout, u"a4-10-85x54");
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 12"_s);
        QVERIFY(dialog.PreviewRenderCount() > renders);
        const QSize upright(dialog.Preview().Width(), dialog.Preview().Height());
        QVERIFY2(upright.height() > upright.width(), "the portrait page is not upright");
        QCOMPARE(upright.height(), wide.height());

        const QString pdf = m_home.FilePath(u"cards.pdf"_s);
        RunDismissingBoxes([&] { PrintAndWait(dialog); }, {}, SaveTo(pdf));
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 12);
        const QSizeF page = PdfPageSize(pdf).value_or(QSizeF());
        QVERIFY2(qAbs(page.width() - 595) < 1 && qAbs(page.height() - 842) < 1,
                 qPrintable(u"page %1 x %2"_s.arg(page.width()).arg(page.height())));
        // Another layout leaves the job's line behind, as any choice does.
        auto* line = Control<QLabel>(dialog, u"printLine"_s);
        QCOMPARE(line->text(), u"12쪽을 %1에 저장했습니다"_s.arg(pdf));
        Choose(layouts, int(names.indexOf(u"a4-50"_s)));
        QCOMPARE(line->text(), QString());
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 3"_s);
        QCOMPARE(QSize(dialog.Preview().Width(), dialog.Preview().Height()), wide);

        Choose(layouts, int(names.indexOf(u"a4-10-85x54"_s)));
        // Opened again, the dialog starts from the saved layout.
        CMainDlg again(settings, m_data.toStdString());
        again.show();
        QCOMPARE(Combo(again, u"layoutCombo"_s)->currentText(), u"a4-10-85x54"_s);
        QCOMPARE(PageCountText(again), u"인쇄할 페이지수: 12"_s);
    }
};

QTEST_MAIN(MainDlgLayoutTest)
#include "MainDlgLayoutTest.moc"
