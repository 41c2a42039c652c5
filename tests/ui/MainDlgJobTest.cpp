// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialog's print job prints and says, into PDF files on a print system without a
// server: the pages of the range beside the preview, a range that names none of the list's, and
// the question before a job of many sheets.

#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "support/Printing.h"
#include "ui/MainDlg.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <utility>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// The content choice "양면" in the settings.
constexpr uint32_t kTwoSided = 3;

} // namespace

class MainDlgJobTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    QString m_data; // a list of three pages, 101 cards

    // Prints the list into the file `name` of the home, with the range typed and the copies
    // chosen; the file's path.
    QString PrintInto(CMainDlg& dialog, const QString& name, const QString& range, int copies,
                      SeenBox* seen = nullptr) const
    {
        // A new file each time: the save dialog asks nothing.
        const QString pdf = m_home.FilePath(name);
        QFile::remove(pdf);
        QLineEdit* edit = Control<QLineEdit>(dialog, u"pageRange"_s);
        edit->clear();
        QTest::keyClicks(edit, range);
        Choose(Combo(dialog, u"copiesCombo"_s), copies - 1);
        const SeenBox shown = RunDismissingBoxes([&] { PrintAndWait(dialog); }, {}, SaveTo(pdf));
        if (seen != nullptr)
            *seen = shown;
        return pdf;
    }

