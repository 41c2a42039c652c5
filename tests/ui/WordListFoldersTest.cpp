// SPDX-License-Identifier: GPL-3.0-or-later
// The word-list folders as the file list's model: which lists it offers in which order, and how
// it follows the folders when they change, the loaded list staying loaded and selected.

#include "ui/WordListFolders.h"

#include "support/Dialog.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// Each file is named by its folder, "user/" or "data/", then its name.
void WriteLists(const QDir& root, const QStringList& files)
{
    for (const QString& file : files) {
        // QFileInfo("data/a.txt").path() is "data", so a folder is made only when a file goes into
        // it. With names from data/ alone, user/ does not exist at all, and Refresh() has to cope
        // with that. mkpath also succeeds on a folder already there.
        QVERIFY(root.mkpath(QFileInfo(file).path()));
        WriteFile(root.filePath(file), ListOf(3));
    }
}

// What a row of the user's folder shows after its name when the program's folder has the name.
const QString kMark = u" (내 목록)"_s;

// The lists' rows as "user/<name>" or "data/<name>", with the mark when the row shows it, read back
// from what each row shows: its name, and its tooltip, the whole path.
QStringList Rows(const CWordListFolders& folders, const QDir& root)
{
    QStringList rows;
    // Counts by Paths(), not rowCount(): with no lists the model still has one row, the line that
    // names the folders, and that row must not be read as a list here.
    for (int row = 0; row < int(folders.Paths().size()); ++row) {
        const QModelIndex index = folders.index(row);
        const QString path = index.data(Qt::ToolTipRole).toString();
        QString name = index.data().toString();
        const bool marked = name.endsWith(kMark);
        if (marked) {
            name.chop(kMark.size());
        }
        // The tooltip's path has to be one of the two folders plus the name shown. Any other
        // pairing gives a "? name at path" entry, which equals no expected row and prints both
        // halves in the failure message.
        rows.append(path == root.filePath(u"user/"_s + name) ||
                            path == root.filePath(u"data/"_s + name)
                        ? root.relativeFilePath(path) + (marked ? kMark : QString())
                        : u"? "_s + name + u" at "_s + path);
    }
    return rows;
}

} // namespace

