// SPDX-License-Identifier: GPL-3.0-or-later
// The list maker of the dialog: a text's Hanja in a table of readings and strokes, its rows
// changed, moved and removed, saved into the user's folder and loaded; a list of the user's
// edited in the same table, keeping its other lines.

#include "ui/ListMakerDlg.h"

#include "messages/Messages.h"
#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "ui/MainDlg.h"
#include "ui/QtText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// The tables of a few Hanja: 而 is in neither.
constexpr char kUnihanLines[] = "4E0D\t4\t一\tE\t부:0N 불:0E\n"
                                "5B78\t16\t子\tE\t학:0E\n"
                                "6A02\t15\t木\tE\t낙:0 락:0E 악:0N 요:0N\n";
constexpr char kHanjaLines[] = "낙:樂:즐길 낙\n락:樂:즐거울 락, 즐길 락\n악:樂:노래 악\n"
                               "학:學:배울 학\n부:不:아닐 부\n불:不:아닐 불\n";

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)");
}

CListMakerDlg* Maker(const QWidget& dialog)
{
    return dialog.findChild<CListMakerDlg*>();
}

QTableWidget* Table(const QWidget& maker)
{
    return Control<QTableWidget>(maker, u"listTable"_s);
}

QComboBox* Reading(const QWidget& maker, int row)
{
    return qobject_cast<QComboBox*>(Table(maker)->cellWidget(row, 1));
}

// Each row as "字|reading|strokes".
QStringList Rows(const QWidget& maker)
{
    QStringList rows;
    const QTableWidget* table = Table(maker);
    for (int row = 0; row < table->rowCount(); ++row) {
        rows.append(table->item(row, 0)->text() + u'|' + Reading(maker, row)->currentText() + u'|' +
                    table->item(row, 2)->text());
    }
    return rows;
}

void ClickOnRow(const QWidget& maker, int row, const QString& button)
{
    Table(maker)->setCurrentCell(row, 0);
    Click(maker, button);
}

} // namespace

class ListMakerDlgTest : public QObject
{
    Q_OBJECT

private:
    CDialogHome m_home;
    HanjaTablePaths m_tables;

    // A dialog over the data folder `data` with the test's tables, shown.
    std::unique_ptr<CMainDlg> Dialog(AppSettings& settings, const QString& data)
    {
        auto dialog = std::make_unique<CMainDlg>(settings, data.toStdString());
        dialog->SetHanjaTables(m_tables);
        dialog->show();
        return dialog;
    }

    // Types `name` and saves; the boxes seen meanwhile, each answered by `inspect`.
    static SeenBox SaveAs(CListMakerDlg& maker, const QString& name,
                          const std::function<void(QMessageBox*)>& inspect = {})
    {
        Control<QLineEdit>(maker, u"listName"_s)->setText(name);
        return RunDismissingBoxes([&] { Click(maker, u"saveButton"_s); }, inspect);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        m_tables = {m_home.FilePath(u"HanjaTable.txt"_s).toStdString(),
                    m_home.FilePath(u"hanja.txt"_s).toStdString()};
        WriteFile(m_home.FilePath(u"HanjaTable.txt"_s), kUnihanLines);
        WriteFile(m_home.FilePath(u"hanja.txt"_s), kHanjaLines);
    }

    // A pasted text's Hanja, each once as first seen with the rule's reading and its strokes;
    // one reading chosen, one typed, a row moved up and one removed; saved, the list is in the
    // user's folder as --make-list writes one, offered and loaded.
    void aPastedTextBecomesALoadedList()
    {
        const QString folder = m_home.UseUserData(u"pasted"_s);
        const QString data = m_home.MakeData(u"data/pasted"_s, {{u"other.txt"_s, 3}});
        AppSettings settings;
        const auto dialog = Dialog(settings, data);
        Click(*dialog, u"newListButton"_s);
        CListMakerDlg* maker = Maker(*dialog);
        QVERIFY(maker != nullptr);
        QVERIFY(maker->isModal());
        QVERIFY(!Control<QLabel>(*maker, u"tablesLine"_s)->isVisibleTo(maker));

        Control<QPlainTextEdit>(*maker, u"listText"_s)
            ->insertPlainText(u"學而 樂, 不學 abc 樂不 하늘"_s);
        QCOMPARE(Rows(*maker), (QStringList{u"學|배울 학|16"_s, u"而||"_s, u"樂|즐거울 락|15"_s,
                                            u"不|아닐 불|4"_s}));
        QCOMPARE(Reading(*maker, 2)->count(), 5); // 즐거울 락, 즐길 낙, 즐길 락, 노래 악, 요
        Reading(*maker, 2)->setCurrentIndex(Reading(*maker, 2)->findText(u"노래 악"_s));
        QLineEdit* typed = Reading(*maker, 1)->lineEdit();
        // Typed over, as an input method puts in what it composed.
        typed->selectAll();
        typed->insert(u"말 이을 이"_s);
        ClickOnRow(*maker, 2, u"upButton"_s);
        ClickOnRow(*maker, 3, u"removeButton"_s);
        QCOMPARE(Rows(*maker),
                 (QStringList{u"學|배울 학|16"_s, u"樂|노래 악|15"_s, u"而|말 이을 이|"_s}));

        const SeenBox seen = SaveAs(*maker, u"고전"_s);
        QCOMPARE(seen.count, 0);
        QCOMPARE(ReadAll(folder + u"/고전.txt"_s),
                 QByteArray("[data]\n學 배울 학\n樂 노래 악\n而 말 이을 이\n"));
        QCOMPARE(ShownNames(FileList(*dialog)), (QStringList{u"고전.txt"_s, u"other.txt"_s}));
        QVERIFY(RowSelected(FileList(*dialog), 0));
        QCOMPARE(dialog->WordList().Words().size(), size_t(3));
        QCOMPARE(Text(dialog->WordList().FileTitle()), u"고전"_s);
        QTRY_VERIFY(Maker(*dialog) == nullptr);
    }

