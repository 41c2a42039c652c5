// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Dialog.h"

#include "render/Fonts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace saegimteul {

using namespace Qt::StringLiterals;

// Drives a dialog as a user would and reports what it shows: makes word lists and a temporary
// home, clicks and types into controls found by object name, and answers the modal windows that
// open meanwhile. CDialogHome works through the process's environment, so SetUp has to come before
// the code that reads those variables. RunDismissingBoxes fills a SeenBox from a timer while the
// action blocks in a window's own event loop, and VerifyProgramMessage then checks that record.
// The row helpers read the list's model, selection and geometry by row number.
QByteArray ListOf(int n)
{
    QByteArray text = "[data]\n";
    for (int i = 0; i < n; ++i) {
        // Card 0 is U+4E00 with U+AC00, card 1 is U+4E01 with U+AC01. The readings stay Hangul
        // syllables up to 11172 cards, the last being U+D7A3.
        text +=
            QString(QChar(0x4E00 + i)).toUtf8() + ' ' + QString(QChar(0xAC00 + i)).toUtf8() + '\n';
    }
    return text;
}

bool CDialogHome::SetUp()
{
    if (!m_dir.isValid()) {
        // QFAIL would return without a value, which a bool function cannot do, so the failure is
        // recorded directly.
        QTest::qFail("the test's home cannot be made", __FILE__, __LINE__);
        return false;
    }
    QDir().mkpath(FilePath(u"config"_s));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FilePath(u"config"_s)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(FilePath(u"share"_s)));
    RegisterFontSubstitutions();
    return true;
}

QString CDialogHome::FilePath(const QString& name) const
{
    return m_dir.filePath(name);
}

QString CDialogHome::UseUserData(const QString& name) const
{
    // For the name "a" the variable gets share/a, while the caller gets share/a/Saegimteul/Data,
    // the folder to put lists in.
    const QString home = FilePath(u"share/"_s + name);
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
    const QString folder = home + u"/Saegimteul/Data"_s;
    QDir().mkpath(folder);
    return folder;
}

QString CDialogHome::MakeData(const QString& name,
                              const QList<std::pair<QString, int>>& lists) const
{
    const QString folder = FilePath(name);
    QDir().mkpath(folder);
    for (const auto& [file, cards] : lists) {
        WriteFile(folder + u'/' + file, ListOf(cards));
    }
    return folder;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed check returns from this function alone; the caller runs on and has to ask
    // QTest::currentTestFailed() if it cares.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

SeenBox RunDismissingBoxes(const std::function<void()>& action,
                           const std::function<void(QMessageBox*)>& inspect,
                           const std::function<void(QDialog*)>& answer)
{
    SeenBox seen;
    QTimer timer;
    timer.setInterval(5);
    QPointer<QDialog> handed; // the dialog last handed to `answer`, while it is the active one
    // The ticks are delivered by whichever event loop is running, including the one a modal
    // window's exec() runs inside the action. That is how a window is reached although the action
    // has not returned.
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (box == nullptr && dialog != nullptr && answer) {
            // A dialog stays active over many ticks but is handed over once. When a message box
            // has been active in between, the reset below lets the same dialog be handed over
            // again: a file dialog whose overwrite question was answered "No" counts as 2.
            if (dialog != handed) {
                handed = dialog;
                ++seen.otherDialogs;
                // Queued because a timer does not fire again while its own slot runs: a question
                // opened by the answer would otherwise wait with no tick to dismiss it. With the
                // dialog as context, the call is dropped if the dialog is destroyed first.
                QMetaObject::invokeMethod(
                    dialog, [&answer, dialog] { answer(dialog); }, Qt::QueuedConnection);
            }
            return;
        }
        handed = nullptr;
        if (box == nullptr) {
            ++seen.otherDialogs;
            if (dialog != nullptr) {
                dialog->reject();
            } else {
                modal->close();
            }
            return;
        }
        // The fields below are overwritten by each box, so after two boxes the count is 2 and the
        // rest describes the second.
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
        if (!box->isVisible()) {
            return; // answered by `inspect`
        }
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else if (QAbstractButton* escape = box->escapeButton()) {
            escape->click();
        } else {
            box->reject();
        }
    });
    timer.start();
    action();
    return seen;
}

QComboBox* Combo(const QWidget& dialog, const QString& name)
{
    return Control<QComboBox>(dialog, name);
}

QTreeView* FileList(const QWidget& dialog)
{
    return Control<QTreeView>(dialog, u"fileList"_s);
}

QString PageCountText(const QWidget& dialog)
{
    return Control<QLabel>(dialog, u"pageCountLabel"_s)->text();
}

