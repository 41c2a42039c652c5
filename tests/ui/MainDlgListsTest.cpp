// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's word lists beyond choosing one: how the narrow file list shows long names and
// names in both folders.

#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "ui/MainDlg.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeView>

using namespace saegimteul;

using namespace Qt::StringLiterals;

class MainDlgListsTest : public QObject
{
    Q_OBJECT

private:
    CDialogHome m_home;

    // Makes XDG_DATA_HOME a fresh folder `name` for this test; the user's folder of lists in it.
    QString UseUserData(const QString& name)
    {
        const QString home = m_home.FilePath(u"share/"_s + name);
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
        const QString folder = home + u"/Saegimteul/Data"_s;
        QDir().mkpath(folder);
        return folder;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.SetUp()); }

    // A long name keeps its start and its end, each row's tooltip is its whole path, and of a
    // name in both folders the user's row says that it is the user's.
    void namesShowWhatTellsThemApart()
    {
        const QString user = UseUserData(u"names"_s);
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