// Each test builds its own temporary root with a user/ and a data/ folder below it, so none
// depends on files another has left.
class WordListFoldersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs order() once for each row added here, pairing the two by the _data suffix. The
    // files are mostly given out of the expected order, so that listing them as they were written
    // would not pass.
    void order_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("rows");
        // Compared character by character, 단원10 would come before 단원2, as "1" sorts before "2".
        // The digits have to be taken as whole numbers: 1, 2, 10.
        QTest::newRow("numbers in Korean names count as numbers")
            << QStringList{u"data/단원10.txt"_s, u"data/단원2.txt"_s, u"data/단원1.txt"_s}
            << QStringList{u"data/단원1.txt"_s, u"data/단원2.txt"_s, u"data/단원10.txt"_s};
        // By code value "b" would come before each Hangul syllable, so a plain string comparison
        // fails this row.
        QTest::newRow("Hangul in its own order, before Latin letters")
            << QStringList{u"data/다.txt"_s, u"data/가.txt"_s, u"data/b.txt"_s, u"data/나.txt"_s}
            << QStringList{u"data/가.txt"_s, u"data/나.txt"_s, u"data/다.txt"_s, u"data/b.txt"_s};
        // One sort over both folders would put 가 ahead of 목록9. The folder decides first, and names
        // are compared only within it.
        QTest::newRow("the user's folder first, each in its own order")
            << QStringList{u"data/가.txt"_s, u"user/목록10.txt"_s, u"data/단원2.txt"_s,
                           u"user/목록9.txt"_s}
            << QStringList{u"user/목록9.txt"_s, u"user/목록10.txt"_s, u"data/가.txt"_s,
                           u"data/단원2.txt"_s};
        // Only the user's row gets the mark. The program's 가.txt shows its bare name, and 나.txt,
        // found in one folder alone, stays unmarked.
        QTest::newRow("a name in both folders shows twice, the user's marked")
            << QStringList{u"data/가.txt"_s, u"user/가.txt"_s, u"user/나.txt"_s}
            << QStringList{u"user/가.txt"_s + kMark, u"user/나.txt"_s, u"data/가.txt"_s};
        // The extension counts without case, so a.TXT is a list, and it must end the name, so
        // b.txt.bak is not.
        QTest::newRow("only word lists")
            << QStringList{u"data/a.TXT"_s, u"data/notes.doc"_s, u"user/b.txt.bak"_s}
            << QStringList{u"data/a.TXT"_s};
    }

    // The order whatever the folders give, each row's path its folder and its name.
    void order()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        const QDir root(dir.path());
        WriteLists(root, files);
        CWordListFolders folders(root.filePath(u"user"_s).toStdString(),
                                 root.filePath(u"data"_s).toStdString());
        // The constructor reads no folder: until the first Refresh() there is no row, not even the
        // line that names the folders.
        QCOMPARE(folders.rowCount(), 0);
        QVERIFY(folders.Refresh());
        QCOMPARE(Rows(folders, root), rows);
        QCOMPARE(int(folders.Paths().size()), rows.size());
        for (int row = 0; row < rows.size(); ++row) {
            // The mark belongs to the text shown and never to the path, so it is taken off the
            // expected row before the comparison. Row n of the model and Paths()[n] must mean the
            // same file.
            QCOMPARE(folders.Paths()[size_t(row)].native(),
                     root.filePath(QString(rows[row]).remove(kMark)).toStdString());
            QCOMPARE(folders.flags(folders.index(row)) & Qt::ItemIsSelectable,
                     Qt::ItemIsSelectable);
        }
        QCOMPARE(folders.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"파일 목록"_s);
    }

    // No lists: one row that cannot be chosen names both folders.
    void noListsNameBothFolders()
    {
        QTemporaryDir dir;
        const QDir root(dir.path());
        // data/ holds a file, but no word list, and user/ is not created. The line must name both
        // folders all the same.
        WriteLists(root, {u"data/notes.doc"_s});
        CWordListFolders folders(root.filePath(u"user"_s).toStdString(),
                                 root.filePath(u"data"_s).toStdString());
        // Going from no rows to the folders' line counts as a change, so the result is true though
        // no list was found.
        QVERIFY(folders.Refresh());
        const QString where = u"단어 목록(*.txt)을 %1 또는 %2 폴더에 넣어 주세요"_s.arg(
            root.filePath(u"user"_s), root.filePath(u"data"_s));
        QCOMPARE(folders.rowCount(), 1);
        QCOMPARE(folders.index(0).data().toString(), where);
        QCOMPARE(folders.index(0).data(Qt::ToolTipRole).toString(), where);
        QCOMPARE(folders.flags(folders.index(0)), Qt::NoItemFlags);
        QVERIFY(folders.Paths().empty());
        QCOMPARE(folders.NoListsText(), where);
        // Row 0 exists in the model but stands for no list, so it cannot become the loaded one and
        // LoadedRow() stays at -1.
        folders.SetLoadedRow(0);
        QCOMPARE(folders.LoadedRow(), -1);
    }

    void refresh_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("loaded"); // selected, current and loaded; empty for none
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("loadedAfter");
        // These count signals, not rows: {1, 1, 0} is one rowsInserted, one rowsRemoved and no
        // reset.
        QTest::addColumn<QList<int>>("changes"); // rows inserted, rows removed, resets

        const QStringList abc = {u"data/a.txt"_s, u"data/b.txt"_s, u"data/c.txt"_s};
        QTest::newRow("nothing changed signals nothing")
            << abc << u"data/b.txt"_s << QStringList() << QStringList() << abc << u"data/b.txt"_s
            << QList<int>{0, 0, 0};
        // b.txt goes in at row 1, so the loaded c.txt moves from row 1 to row 2.
        QTest::newRow("a list added before the loaded one")
            << QStringList{u"data/a.txt"_s, u"data/c.txt"_s} << u"data/c.txt"_s
            << QStringList{u"data/b.txt"_s} << QStringList() << abc << u"data/c.txt"_s
            << QList<int>{1, 0, 0};
        QTest::newRow("a list removed before the loaded one")
            << abc << u"data/c.txt"_s << QStringList() << QStringList{u"data/a.txt"_s}
            << QStringList{u"data/b.txt"_s, u"data/c.txt"_s} << u"data/c.txt"_s
            << QList<int>{0, 1, 0};
        // Removing a.txt moves b.txt from row 1 to row 0, while d.txt goes in at the end and moves
        // nothing. The two changes are apart, so each has its own signal.
        QTest::newRow("one added and one removed around the loaded one")
            << abc << u"data/b.txt"_s << QStringList{u"data/d.txt"_s}
            << QStringList{u"data/a.txt"_s}
            << QStringList{u"data/b.txt"_s, u"data/c.txt"_s, u"data/d.txt"_s} << u"data/b.txt"_s
            << QList<int>{1, 1, 0};
        // The list that takes over row 1, c.txt, must not inherit the loaded state or the
        // selection.
        QTest::newRow("the loaded list removed")
            << abc << u"data/b.txt"_s << QStringList() << QStringList{u"data/b.txt"_s}
            << QStringList{u"data/a.txt"_s, u"data/c.txt"_s} << QString() << QList<int>{0, 1, 0};
        // The new row goes in at 0 and the loaded data/a.txt moves to row 1. Finding the loaded
        // list again by its name alone could pick the user's file instead.
        QTest::newRow("the user saves a list of a name the program has")
            << QStringList{u"data/a.txt"_s, u"data/b.txt"_s} << u"data/a.txt"_s
            << QStringList{u"user/a.txt"_s} << QStringList()
            << QStringList{u"user/a.txt"_s + kMark, u"data/a.txt"_s, u"data/b.txt"_s}
            << u"data/a.txt"_s << QList<int>{1, 0, 0};
        // user/a.txt keeps row 0 and gains only its mark. No row signal covers that, which is why
        // dataChanged is checked too.
        QTest::newRow("the program gains a name the user has")
            << QStringList{u"user/a.txt"_s, u"user/b.txt"_s} << u"user/a.txt"_s
            << QStringList{u"data/a.txt"_s} << QStringList()
            << QStringList{u"user/a.txt"_s + kMark, u"user/b.txt"_s, u"data/a.txt"_s}
            << u"user/a.txt"_s << QList<int>{1, 0, 0};
        QTest::newRow("the program loses a name the user has")
            << QStringList{u"user/a.txt"_s, u"data/a.txt"_s, u"data/b.txt"_s} << u"user/a.txt"_s
            << QStringList() << QStringList{u"data/a.txt"_s}
            << QStringList{u"user/a.txt"_s, u"data/b.txt"_s} << u"user/a.txt"_s
            << QList<int>{0, 1, 0};
        QTest::newRow("a change with nothing loaded")
            << abc << QString() << QStringList{u"user/z.txt"_s} << QStringList()
            << QStringList{u"user/z.txt"_s} + abc << QString() << QList<int>{1, 0, 0};
        // The row count stays at 1, but that row turns from a list into the folders' line. The
        // model must report this as a reset, not as a row removed.
        QTest::newRow("the last list removed")
            << QStringList{u"data/a.txt"_s} << u"data/a.txt"_s << QStringList()
            << QStringList{u"data/a.txt"_s} << QStringList() << QString() << QList<int>{0, 0, 1};
        QTest::newRow("the first list added")
            << QStringList() << QString() << QStringList{u"data/a.txt"_s} << QStringList()
            << QStringList{u"data/a.txt"_s} << QString() << QList<int>{0, 0, 1};
    }

    // Read again, the lists follow the folders through the rows that changed alone, so that a
    // view's selection stays on the loaded list, which stays loaded; unchanged folders signal
    // nothing.
    void refresh()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, loaded);
        QFETCH(QStringList, added);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, after);
        QFETCH(QString, loadedAfter);
        QFETCH(QList<int>, changes);
        QTemporaryDir dir;
        const QDir root(dir.path());
        // Both folders exist from the start, even when `before` is empty, so the files added and
        // removed are the only difference the second Refresh() can find.
        QVERIFY(root.mkpath(u"user"_s) && root.mkpath(u"data"_s));
        WriteLists(root, before);
        CWordListFolders folders(root.filePath(u"user"_s).toStdString(),
                                 root.filePath(u"data"_s).toStdString());
        QVERIFY(folders.Refresh());
        // replaceInStrings() changes the list it is called on, hence the copies here and below.
        // `before` is written without marks, though a name in both folders already shows one at
        // this point.
        QCOMPARE(QStringList(Rows(folders, root)).replaceInStrings(kMark, QString()), before);
        // Stands in for a view: after the second Refresh() it is never set by hand, so it can
        // follow the loaded list only through the model's signals.
        QItemSelectionModel selection(&folders);
        if (!loaded.isEmpty()) {
            const int row = int(before.indexOf(loaded));
            folders.SetLoadedRow(row);
            selection.setCurrentIndex(folders.index(row), QItemSelectionModel::ClearAndSelect);
        }

        WriteLists(root, added);
        for (const QString& file : removed) {
            QVERIFY(QFile::remove(root.filePath(file)));
        }
        // The spies are made after the first Refresh(), whose own signals would otherwise be
        // counted.
        QSignalSpy inserted(&folders, &QAbstractItemModel::rowsInserted);
        QSignalSpy gone(&folders, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&folders, &QAbstractItemModel::modelReset);
        QSignalSpy shown(&folders, &QAbstractItemModel::dataChanged);
        // Refresh() returns whether anything changed. The extra parentheses keep the commas in the
        // braces from being taken as further macro arguments.
        QCOMPARE(folders.Refresh(), (changes != QList<int>{0, 0, 0}));
        QCOMPARE(Rows(folders, root), after);
        // The rows that stayed are told changed, so that a view shows a mark come or gone.
        if (changes[2] == 0 && changes != QList<int>{0, 0, 0}) {
            // One signal has to span the whole list, from row 0 to the last, new rows included:
            // with three lists after the change, rows 0 to 2.
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0][0].toModelIndex(), folders.index(0));
            QCOMPARE(shown[0][1].toModelIndex(), folders.index(int(after.size()) - 1));
        }
        // The folders' line in place of the lists.
        QCOMPARE(folders.rowCount(), std::max(1, int(after.size())));
        QCOMPARE((QList<int>{int(inserted.size()), int(gone.size()), int(resets.size())}), changes);
        // `after` carries marks and loadedAfter does not, so they are stripped before the search.
        // With user/a.txt, data/a.txt and data/b.txt, a loaded data/a.txt gives row 1; the folder
        // in the name keeps the two a.txt apart.
        const int loadedRow =
            loadedAfter.isEmpty()
                ? -1
                : int(QStringList(after).replaceInStrings(kMark, QString()).indexOf(loadedAfter));
        QCOMPARE(folders.LoadedRow(), loadedRow);
        if (loadedRow >= 0) {
            QCOMPARE(folders.Paths()[size_t(loadedRow)].native(),
                     root.filePath(loadedAfter).toStdString());
            // QItemSelectionModel shifts its indexes on row signals but drops them on a reset.
            // These two checks would therefore fail if the model reset itself for a change of
            // single rows.
            QCOMPARE(selection.currentIndex(), folders.index(loadedRow));
            QCOMPARE(selection.selectedIndexes(), QModelIndexList{folders.index(loadedRow)});
        } else if (changes[2] == 0) {
            // Only the selection is checked: when the current row is removed, QItemSelectionModel
            // may make a neighbour current without selecting it.
            QVERIFY(selection.selectedIndexes().isEmpty());
        }
    }
};

QTEST_MAIN(WordListFoldersTest)
#include "WordListFoldersTest.moc"