private Q_SLOTS:
    void initTestCase()
    {
        UseAbsentPrintServer();
        QVERIFY(m_home.SetUp());
        m_data = m_home.MakeData(u"data"_s, {{u"three-pages.txt"_s, 101}});
    }

    // The column right of the preview is tabbed from top to bottom, along a row from the left.
    void theFreeColumnIsTabbedTopToBottom()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        constexpr int kColumnLeft = 536 * 6 / 4; // dialog units to pixels
        QStringList tabbed;
        QList<QWidget*> controls;
        for (QWidget* at = dialog.nextInFocusChain(); at != &dialog; at = at->nextInFocusChain()) {
            if (at->parentWidget() == &dialog && at->x() >= kColumnLeft &&
                (at->focusPolicy() & Qt::TabFocus)) {
                tabbed.append(at->objectName());
                controls.append(at);
            }
        }
        QVERIFY2(controls.size() > 10, qPrintable(tabbed.join(u' ')));
        std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        QStringList placed;
        for (const QWidget* control : controls)
            placed.append(control->objectName());
        QCOMPARE(tabbed, placed);
    }

    // A layout's dialog cancelled changes nothing, so the last job's line stays; a layout chosen
    // leaves it behind.
    void aCancelledLayoutDialogKeepsTheLastResult()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        PrintInto(dialog, u"kept.pdf"_s, {}, 1);
        auto* line = Control<QLabel>(dialog, u"printLine"_s);
        const QString printed = line->text();
        QVERIFY(!printed.isEmpty());
        QComboBox* layouts = Combo(dialog, u"layoutCombo"_s);
        for (const QString& entry : {u"새 배치…"_s, u"다른 용지…"_s}) {
            const SeenBox seen =
                RunDismissingBoxes([&] { ChooseFromList(layouts, layouts->findText(entry)); }, {},
                                   [](QDialog* shown) { shown->reject(); });
            QCOMPARE(seen.otherDialogs, 1);
            QCOMPARE(line->text(), printed);
        }
        Choose(layouts, layouts->findText(u"a4-8"_s));
        QCOMPARE(line->text(), QString());
    }

    // Right of the preview, "인쇄 범위" and its line, empty for every page.
    void theRangeStandsInTheFreeColumn()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        auto* label = Control<QLabel>(dialog, u"pageRangeLabel"_s);
        auto* edit = Control<QLineEdit>(dialog, u"pageRange"_s);
        QVERIFY(label != nullptr && edit != nullptr);
        QCOMPARE(label->text(), u"인쇄 범위"_s);
        QCOMPARE(label->buddy(), edit);
        // Dialog units at 6/4 pixel across and 13/8 down.
        QCOMPARE(label->geometry(), QRect(804, 598, 60, 22));
        QCOMPARE(edit->geometry(), QRect(867, 594, 109, 22));
        QCOMPARE(edit->text(), QString());
        QCOMPARE(edit->placeholderText(), u"전체"_s);
        // What no range is written with is not typed.
        QTest::keyClicks(edit, u"2a;5-7"_s);
        QCOMPARE(edit->text(), u"25-7"_s);
    }

    // The pages of the range print alone, every copy of them; two-sided, each with its back.
    // The sides are those the whole list prints. The line then counts what was printed: sheets
    // and pages where they differ, else the pages alone.
    void theRangePrintsItsPagesAlone_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<int>("copies");
        // The pages of the whole list's PDF, from 0, that the range's PDF holds in turn.
        QTest::addColumn<QList<int>>("sides");
        QTest::addColumn<QString>("printed"); // as the line says it
        QTest::newRow("page 2 alone") << u"2"_s << false << 1 << QList<int>{1} << u"1쪽"_s;
        QTest::newRow("two pages, twice")
            << u"3, 1"_s << false << 2 << QList<int>{0, 2, 0, 2} << u"4쪽"_s;
        QTest::newRow("two-sided page 2")
            << u"2"_s << true << 1 << QList<int>{2, 3} << u"1장(2쪽)"_s;
        QTest::newRow("two-sided, twice")
            << u"1, 3"_s << true << 2 << QList<int>{0, 1, 4, 5, 0, 1, 4, 5} << u"4장(8쪽)"_s;
    }

    void theRangePrintsItsPagesAlone()
    {
        QFETCH(QString, range);
        QFETCH(bool, twoSided);
        QFETCH(int, copies);
        QFETCH(QList<int>, sides);
        QFETCH(QString, printed);
        AppSettings settings;
        settings.toPrint = twoSided ? kTwoSided : 0;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 3"_s);
        const QList<QImage> whole = PdfPages(PrintInto(dialog, u"whole.pdf"_s, {}, 1));
        QCOMPARE(whole.size(), twoSided ? 6 : 3);

        auto* line = Control<QLabel>(dialog, u"printLine"_s);
        QCOMPARE(line->text(),
                 (twoSided ? u"3장(6쪽)을 %1에 저장했습니다"_s : u"3쪽을 %1에 저장했습니다"_s)
                     .arg(m_home.FilePath(u"whole.pdf"_s)));

        SeenBox seen;
        const QString pdf = PrintInto(dialog, u"range.pdf"_s, range, copies, &seen);
        QCOMPARE(seen.count, 0);
        QCOMPARE(line->text(), u"%1을 %2에 저장했습니다"_s.arg(printed, pdf));
        const QList<QImage> pages = PdfPages(pdf);
        QCOMPARE(pages.size(), sides.size());
        for (int i = 0; i < sides.size(); ++i)
            QVERIFY2(pages[i] == whole[sides[i]],
                     qPrintable(u"page %1 is not the list's %2"_s.arg(i + 1).arg(sides[i] + 1)));
    }

    // A job of more than 50 sheets asks first, naming its sheets and pages, and "아니요" prints
    // nothing: no file is asked for. Up to 50 it goes straight to the file. The sheets are those
    // of the range's pages and of every copy; two-sided, a back is on its front's sheet.
    void aJobOfManySheetsAsksFirst_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<QString>("question"); // empty: none
        QTest::newRow("60 sheets")
            << QString() << false << u"20"_s << u"60장(60쪽)을 인쇄할까요?"_s;
        QTest::newRow("50 sheets") << u"1-2"_s << false << u"25"_s << QString();
        QTest::newRow("51 of one page")
            << u"2"_s << false << u"51"_s << u"51장(51쪽)을 인쇄할까요?"_s;
        QTest::newRow("two-sided, 60 sheets")
            << QString() << true << u"20"_s << u"60장(120쪽)을 인쇄할까요?"_s;
        QTest::newRow("two-sided, 50 sheets") << u"2"_s << true << u"50"_s << QString();
        QTest::newRow("thousands grouped")
            << QString() << true << u"999"_s << u"2,997장(5,994쪽)을 인쇄할까요?"_s;
    }

    void aJobOfManySheetsAsksFirst()
    {
        QFETCH(QString, range);
        QFETCH(bool, twoSided);
        QFETCH(QString, copies);
        QFETCH(QString, question);
        AppSettings settings;
        settings.toPrint = twoSided ? kTwoSided : 0;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QTest::keyClicks(Control<QLineEdit>(dialog, u"pageRange"_s), range);
        QComboBox* copiesBox = Combo(dialog, u"copiesCombo"_s);
        copiesBox->lineEdit()->selectAll();
        QTest::keyClicks(copiesBox->lineEdit(), copies);
        QCOMPARE(copiesBox->currentText(), copies);

        // The save dialog, should it come, is cancelled: nothing prints either way.
        const SeenBox seen = RunDismissingBoxes([&] { PrintAndWait(dialog); }, {},
                                                [](QDialog* shown) { shown->reject(); });
        if (question.isEmpty()) {
            QCOMPARE(seen.count, 0);
            QCOMPARE(seen.otherDialogs, 1);
        } else {
            QCOMPARE(seen.count, 1);
            QCOMPARE(seen.text, question);
            QCOMPARE(seen.title, u"새김틀"_s);
            QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(seen.icon, QMessageBox::NoIcon);
            QCOMPARE(seen.parent, &dialog);
            QVERIFY(seen.modal);
            QCOMPARE(seen.otherDialogs, 0);
        }
        QVERIFY(Control<QPushButton>(dialog, u"printButton"_s)->isEnabled());
        QCOMPARE(Control<QLabel>(dialog, u"printLine"_s)->text(), QString());
    }

    // The copies box takes the copies the command line takes, 1 to 999, and never a 0: a key
    // that would make one is refused, and so is one beyond 999.
    void theCopiesAreOneTo999_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << u"0"_s << QString();
        QTest::newRow("00") << u"00"_s << QString();
        QTest::newRow("a leading 0") << u"05"_s << u"5"_s;
        QTest::newRow("a 0 after a digit") << u"50"_s << u"50"_s;
        QTest::newRow("999") << u"999"_s << u"999"_s;
        QTest::newRow("1000") << u"1000"_s << u"100"_s;
        QTest::newRow("a sign") << u"+7"_s << u"7"_s;
    }

    void theCopiesAreOneTo999()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QLineEdit* copies = Combo(dialog, u"copiesCombo"_s)->lineEdit();
        QVERIFY(copies != nullptr);
        copies->clear();
        QTest::keyClicks(copies, typed);
        QCOMPARE(copies->text(), shown);
        // Typed in front of a number, a 0 is refused too.
        copies->setText(u"12"_s);
        copies->home(false);
        QTest::keyClicks(copies, u"0"_s);
        QCOMPARE(copies->text(), u"12"_s);
    }

    // A range that names no pages of the list is told, naming the pages there are, before
    // anything prints: no file is asked for or written.
    void aRangeOfNoPagesOfTheListIsRefused_data()
    {
        QTest::addColumn<QString>("range");
        QTest::newRow("page 0") << u"0"_s;
        QTest::newRow("beyond the last") << u"2, 4"_s;
        QTest::newRow("backwards") << u"3-1"_s;
        QTest::newRow("a comma too many") << u"1,,2"_s;
        QTest::newRow("an open range") << u"2-"_s;
    }

    void aRangeOfNoPagesOfTheListIsRefused()
    {
        QFETCH(QString, range);
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        SeenBox seen;
        const QString pdf = PrintInto(dialog, u"refused.pdf"_s, range, 1, &seen);
        VerifyProgramMessage(
            seen, &dialog,
            u"인쇄 범위가 올바르지 않습니다. 1부터 3까지의 페이지를 적어 주세요 (예: 2, 5-7)"_s);
        QCOMPARE(seen.otherDialogs, 0);
        QVERIFY(!QFileInfo::exists(pdf));
        QCOMPARE(Control<QLabel>(dialog, u"printLine"_s)->text(), QString());
    }
};

QTEST_MAIN(MainDlgJobTest)
#include "MainDlgJobTest.moc"
