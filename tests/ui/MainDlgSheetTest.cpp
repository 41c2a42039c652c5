// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's sheet kind: the kinds offered, the quiz's options, and what choosing a kind
// changes (the setting, the page count, the preview and the PDF file printed).

#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "support/Printing.h"
#include "ui/MainDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

void ClickBox(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

QImage PreviewImage(const CMainDlg& dialog)
{
    return dialog.Preview().Image().copy();
}

} // namespace

class MainDlgSheetTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    QString m_data;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        m_data = m_home.MakeData(u"data"_s, {{u"a.txt"_s, 25}});
    }

    // "종류" offers the cards, "쓰기 연습" and "시험지", the cards chosen at first. Choosing the
    // practice sheet is the setting from then on, counts ten rows a page and shows an upright
    // page of its own; the quiz enables its two options, counts its question page and its
    // answer page, one less without answers, and prints them on A4 portrait.
    void choosingASheetKindRedrawsAndPrintsIt()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QCOMPARE(Control<QLabel>(dialog, u"sheetKindLabel"_s)->text(), u"종류"_s);
        QComboBox* kinds = Combo(dialog, u"sheetKindCombo"_s);
        QStringList offered;
        for (int i = 0; i < kinds->count(); ++i)
            offered.append(kinds->itemText(i));
        QCOMPARE(offered, (QStringList{u"카드"_s, u"쓰기 연습"_s, u"시험지"_s}));
        QCOMPARE(kinds->currentIndex(), 0);
        auto* noWriting = Control<QCheckBox>(dialog, u"noWriting"_s);
        auto* noAnswers = Control<QCheckBox>(dialog, u"noAnswers"_s);
        QCOMPARE(noWriting->text(), u"한자 쓰기 문제 빼기"_s);
        QCOMPARE(noAnswers->text(), u"정답지 빼기"_s);
        QVERIFY(!noWriting->isEnabled() && !noAnswers->isEnabled());
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 1"_s);
        const QImage cards = PreviewImage(dialog);
        QVERIFY(cards.width() > cards.height());

        Choose(kinds, 1);
        QCOMPARE(settings.sheetKind, 1u);
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 3"_s);
        const QImage practice = PreviewImage(dialog);
        QVERIFY2(practice.height() > practice.width(), "the sheet is not upright");
        QCOMPARE(practice.height(), cards.height());
        QVERIFY(!noWriting->isEnabled() && !noAnswers->isEnabled());
        // What cards show and where they lie are not the sheet's.
        QWidget* const cardControls[] = {Control<QRadioButton>(dialog, u"hanjaOnlyRadio"_s),
                                         Control<QRadioButton>(dialog, u"twoSidedRadio"_s),
                                         Combo(dialog, u"layoutCombo"_s)};
        for (QWidget* control : cardControls)
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        // The cards' layout stays the box's choice, whatever page the sheet is drawn on.
        QComboBox* layouts = Combo(dialog, u"layoutCombo"_s);
        QCOMPARE(layouts->currentText(), u"a4-50"_s);
        QCOMPARE(layouts->findText(u"sheet"_s), -1);

        Choose(kinds, 2);
        QCOMPARE(settings.sheetKind, 2u);
        QVERIFY(noWriting->isEnabled() && noAnswers->isEnabled());
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 2"_s);
        const QImage quiz = PreviewImage(dialog);
        QCOMPARE(quiz.size(), practice.size());
        QVERIFY2(quiz != practice, "the quiz shows as the practice sheet");
        ClickBox(noAnswers);
        QCOMPARE(settings.noAnswers, 1u);
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 1"_s);
        ClickBox(noAnswers);
        QCOMPARE(settings.noAnswers, 0u);

        const QString pdf = m_home.FilePath(u"quiz.pdf"_s);
        RunDismissingBoxes([&] { PrintAndWait(dialog); }, {}, SaveTo(pdf));
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 2);
        const QSizeF page = PdfPageSize(pdf).value_or(QSizeF());
        QVERIFY2(qAbs(page.width() - 595) < 1 && qAbs(page.height() - 842) < 1,
                 qPrintable(u"page %1 x %2"_s.arg(page.width()).arg(page.height())));
        const QString answers =
            RunTool(u"pdftotext"_s, {u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, pdf, u"-"_s})
                .value_or(QString());
        QVERIFY2(answers.contains(u"정답"_s), qPrintable(answers));

        Choose(kinds, 0);
        for (QWidget* control : cardControls)
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        Choose(kinds, 2);

        // Opened again, the dialog starts from the saved kind.
        CMainDlg again(settings, m_data.toStdString());
        again.show();
        QCOMPARE(Combo(again, u"sheetKindCombo"_s)->currentIndex(), 2);
        QVERIFY(Control<QCheckBox>(again, u"noAnswers"_s)->isEnabled());
        QCOMPARE(PageCountText(again), u"인쇄할 페이지수: 2"_s);
    }
};

QTEST_MAIN(MainDlgSheetTest)
#include "MainDlgSheetTest.moc"