QStringList CutTexts(const QWidget& dialog)
{
    QStringList cut;
    // One dimension too large is enough: a text needing 120x16 in a room of 100x20 is reported for
    // its width.
    const auto check = [&](const QWidget* control, const QString& text, QSize needed, QSize room) {
        if (needed.width() > room.width() || needed.height() > room.height()) {
            cut.append(u"%1 \"%2\" needs %3x%4, has %5x%6"_s.arg(control->objectName(), text)
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(room.width())
                           .arg(room.height()));
        }
    };
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        const QRect room = label->contentsRect();
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        // A wrapping label is laid out within its own width, so a long text shows as too tall;
        // without wrapping it shows as too wide.
        check(label, label->text(),
              label->fontMetrics().boundingRect(room, flags, label->text()).size(), room.size());
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        const QStyle* style = button->style();
        const QFontMetrics metrics = button->fontMetrics();
        const int textWidth = metrics.horizontalAdvance(button->text());
        QSize needed;
        if (qobject_cast<const QPushButton*>(button) != nullptr) {
            // A push button's size hint has a least width that its text need not fill.
            needed =
                QSize(textWidth + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button),
                      metrics.height());
        } else {
            // Buttons that are neither push nor radio buttons are measured as check boxes. With an
            // indicator 16 wide, spacing 4 and text 60, the width needed is 80.
            const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
            const QSize indicator(style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth
                                                           : QStyle::PM_IndicatorWidth,
                                                     nullptr, button),
                                  style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight
                                                           : QStyle::PM_IndicatorHeight,
                                                     nullptr, button));
            const int spacing = style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                                         : QStyle::PM_CheckBoxLabelSpacing,
                                                   nullptr, button);
            needed = QSize(
                indicator.width() + spacing + textWidth,
                std::max(indicator.height(), metrics.tightBoundingRect(button->text()).height()));
        }
        check(button, button->text(), needed, button->size());
    }
    for (const QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        if (combo->objectName() == u"fontCombo")
            continue;
        // The option is filled by hand because the combo box's own initStyleOption is protected.
        // Editable and frame are set since a style may place the text field differently for them.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        // Entries not currently chosen are measured too, since the user can pick them.
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            check(
                combo, text,
                QSize(combo->fontMetrics().horizontalAdvance(text), combo->fontMetrics().height()),
                field.size());
        }
    }
    return cut;
}

void Choose(QComboBox* combo, int index)
{
    combo->setFocus();
    // Starting from the neighbour makes the key press a real change even if the entry was current
    // already: entry 3 is reached from 2 with Down, entry 0 from 1 with Up, which takes at least
    // two entries. The key also emits activated, which setCurrentIndex alone does not.
    if (index > 0) {
        combo->setCurrentIndex(index - 1);
        QTest::keyClick(combo, Qt::Key_Down);
    } else {
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Up);
    }
    QCOMPARE(combo->currentIndex(), index);
}

void ChooseFromList(QComboBox* combo, int index)
{
    combo->setFocus();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    // This moves the current row of the list alone; the combo box takes the entry over on Enter.
    list->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
}

void Click(const QWidget& dialog, const QString& name)
{
    QTest::mouseClick(Control<QPushButton>(dialog, name), Qt::LeftButton);
}

void PrintAndWait(const QWidget& dialog)
{
    Click(dialog, u"printButton"_s);
    QTRY_VERIFY_WITH_TIMEOUT(Control<QPushButton>(dialog, u"printButton"_s)->isEnabled(), 180000);
}

QStringList ShownNames(const QTreeView* list)
{
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        names.append(list->model()->index(row, 0).data().toString());
    }
    return names;
}

QString RowToolTip(const QTreeView* list, int row)
{
    return list->model()->index(row, 0).data(Qt::ToolTipRole).toString();
}

Qt::ItemFlags RowFlags(const QTreeView* list, int row)
{
    return list->model()->flags(list->model()->index(row, 0));
}

bool RowSelected(const QTreeView* list, int row)
{
    return list->selectionModel()->isSelected(list->model()->index(row, 0));
}

QRect RowRect(const QTreeView* list, int row)
{
    return list->visualRect(list->model()->index(row, 0));
}

QList<int> SelectedRows(const QTreeView* list)
{
    QList<int> rows;
    // The selection comes in no promised order and holds an index per selected cell, so the rows
    // are sorted, and a row with two selected columns would appear twice.
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) {
        rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CurrentRow(const QTreeView* list)
{
    return list->currentIndex().isValid() ? list->currentIndex().row() : -1;
}

void ClickRow(QTreeView* list, int row, Qt::KeyboardModifiers modifiers)
{
    // Row rectangles are in viewport coordinates, so the click goes to the viewport; the row must
    // be scrolled into view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, RowRect(list, row).center());
}

int RowOf(const QTreeView* list, const QString& name)
{
    // With duplicate names the first row is returned.
    return int(ShownNames(list).indexOf(name));
}

void AnswerYes(QMessageBox* box)
{
    // A box without a Yes button is left open, and RunDismissingBoxes then dismisses it.
    if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
        yes->click();
    }
}

void TypeAndAccept(QDialog* shown, const QString& path)
{
    if (auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setText(path);
    }
    // Accepting may open the overwrite question and not return until that is answered.
    shown->accept();
}

std::function<void(QDialog*)> SaveTo(const QString& path)
{
    // The path is copied into the function, which may run after the caller's string is gone.
    return [path](QDialog* shown) { TypeAndAccept(shown, path); };
}

void VerifyProgramMessage(const SeenBox& seen, const QWidget* dialog, const QString& text)
{
    // The count comes first, so that a missing box fails here and not on the default fields of
    // SeenBox.
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("새김틀"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.parent, dialog);
    QVERIFY(seen.modal);
}

} // namespace saegimteul
