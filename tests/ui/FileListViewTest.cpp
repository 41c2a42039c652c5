// SPDX-License-Identifier: GPL-3.0-or-later
// The file list's own behaviour: how it shows the keyboard focus.

#include "ui/FileListView.h"

#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace saegimteul;

class FileListViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list must show that the keys go to it, from the start and not only after a Tab: the
    // current row looks different while the list has the focus, and as before once it has gone.
    void currentRowShowsTheFocus()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new CFileListView(&window, [] {});
        auto* other = new QLineEdit(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        QStringListModel names({QStringLiteral("1.txt"), QStringLiteral("2.txt")});
        list->setModel(&names);
        list->selectionModel()->setCurrentIndex(names.index(0),
                                                QItemSelectionModel::ClearAndSelect);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        const auto row = [list, &names](int i) {
            return list->viewport()->grab(list->visualRect(names.index(i))).toImage();
        };
        // The pixels of the row's outermost ring in the colour of its text: a mark that stands
        // out against the highlight, not a shade of it.
        const QColor mark = list->palette().color(QPalette::HighlightedText);
        const auto marked = [&mark](const QImage& image) {
            int count = 0;
            for (int x = 0; x < image.width(); ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    const bool ring = x == 0 || y == 0 || x == image.width() - 1 ||
                                      y == image.height() - 1;
                    count += int(ring && image.pixelColor(x, y) == mark);
                }
            }
            return count;
        };
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QImage unfocusedCurrent = row(0);
        const QImage unfocusedOther = row(1);
        QCOMPARE(marked(unfocusedCurrent), 0);

        // As the dialog gives it the focus at start: no key has been pressed yet.
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        const QImage focused = row(0);
        QVERIFY2(marked(focused) >= focused.width() / 2,
                 qPrintable(QString::number(marked(focused))));
        QCOMPARE(row(1), unfocusedOther);

        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(row(0), unfocusedCurrent);
    }
};

QTEST_MAIN(FileListViewTest)
#include "FileListViewTest.moc"
