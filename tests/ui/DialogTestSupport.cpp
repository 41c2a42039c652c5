/*
 * Helpers that let a test drive a dialog as a user would: they write word lists, look up controls
 * by name, press keys and click rows. A modal box blocks the code that opens it, so
 * RunDismissingBoxes polls from a timer while the action runs, answers what comes up and returns a
 * record for VerifyProgramMessage to check. A failed check returns from its helper only; the
 * calling test runs on.
 */
#include "DialogTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// Line i pairs U+4E00 + i with U+AC00 + i: ListOf(2) gives the header, then "一 가" and "丁 각"; zero
// gives the header alone.
QByteArray ListOf(int n)
{
    QByteArray text = "[data]\n";
    for (int i = 0; i < n; ++i) {
        text +=
            QString(QChar(0x4E00 + i)).toUtf8() + ' ' + QString(QChar(0xAC00 + i)).toUtf8() + '\n';
    }
    return text;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The counts add up over the whole action, while the other fields describe the last message box
// only.
SeenBox RunDismissingBoxes(const std::function<void()>& action,
                           const std::function<void(QMessageBox*)>& inspect)
{
    SeenBox seen;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            ++seen.otherDialogs;
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
            return;
        }
        ++seen.count;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        seen.icon = box->icon();
        seen.parent = box->parentWidget();
        seen.modal = box->isModal();
        if (inspect) {
            inspect(box);
        }
        box->button(QMessageBox::Ok)->click();
    });
    timer.start();
    action();
    return seen;
}

QComboBox* Combo(const QWidget& dialog, int id)
{
    return Control<QComboBox>(dialog, u"control%1"_s.arg(id));
}

QTreeWidget* FileList(const QWidget& dialog)
{
    return Control<QTreeWidget>(dialog, u"control1002"_s);
}

QString PageCountText(const QWidget& dialog)
{
    return Control<QLabel>(dialog, u"control1009"_s)->text();
}

// Starts one entry away and presses an arrow key, because setCurrentIndex alone does not emit
// activated as a user's choice does. For index 3 it sets 2 and presses Down; index 0 has no entry
// above it, so it sets 1 and presses Up.
void Choose(QComboBox* combo, int index)
{
    combo->setFocus();
    if (index > 0) {
        combo->setCurrentIndex(index - 1);
        QTest::keyClick(combo, Qt::Key_Down);
    } else {
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Up);
    }
    QCOMPARE(combo->currentIndex(), index);
}

void ClickRow(QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers)
{
    // visualItemRect gives viewport coordinates, so the click goes to the viewport, not to the
    // list.
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

int RowOf(QTreeWidget* list, const QString& name)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->text(0) == name) {
            return row;
        }
    }
    return -1;
}

void VerifyProgramMessage(const SeenBox& seen, const QWidget* dialog, const QString& text)
{
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("새김틀"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.parent, dialog);
    QVERIFY(seen.modal);
}
