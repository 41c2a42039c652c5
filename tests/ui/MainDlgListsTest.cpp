// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's word lists beyond choosing one: the loaded list read again when its file is saved
// again, and kept when the file goes; lists opened from any folder; how the narrow file list shows
// long names and names in both folders.

#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "support/Printing.h"
#include "ui/MainDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <cstdio>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// Long enough for a slow machine; each wait ends as soon as its condition holds.
constexpr int kWatchTimeout = 30000;

QString ListLine(const QWidget& dialog)
{
    return Control<QLabel>(dialog, u"listLine"_s)->text();
}

// Answers the file dialog as the user does, noting the folder it starts in and its filters: `path`
// typed into its name box and accepted, or the dialog cancelled for an empty one.
std::function<void(QDialog*)> OpenFile(const QString& path, QString& startedIn,
                                       QStringList& filters)
{
    return [&, path](QDialog* shown) {
        auto* open = qobject_cast<QFileDialog*>(shown);
        QVERIFY(open != nullptr);
        startedIn = open->directory().absolutePath();
        filters = open->nameFilters();
        if (path.isEmpty()) {
            shown->reject();
            return;
        }
        open->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(path);
        shown->accept();
    };
}

} // namespace

class MainDlgListsTest : public QObject
{
    Q_OBJECT

private:
    CDialogHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.SetUp()); }

    // Saved again meanwhile, by a new file renamed over it or in place, the loaded list is read
    // again with the preview on its page, or on the last when the list is shorter now, and the
    // list's line says so.
    void anEditedListIsReadAgain()
    {
        const QString data = m_home.MakeData(u"data/edited"_s, {{u"words.txt"_s, 120}});
        const QString file = data + u"/words.txt"_s;
        AppSettings settings;
        CMainDlg dialog(settings, data.toStdString());
        dialog.show();
        QCOMPARE(dialog.WordList().Words().size(), size_t(120));
        QCOMPARE(ListLine(dialog), QString());
        Click(dialog, u"nextPage"_s);
        QCOMPARE(dialog.PreviewPage(), 1);

        const SeenBox seen = RunDismissingBoxes([&] {
            // Still open elsewhere, the old file lives on beside the new one.
            QFile held(file);
            QVERIFY(held.open(QIODevice::ReadOnly));
            WriteFile(file + u".new"_s, ListOf(160));
            QCOMPARE(std::rename(QFile::encodeName(file + u".new"_s).constData(),
                                 QFile::encodeName(file).constData()),
                     0);
            QTRY_COMPARE_WITH_TIMEOUT(dialog.WordList().Words().size(), size_t(160), kWatchTimeout);
            QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 4"_s);
            QCOMPARE(dialog.PreviewPage(), 1);
            QCOMPARE(ListLine(dialog), u"목록을 다시 읽었습니다"_s);

            // The file renamed over it is the one watched now.
            WriteFile(file, ListOf(30));
            QTRY_COMPARE_WITH_TIMEOUT(dialog.WordList().Words().size(), size_t(30), kWatchTimeout);
            QCOMPARE(dialog.PreviewPage(), 0);
            QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 1"_s);
        });
        QCOMPARE(seen.count, 0);

        // Another list loaded leaves the line behind.
        WriteFile(data + u"/other.txt"_s, ListOf(5));
        dialog.LoadWordList((data + u"/other.txt"_s).toStdString());
        QCOMPARE(ListLine(dialog), QString());
    }

    // A list whose file is deleted keeps its cards, and the line, on one line of its own, says that
    // they can be printed. When the file comes back it is read again.
    void aRemovedListKeepsItsCards()
    {
        const QString data = m_home.MakeData(u"data/removed"_s, {{u"words.txt"_s, 60}});
        const QString file = data + u"/words.txt"_s;
        AppSettings settings;
        CMainDlg dialog(settings, data.toStdString());
        dialog.show();
        QCOMPARE(dialog.WordList().Words().size(), size_t(60));

        QVERIFY(QFile::remove(file));
        QTRY_COMPARE_WITH_TIMEOUT(ListLine(dialog), u"지워진 목록도 인쇄할 수 있습니다"_s,
                                  kWatchTimeout);
        QCOMPARE(dialog.WordList().Words().size(), size_t(60));
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 2"_s);
        const QLabel* line = Control<QLabel>(dialog, u"listLine"_s);
        QVERIFY(line->heightForWidth(line->width()) <= line->height());

        WriteFile(file, ListOf(10));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.WordList().Words().size(), size_t(10), kWatchTimeout);
        QCOMPARE(ListLine(dialog), u"목록을 다시 읽었습니다"_s);
    }

    // The cards of a deleted list print even once the folders, read again, hold no list at all.
    void theCardsOfTheLastListRemovedStillPrint()
    {
        const QString data = m_home.MakeData(u"data/last"_s, {{u"words.txt"_s, 60}});
        AppSettings settings;
        CMainDlg dialog(settings, data.toStdString());
        dialog.show();
        QVERIFY(QFile::remove(data + u"/words.txt"_s));
        QTRY_COMPARE_WITH_TIMEOUT(ListLine(dialog), u"지워진 목록도 인쇄할 수 있습니다"_s,
                                  kWatchTimeout);
        QEvent active(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&dialog, &active);
        QVERIFY(dialog.FilePaths().empty());

        const QString pdf = m_home.FilePath(u"last.pdf"_s);
        const SeenBox seen = RunDismissingBoxes([&] { PrintAndWait(dialog); }, {}, SaveTo(pdf));
        QCOMPARE(seen.count, 0);
        QCOMPARE(PdfPageCount(pdf), std::optional<int>(2));
    }

    // A list saved broken fails its load as any load does, told in a message box; the line says
    // nothing of a reading.
    void aListSavedBrokenIsTold()
    {
        const QString data = m_home.MakeData(u"data/broken"_s, {{u"words.txt"_s, 60}});
        AppSettings settings;
        CMainDlg dialog(settings, data.toStdString());
        dialog.show();
        bool told = false;
        const SeenBox seen = RunDismissingBoxes(
            [&] {
                WriteFile(data + u"/words.txt"_s, "[other]\n天 하늘\n");
                QTRY_VERIFY_WITH_TIMEOUT(told, kWatchTimeout);
            },
            [&](QMessageBox*) { told = true; });
        VerifyProgramMessage(
            seen, &dialog,
            u"데이타 읽기 실패(1)\n[data] 줄이 없습니다. 단어들 위에 [data] 한 줄을 넣어 주세요.\nwords.txt"_s);
        QVERIFY(dialog.WordList().Words().empty());
        QCOMPARE(PageCountText(dialog), QString());
        QCOMPARE(ListLine(dialog), QString());
    }

    // "다른 폴더의 목록 열기…" loads a list from any folder and offers it first from then on, the
    // last opened on top; the dialog starts in the folder the last one came from, which the
    // settings keep. A list offered already is chosen where it is; a dialog cancelled changes
    // nothing.
    void listsFromAnyFolder()
    {
        const QString user = m_home.UseUserData(u"other"_s);
        WriteFile(user + u"/가.txt"_s, ListOf(3));
        const QString data = m_home.MakeData(u"data/other"_s, {{u"words.txt"_s, 4}});
        const QString away = m_home.MakeData(u"away"_s, {{u"교재.txt"_s, 7}});
        const QString further = m_home.MakeData(u"further"_s, {{u"둘.txt"_s, 8}});
        AppSettings settings;
        CMainDlg dialog(settings, data.toStdString());
        dialog.show();
        QTreeView* list = FileList(dialog);
        const auto* button = Control<QPushButton>(dialog, u"otherFolderButton"_s);
        QCOMPARE(button->text(), u"다른 폴더의 목록 열기…"_s);
        QVERIFY(button->isVisible());

        QString startedIn;
        QStringList filters;
        auto open = [&](const QString& path) {
            return RunDismissingBoxes([&] { Click(dialog, u"otherFolderButton"_s); }, {},
                                      OpenFile(path, startedIn, filters));
        };
        SeenBox seen = open(away + u"/교재.txt"_s);
        QCOMPARE(seen.count, 0);
        QCOMPARE(seen.otherDialogs, 1);
        QCOMPARE(startedIn, QDir::homePath());
        QCOMPARE(filters, QStringList{u"단어 목록 (*.txt)"_s});
        QCOMPARE(ShownNames(list), (QStringList{u"교재.txt"_s, u"가.txt"_s, u"words.txt"_s}));
        QCOMPARE(RowToolTip(list, 0), away + u"/교재.txt"_s);
        QCOMPARE(SelectedRows(list), QList<int>{0});
        QCOMPARE(dialog.WordList().Words().size(), size_t(7));
        QCOMPARE(QString::fromStdU16String(settings.otherListFolder), away);

        // Read again as the window comes back, the folders keep it first.
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&dialog, &activation);
        QCOMPARE(ShownNames(list).first(), u"교재.txt"_s);

        seen = open(further + u"/둘.txt"_s);
        QCOMPARE(startedIn, away);
        QCOMPARE(ShownNames(list),
                 (QStringList{u"둘.txt"_s, u"교재.txt"_s, u"가.txt"_s, u"words.txt"_s}));
        QCOMPARE(dialog.WordList().Words().size(), size_t(8));
        QCOMPARE(QString::fromStdU16String(settings.otherListFolder), further);

        // The program's own list, opened through the dialog, is the row it has.
        seen = open(data + u"/words.txt"_s);
        QCOMPARE(ShownNames(list).size(), 4);
        QCOMPARE(SelectedRows(list), QList<int>{3});
        QCOMPARE(dialog.WordList().Words().size(), size_t(4));
        QCOMPARE(QString::fromStdU16String(settings.otherListFolder), data);

        seen = open(QString());
        QCOMPARE(seen.otherDialogs, 1);
        QCOMPARE(startedIn, data);
        QCOMPARE(ShownNames(list).size(), 4);
        QCOMPARE(dialog.WordList().Words().size(), size_t(4));
        QCOMPARE(QString::fromStdU16String(settings.otherListFolder), data);
    }

    // A long name keeps its start and its end, each row's tooltip is its whole path, and of a
    // name in both folders the user's row says that it is the user's.
    void namesShowWhatTellsThemApart()
    {
        const QString user = m_home.UseUserData(u"names"_s);
        const QString longName = u"교육용 기초 한자 0001-0100.txt"_s;
        WriteFile(user + u"/가.txt"_s, ListOf(3));
        WriteFile(user + u'/' + longName, ListOf(3));
        const QString data = m_home.MakeData(u"data/names"_s, {{u"가.txt"_s, 3}, {u"나.txt"_s, 3}});
        AppSettings settings;
        CMainDlg dialog(settings, data.toStdString());
        dialog.show();
        QTreeView* list = FileList(dialog);

        QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
        QCOMPARE(ShownNames(list),
                 (QStringList{u"가.txt (내 목록)"_s, longName, u"가.txt"_s, u"나.txt"_s}));
        const QStringList paths = {user + u"/가.txt"_s, user + u'/' + longName, data + u"/가.txt"_s,
                                   data + u"/나.txt"_s};
        for (int row = 0; row < int(paths.size()); ++row) {
            QCOMPARE(RowToolTip(list, row), paths[row]);
        }
        // Too long for the column: the view cuts it in the middle.
        QVERIFY(list->fontMetrics().horizontalAdvance(longName) > list->columnWidth(0));
    }
};

QTEST_MAIN(MainDlgListsTest)
#include "MainDlgListsTest.moc"