    // A name the user's folder holds already is replaced only when the question is answered "예".
    void aListIsReplacedOnlyWhenAsked()
    {
        const QString folder = m_home.UseUserData(u"replace"_s);
        const QString data = m_home.MakeData(u"data/replace"_s, {});
        const QByteArray old("[data]\n天 하늘 천\n");
        WriteFile(folder + u"/고전.txt"_s, old);
        AppSettings settings;
        const auto dialog = Dialog(settings, data);
        Click(*dialog, u"newListButton"_s);
        CListMakerDlg* maker = Maker(*dialog);
        QVERIFY(maker != nullptr);
        Control<QPlainTextEdit>(*maker, u"listText"_s)->insertPlainText(u"學"_s);

        SeenBox seen = SaveAs(*maker, u"고전"_s);
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.text, Tr(kListExistsFormat).arg(u"고전.txt"_s));
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(ReadAll(folder + u"/고전.txt"_s), old);
        QVERIFY(maker->isVisible());

        seen = SaveAs(*maker, u"고전"_s, AnswerYes);
        QCOMPARE(seen.count, 1);
        QCOMPARE(ReadAll(folder + u"/고전.txt"_s), QByteArray("[data]\n學 배울 학\n"));
        QCOMPARE(Text(dialog->WordList().Words()[0].hanja), u"學"_s);
    }

    // "편집…" opens the loaded list's cards; saved, the list keeps its comments and other
    // sections, and is loaded again. Without a loaded list there is nothing to edit.
    void anEditedListKeepsItsOtherLines()
    {
        const QString folder = m_home.UseUserData(u"edit"_s);
        AppSettings settings;
        const QString empty = m_home.MakeData(u"data/none"_s, {});
        QVERIFY(!Control<QPushButton>(*Dialog(settings, empty), u"editListButton"_s)->isEnabled());

        const QString data = m_home.MakeData(u"data/edit"_s, {{u"other.txt"_s, 3}});
        WriteFile(folder + u"/메모.txt"_s,
                  "; 내 목록\r\n[info]\nby = 선생님\n[data]\n天 하늘 천\n地 땅 지\n; 끝\n");
        const auto dialog = Dialog(settings, data);
        QCOMPARE(Text(dialog->WordList().FileTitle()), u"메모"_s);
        QVERIFY(Control<QPushButton>(*dialog, u"editListButton"_s)->isEnabled());
        Click(*dialog, u"editListButton"_s);
        CListMakerDlg* maker = Maker(*dialog);
        QVERIFY(maker != nullptr);
        QCOMPARE(Rows(*maker), (QStringList{u"天|하늘 천|"_s, u"地|땅 지|"_s}));
        QCOMPARE(Control<QLineEdit>(*maker, u"listName"_s)->text(), u"메모"_s);
        ClickOnRow(*maker, 0, u"removeButton"_s);

        const SeenBox seen = SaveAs(*maker, u"메모"_s);
        QCOMPARE(seen.count, 0);
        QCOMPARE(ReadAll(folder + u"/메모.txt"_s),
                 QByteArray("; 내 목록\r\n[info]\nby = 선생님\n[data]\n地 땅 지\n; 끝\n"));
        QCOMPARE(Text(dialog->WordList().Words()[0].hanja), u"地"_s);
        QCOMPARE(dialog->WordList().Words().size(), size_t(1));
    }

    // Tables that cannot be read are named, and the readings are typed.
    void missingTablesAreTold()
    {
        m_home.UseUserData(u"tables"_s);
        const QString data = m_home.MakeData(u"data/tables"_s, {});
        AppSettings settings;
        CMainDlg dialog(settings, data.toStdString());
        const QString missing = m_home.FilePath(u"missing.txt"_s);
        dialog.SetHanjaTables({m_tables.unihan, missing.toStdString()});
        dialog.show();
        Click(dialog, u"newListButton"_s);
        CListMakerDlg* maker = Maker(dialog);
        QVERIFY(maker != nullptr);
        const QLabel* line = Control<QLabel>(*maker, u"tablesLine"_s);
        QVERIFY(line->isVisibleTo(maker));
        QCOMPARE(line->text(),
                 Tr(kListTablesUnreadFormat).arg(missing) + u'\n' + Tr(kTypeReadingsText));
        Control<QPlainTextEdit>(*maker, u"listText"_s)->insertPlainText(u"學"_s);
        QCOMPARE(Rows(*maker), QStringList{u"學|학|16"_s});
        QVERIFY(Reading(*maker, 0)->isEditable());
    }
};

QTEST_MAIN(ListMakerDlgTest)
#include "ListMakerDlgTest.moc"
