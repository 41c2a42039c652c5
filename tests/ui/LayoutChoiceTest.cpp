// SPDX-License-Identifier: GPL-3.0-or-later
// The layouts beyond the built-ins in the window: the user's templates in the layout box, the
// list of every template it opens, and the line that tells of a printer on other paper.

#include "render/PageLayout.h"
#include "settings/AppSettings.h"
#include "support/CupsQueues.h"
#include "support/Dialog.h"
#include "ui/MainDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <memory>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// One template file: a sheet of two cards 100 × 140 mm on A4 portrait, "Wide cards".
QByteArray TemplateFile(const QByteArray& brand, const QByteArray& part)
{
    return "<Glabels-templates>\n  <Template brand=\"" + brand + "\" part=\"" + part +
           "\" size=\"A4\" _description=\"Wide cards\">\n"
           "    <Label-rectangle id=\"0\" width=\"100mm\" height=\"140mm\">\n"
           "      <Layout nx=\"2\" ny=\"1\" x0=\"5mm\" y0=\"10mm\" dx=\"100mm\" dy=\"0\"/>\n"
           "    </Label-rectangle>\n  </Template>\n</Glabels-templates>\n";
}

// A part's name longer than the layout box.
constexpr char kLongPart[] = "Word cards for the second-year class, two a sheet";

// The names of the rows the list shows.
QStringList ShownRows(const QTreeWidget* rows)
{
    QStringList shown;
    for (int i = 0; i < rows->topLevelItemCount(); ++i) {
        if (!rows->topLevelItem(i)->isHidden())
            shown.append(rows->topLevelItem(i)->text(0));
    }
    return shown;
}

} // namespace

class LayoutChoiceTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    QString m_data;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        m_data = m_home.MakeData(u"data"_s, {{u"a.txt"_s, 7}});
        // The user's templates, read in the order of their files' names, and the system's, read
        // once by the program's catalog.
        QVERIFY(QDir().mkpath(m_home.FilePath(u"share/Saegimteul/templates"_s)));
        QVERIFY(QDir().mkpath(m_home.FilePath(u"system/libglabels-3.0/templates"_s)));
        WriteFile(m_home.FilePath(u"share/Saegimteul/templates/mine.xml"_s),
                  TemplateFile("Mine", "1"));
        WriteFile(m_home.FilePath(u"share/Saegimteul/templates/more.xml"_s),
                  TemplateFile("Mine", kLongPart));
        const QString system = m_home.FilePath(u"system"_s);
        WriteFile(system + u"/libglabels-3.0/templates/sys-templates.xml"_s,
                  TemplateFile("Sys", "Wide"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system));
    }

    void theListChoosesATemplate_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("chosen"); // none for none
        QTest::newRow("Enter on the filter line") << u"enter"_s << u"Sys Wide"_s;
        QTest::newRow("the arrow keys, then Enter") << u"arrows"_s << u"Mine 1"_s;
        QTest::newRow("a double click on its row") << u"double click"_s << u"Sys Wide"_s;
        QTest::newRow("Escape") << u"escape"_s << QString();
    }

    // "카드 배치" offers the built-ins, then the user's templates, then "다른 용지…", which lists
    // every layout; typing filters the rows as it goes, and the row chosen is the layout from
    // then on, offered in the box, on the next start too. Escape leaves the layout as it was.
    void theListChoosesATemplate()
    {
        QFETCH(QString, how);
        QFETCH(QString, chosen);
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QComboBox* layouts = Combo(dialog, u"layoutCombo"_s);
        // The layouts by name, the list's entry by its text; a long name shortened to fit, whole
        // in its tooltip.
        QStringList offered;
        for (int i = 0; i < layouts->count(); ++i)
            offered.append(layouts->itemData(i).isValid() ? layouts->itemData(i).toString()
                                                          : layouts->itemText(i));
        QStringList expected;
        for (const CardLayout& layout : BuiltInLayouts())
            expected.append(QString::fromLatin1(layout.name.data(), qsizetype(layout.name.size())));
        const QString longName = u"Mine "_s + QLatin1String(kLongPart);
        expected << u"Mine 1"_s << longName << u"새 배치…"_s << u"다른 용지…"_s;
        QCOMPARE(offered, expected);
        const int longAt = layouts->findData(longName);
        QVERIFY(layouts->itemText(longAt).contains(u'…'));
        QVERIFY(layouts->itemData(longAt, Qt::ToolTipRole).toString().startsWith(longName));
        const QStringList cut = CutTexts(dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 1"_s);

        QStringList wide, narrowed;
        const SeenBox seen = RunDismissingBoxes(
            [&] { ChooseFromList(layouts, layouts->count() - 1); }, {},
            [&](QDialog* list) {
                auto* filter = Control<QLineEdit>(*list, u"templateFilter"_s);
                auto* rows = Control<QTreeWidget>(*list, u"templateList"_s);
                QCOMPARE(ShownRows(rows).size(), qsizetype(BuiltInLayouts().size()) + 3);
                // Both templates are wide cards; "Sys" is found by its brand too.
                QTest::keyClicks(filter, u"wide"_s);
                wide = ShownRows(rows);
                QTest::keyClicks(filter, u" SYS"_s);
                narrowed = ShownRows(rows);
                if (how == u"enter") {
                    QTest::keyClick(filter, Qt::Key_Return);
                } else if (how == u"arrows") {
                    // Back to the three wide cards, the last current: two rows up.
                    for (int i = 0; i < 4; ++i)
                        QTest::keyClick(filter, Qt::Key_Backspace);
                    QTest::keyClick(filter, Qt::Key_Up);
                    QTest::keyClick(filter, Qt::Key_Up);
                    QTest::keyClick(filter, Qt::Key_Return);
                } else if (how == u"double click") {
                    // Where the filtered rows lie once the list has laid them out.
                    rows->doItemsLayout();
                    const QRect row = rows->visualItemRect(
                        rows->findItems(u"Sys Wide"_s, Qt::MatchExactly).value(0));
                    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row.center());
                    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, row.center());
                } else {
                    QTest::keyClick(filter, Qt::Key_Escape);
                }
                if (list->isVisible())
                    list->reject();
            });
        QCOMPARE(seen.otherDialogs, 1);
        QCOMPARE(wide, (QStringList{u"Mine 1"_s, longName, u"Sys Wide"_s}));
        QCOMPARE(narrowed, QStringList{u"Sys Wide"_s});
        const QString now = chosen.isEmpty() ? u"a4-50"_s : chosen;
        QCOMPARE(layouts->currentText(), now);
        QCOMPARE(QString::fromStdU16String(settings.layout), chosen);
        QCOMPARE(PageCountText(dialog),
                 chosen.isEmpty() ? u"인쇄할 페이지수: 1"_s : u"인쇄할 페이지수: 4"_s);
        if (chosen.isEmpty())
            return;

        CMainDlg again(settings, m_data.toStdString());
        again.show();
        QComboBox* shown = Combo(again, u"layoutCombo"_s);
        QCOMPARE(shown->currentText(), chosen);
        QCOMPARE(shown->itemText(shown->count() - 1), u"다른 용지…"_s);
        QCOMPARE(PageCountText(again), u"인쇄할 페이지수: 4"_s);
    }

    // On the closed box the keys and the wheel step among the layouts alone: past the last one
    // they open neither "새 배치…" nor "다른 용지…", which the drop-down list offers.
    void steppingStaysAmongTheLayouts()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QComboBox* layouts = Combo(dialog, u"layoutCombo"_s);
        const int last = layouts->findText(u"새 배치…"_s) - 1;
        const QString lastName = layouts->itemData(last).toString();
        const SeenBox seen = RunDismissingBoxes([&] {
            layouts->setFocus();
            QTest::keyClick(layouts, Qt::Key_End);
            QCOMPARE(QString::fromStdU16String(settings.layout), lastName);
            for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End})
                QTest::keyClick(layouts, key);
            QWheelEvent down(QPointF(5, 5), layouts->mapToGlobal(QPointF(5, 5)), {},
                             QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(layouts, &down);
        });
        QCOMPARE(seen.otherDialogs, 0);
        QCOMPARE(layouts->currentIndex(), last);
        QTest::keyClick(layouts, Qt::Key_Up);
        QCOMPARE(QString::fromStdU16String(settings.layout),
                 layouts->itemData(last - 1).toString());
        QTest::keyClick(layouts, Qt::Key_Home);
        QCOMPARE(QString::fromStdU16String(settings.layout), u"a4-50"_s);
    }

    // "새 배치…" opens the dialog that makes a layout; saved, the layout is in the box,
    // chosen, and the pages follow it.
    void aLayoutMadeIsChosen()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QComboBox* layouts = Combo(dialog, u"layoutCombo"_s);
        const SeenBox seen = RunDismissingBoxes(
            [&] { ChooseFromList(layouts, layouts->findText(u"새 배치…"_s)); }, {},
            [&](QDialog* custom) {
                Control<QLineEdit>(*custom, u"layoutName"_s)->setText(u"Pairs"_s);
                Control<QSpinBox>(*custom, u"columns"_s)->setValue(2);
                Control<QSpinBox>(*custom, u"rows"_s)->setValue(1);
                QTest::mouseClick(Control<QPushButton>(*custom, u"saveLayout"_s), Qt::LeftButton);
                if (custom->isVisible())
                    custom->reject();
            });
        QCOMPARE(seen.otherDialogs, 1);
        QCOMPARE(layouts->currentText(), u"Pairs"_s);
        QCOMPARE(QString::fromStdU16String(settings.layout), u"Pairs"_s);
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 4"_s);
        QVERIFY(QFile::exists(m_home.FilePath(u"share/Saegimteul/templates/Pairs.xml"_s)));
    }

    // Before printing, the line beside the preview says when the chosen printer's own paper is
    // not the layout's: the tests' queue has A4.
    void thePaperLineTellsThePrintersPaper()
    {
        if (qEnvironmentVariableIsEmpty("SAEGIMTEUL_TEST_PRINTER"))
            QSKIP("run through ctest, which starts the tests' CUPS server (print.cups_start)");
        QFile unavailable(qEnvironmentVariable("SAEGIMTEUL_TEST_PRINTER_UNAVAILABLE"));
        if (unavailable.open(QIODevice::ReadOnly))
            QSKIP(unavailable.readAll().trimmed().constData());
        const CTwoSidedQueue queue(qEnvironmentVariable("SAEGIMTEUL_TEST_PRINTER"));
        QVERIFY(!queue.Name().isEmpty());
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        QComboBox* layouts = Combo(dialog, u"layoutCombo"_s);
        auto* line = Control<QLabel>(dialog, u"paperLine"_s);
        QTRY_VERIFY_WITH_TIMEOUT(printers->findText(queue.Name()) >= 0, 30000);
        Choose(printers, printers->findText(queue.Name()));
        QCOMPARE(line->text(), QString());
        Choose(layouts, layouts->findText(u"letter-10"_s));
        QCOMPARE(line->text(), u"프린터 기본 용지: A4"_s);
        Choose(layouts, layouts->findText(u"a4-8"_s));
        QCOMPARE(line->text(), QString());
        Choose(layouts, layouts->findText(u"letter-3x5"_s));
        QCOMPARE(line->text(), u"프린터 기본 용지: A4"_s);
        // A PDF file is made on the layout's paper.
        Choose(printers, printers->count() - 1);
        QCOMPARE(line->text(), QString());
    }
};

QTEST_MAIN(LayoutChoiceTest)
#include "LayoutChoiceTest.moc"
