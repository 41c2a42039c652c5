// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QDialog;
class QTreeView;
class QWidget;

namespace saegimteul {

// What the dialog tests share: word lists to load, driving the controls the user's way, and
// watching the message boxes and other dialogs that the dialog opens.

// A word list of n cards, each Hanja distinct, so that orders and pages can be told apart.
QByteArray ListOf(int n);

// A home of the test's own for the dialog and its parts: XDG_CONFIG_HOME and XDG_DATA_HOME in a
// fresh folder, the faces' substitutions registered as the programs register them, and folders
// of word lists made in it to hand the dialog as its data folder. The folder goes with the
// object.
class CDialogHome
{
public:
    // Points the environment at the home; false, with the test failed, when it cannot be made.
    bool SetUp();
    // `name` in the home.
    QString FilePath(const QString& name) const;
    // Points XDG_DATA_HOME at a fresh folder `name` of the home; the user's folder of lists in
    // it, made.
    QString UseUserData(const QString& name) const;
    // A folder `name` in the home holding these lists, each written as ListOf(cards); its path.
    QString MakeData(const QString& name, const QList<std::pair<QString, int>>& lists) const;

private:
    QTemporaryDir m_dir;
};
// Writes `bytes` to `path`, replacing what was there; a test failure when it cannot.
void WriteFile(const QString& path, const QByteArray& bytes);

// What the modal windows that opened showed, seen from the inside while they were open.
struct SeenBox
{
    int count = 0; // message boxes
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::Information;
    QWidget* parent = nullptr;
    bool modal = false;
    int otherDialogs = 0; // modal windows that were no message box, counted as often as they showed
};

// Runs `action`; every message box that opens meanwhile is recorded, handed to `inspect`, and
// dismissed with its OK button (its escape button, a question's "No", when it has none) unless
// `inspect` answered it (AnswerYes). Any
// other modal dialog is counted and closed or, when `answer` is given, handed to it each time it
// becomes the active modal window; `answer` runs from the event loop, so that what it opens
// (the file dialog's question before it overwrites) is answered too, and it must close the
// dialog, or leave it to a later handing. No test is ever left blocked by one.
SeenBox RunDismissingBoxes(const std::function<void()>& action,
                           const std::function<void(QMessageBox*)>& inspect = {},
                           const std::function<void(QDialog*)>& answer = {});

// As `inspect` of RunDismissingBoxes: answers a question "Yes", so that what it asks is done.
void AnswerYes(QMessageBox* box);

// Types `path` into the name box of Qt's own file dialog `shown` and accepts it, as the user
// does; as an `answer` of RunDismissingBoxes, SaveTo(path).
void TypeAndAccept(QDialog* shown, const QString& path);
std::function<void(QDialog*)> SaveTo(const QString& path);

// Checks that exactly one message box was seen and that it was the program's own: titled
// "새김틀", saying `text`, with one OK button and no icon, modal over `dialog`. Callers return
// when QTest::currentTestFailed() says it did not hold.
void VerifyProgramMessage(const SeenBox& seen, const QWidget* dialog, const QString& text);

// The control named `name` (a test warning when there is none).
template<typename W>
W* Control(const QWidget& dialog, const QString& name)
{
    W* widget = dialog.findChild<W*>(name);
    if (widget == nullptr) {
        qWarning("no control %s", qPrintable(name));
    }
    return widget;
}

QComboBox* Combo(const QWidget& dialog, const QString& name);
QTreeView* FileList(const QWidget& dialog);
QString PageCountText(const QWidget& dialog);
// The texts of the dialog's labels, buttons and combo boxes (but the faces' names, which are no
// texts of the program's) that do not fit their controls, each with the room it needs and has:
// its font's width of it plus what the style draws beside it (an indicator, a button's margins,
// a combo box's arrow) against the control's width, and the height of its lines (of its ink
// beside an indicator) against the control's.
QStringList CutTexts(const QWidget& dialog);

// Picks entry `index` the user's way: an arrow key on the closed combo box steps onto it.
void Choose(QComboBox* combo, int index);
// Picks entry `index` from the combo box's drop-down list: opened, the entry made current in it,
// then Enter.
void ChooseFromList(QComboBox* combo, int index);
// Clicks the dialog's push button named `name`.
void Click(const QWidget& dialog, const QString& name);
// Clicks the print button and waits, at most three minutes, for the job to end, when the button
// is enabled again (at once when no job started).
void PrintAndWait(const QWidget& dialog);
// The file list's rows: the names shown, and the tooltip, the flags, whether it is selected and
// where it is on the viewport of row `row`.
QStringList ShownNames(const QTreeView* list);
QString RowToolTip(const QTreeView* list, int row);
Qt::ItemFlags RowFlags(const QTreeView* list, int row);
bool RowSelected(const QTreeView* list, int row);
QRect RowRect(const QTreeView* list, int row);
// The rows selected, in order; the current row, or −1 for none.
QList<int> SelectedRows(const QTreeView* list);
int CurrentRow(const QTreeView* list);
// Clicks row `row` of the file list with `modifiers` held.
void ClickRow(QTreeView* list, int row, Qt::KeyboardModifiers modifiers = {});
// The row of the file list showing `name`, or −1.
int RowOf(const QTreeView* list, const QString& name);

} // namespace saegimteul
