// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ListMakerDlg.h"

#include "messages/Messages.h"
#include "ui/ProgramMessage.h"
#include "ui/QtText.h"
#include "wordlist/DataEntries.h"
#include "wordlist/ReadingRule.h"
#include "wordlist/WordList.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace saegimteul {

using namespace Qt::StringLiterals;

namespace {

// Turns a text into table rows of one Hanja, a reading and a stroke count, and writes those rows
// out as a word list. Text typed, pasted or loaded reaches the table through the text box's change
// signal, while an existing list fills it directly; both ways end in AppendRow. The table is the
// only store of the cards: moving and removing change it in place, and saving reads it back row by
// row. The reading tables must be loaded before rows are added, since choices and stroke counts
// are looked up once, as a row is made.
enum Column
{
    kHanjaColumn,
    kReadingColumnIndex,
    kStrokesColumnIndex,
    kColumns,
};

// A text file read into the text box is cut here: more than any text a list is made from.
constexpr qint64 kMaxTextBytes = 16 * 1024 * 1024;

const QString kListSuffix = u".txt"_s;

// A file's bytes as a path of Qt's file classes.
QString FileName(const std::filesystem::path& path)
{
    return QFile::decodeName(path.c_str());
}

// What a reading's combo box holds, as it moves from row to row.
struct ReadingCell
{
    QStringList choices;
    QString reading;
};

// Copies the box's state out, so that the box can be refilled before the copy is used.
ReadingCell TakeReading(const QComboBox& combo)
{
    ReadingCell cell;
    for (int i = 0; i < combo.count(); ++i)
        cell.choices.append(combo.itemText(i));
    // In an editable box this is the text in the edit field, which may be a typed reading that is
    // not among the items.
    cell.reading = combo.currentText();
    return cell;
}

// Order matters: filling an emptied box makes its first item current and shows it, so the reading
// is set last to stay in view, typed ones included.
void PutReading(QComboBox& combo, const ReadingCell& cell)
{
    combo.clear();
    combo.addItems(cell.choices);
    combo.setEditText(cell.reading);
}

} // namespace

HanjaTablePaths InstalledHanjaTables()
{
    return {BundledHanjaTable(), kHanjaTablePath};
}

CListMakerDlg::CListMakerDlg(const HanjaTablePaths& tables, std::filesystem::path userFolder,
                             QWidget* parent)
    : QDialog(parent), m_userFolder(std::move(userFolder))
{
    setWindowTitle(Tr(kListMakerTitle));
    auto* layout = new QVBoxLayout(this);

    m_tablesLine = new QLabel(this);
    m_tablesLine->setObjectName(u"tablesLine"_s);
    m_tablesLine->setWordWrap(true);
    layout->addWidget(m_tablesLine);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"listText"_s);
    m_text->setPlaceholderText(Tr(kListTextPlaceholder));
    layout->addWidget(m_text);
    auto* openText = new QPushButton(Tr(kOpenTextText), this);
    openText->setObjectName(u"openTextButton"_s);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in the name field
    // would then press one of them.
    openText->setAutoDefault(false);
    layout->addWidget(openText, 0, Qt::AlignLeft);

    m_table = new QTableWidget(0, kColumns, this);
    m_table->setObjectName(u"listTable"_s);
    m_table->setHorizontalHeaderLabels(
        {Tr(kHanjaOnlyText), Tr(kReadingColumn), Tr(kStrokesColumn)});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(kReadingColumnIndex, QHeaderView::Stretch);
    // Rows are saved by their logical index, so an order made by dragging headers would show on
    // screen but not reach the list.
    m_table->verticalHeader()->setSectionsMovable(false);
    layout->addWidget(m_table, 1);

    auto* rowButtons = new QHBoxLayout;
    // Shared by the row buttons and the save row; each button is a child of the dialog, which
    // deletes it.
    const auto addButton = [this](QBoxLayout* row, const QString& name, std::u16string_view text) {
        auto* button = new QPushButton(Tr(text), this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    };
    QPushButton* up = addButton(rowButtons, u"upButton"_s, kRowUpText);
    QPushButton* down = addButton(rowButtons, u"downButton"_s, kRowDownText);
    QPushButton* remove = addButton(rowButtons, u"removeButton"_s, kRowRemoveText);
    rowButtons->addStretch();
    layout->addLayout(rowButtons);

    auto* saveRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(Tr(kListNameText), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"listName"_s);
    nameLabel->setBuddy(m_name);
    saveRow->addWidget(nameLabel);
    saveRow->addWidget(m_name, 1);
    QPushButton* save = addButton(saveRow, u"saveButton"_s, kSaveListText);
    QPushButton* close = addButton(saveRow, u"closeButton"_s, kCloseListMakerText);
    layout->addLayout(saveRow);

    // Each change hands over the whole text, not just the part that changed; rows already there
    // are skipped by AddHanjaOf.
    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this] { AddHanjaOf(m_text->toPlainText()); });
    connect(openText, &QPushButton::clicked, this, [this] { OpenTextFile(); });
    connect(up, &QPushButton::clicked, this, [this] { MoveCurrentRow(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveCurrentRow(1); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveCurrentRow(); });
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after the widgets are built, because it writes its result into m_tablesLine.
    LoadTables(tables);
    resize(480, 560);
}

CListMakerDlg::~CListMakerDlg() = default;

// A table that fails to load does not stop the other or the dialog: each failure adds a line, and
// the label is hidden when there is none.
void CListMakerDlg::LoadTables(const HanjaTablePaths& tables)
{
    QStringList unread;
    std::error_code cause;
    if (!m_unihan.Load(tables.unihan, cause))
        unread.append(Tr(kListTablesUnreadFormat).arg(PathText(tables.unihan)));
    if (!m_readings.Load(tables.readings, cause))
        unread.append(Tr(kListTablesUnreadFormat).arg(PathText(tables.readings)));
    if (!unread.isEmpty())
        unread.append(Tr(kTypeReadingsText));
    m_tablesLine->setText(unread.join(QLatin1Char('\n')));
    m_tablesLine->setVisible(!unread.isEmpty());
}

void CListMakerDlg::Edit(const CWordList& list, const std::filesystem::path& path)
{
    m_editedPath = path;
    QString name = PathText(path.filename());
    // The suffix matches in any case, so "words.TXT" shows as "words"; Save puts a suffix back.
    if (name.endsWith(kListSuffix, Qt::CaseInsensitive))
        name.chop(kListSuffix.size());
    m_name->setText(name);
    for (const WordEntry card : list.Words()) {
        const QString hanja = Text(card.hanja);
        const QString reading = Text(card.hangul);
        // toUcs4 joins a surrogate pair into one code point, which the first QChar alone would not
        // give. A card without Hanja gives 0.
        const char32_t c = hanja.isEmpty() ? 0 : hanja.toUcs4().constFirst();
        // The card's own reading goes first because AppendRow shows the first choice. With B on
        // the card and A, B from the tables, the box holds B, A and shows B.
        QStringList choices{reading};
        for (const std::string& choice : ReadingChoices(c, m_unihan, m_readings)) {
            if (Utf8Text(choice) != reading)
                choices.append(Utf8Text(choice));
        }
        AppendRow(c, choices);
    }
}

void CListMakerDlg::AddHanjaOf(const QString& text)
{
    // Gathered afresh from the rows on each call, so Hanja that came from an edited list count as
    // present too.
    QSet<char32_t> present;
    for (int row = 0; row < m_table->rowCount(); ++row)
        present.insert(m_table->item(row, kHanjaColumn)->data(Qt::UserRole).toUInt());
    for (const char32_t hanja : HanjaOfText(text.toStdString())) {
        if (present.contains(hanja))
            continue;
        QStringList choices;
        for (const std::string& choice : ReadingChoices(hanja, m_unihan, m_readings))
            choices.append(Utf8Text(choice));
        AppendRow(hanja, choices);
    }
}

// Builds all three cells of a new last row; the other methods rely on each row having both items
// and a combo box, and use them without a null check.
void CListMakerDlg::AppendRow(char32_t hanja, const QStringList& readings)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* hanjaItem = new QTableWidgetItem(QString::fromUcs4(&hanja, 1));
    // The code point is kept beside the shown text; AddHanjaOf and Cards read this value, not the
    // text.
    hanjaItem->setData(Qt::UserRole, uint(hanja));
    // Leaving out the editable flag keeps the shown character from drifting away from the stored
    // code point.
    hanjaItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    m_table->setItem(row, kHanjaColumn, hanjaItem);
    auto* reading = new QComboBox(m_table);
    reading->setEditable(true);
    // Without this, pressing Enter on a typed reading would add it to the choices.
    reading->setInsertPolicy(QComboBox::NoInsert);
    // value(0) gives an empty string when there are no choices, leaving the field blank for
    // typing.
    PutReading(*reading, {readings, readings.value(0)});
    m_table->setCellWidget(row, kReadingColumnIndex, reading);
    const UnihanEntry* entry = m_unihan.Find(hanja);
    // A Hanja missing from the table, or with a count of 0, gets an empty cell rather than a 0.
    auto* strokes = new QTableWidgetItem(
        entry != nullptr && entry->strokes > 0 ? QString::number(entry->strokes) : QString());
    strokes->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    m_table->setItem(row, kStrokesColumnIndex, strokes);
}

void CListMakerDlg::MoveCurrentRow(int by)
{
    const int row = m_table->currentRow();
    const int other = row + by;
    // With no current row, row is -1 and a move down would give 0, a valid row, so row is tested
    // as well. In a table of three, moving row 2 down gives 3 and stops here.
    if (row < 0 || other < 0 || other >= m_table->rowCount())
        return;
    // The cells change places; the combo boxes stay and swap what they hold.
    for (const int column : {kHanjaColumn, kStrokesColumnIndex}) {
        // takeItem hands over the item without deleting it, whereas setItem deletes an item it
        // replaces; both cells are therefore emptied before they are filled.
        QTableWidgetItem* moved = m_table->takeItem(row, column);
        m_table->setItem(row, column, m_table->takeItem(other, column));
        m_table->setItem(other, column, moved);
    }
    auto* here = qobject_cast<QComboBox*>(m_table->cellWidget(row, kReadingColumnIndex));
    auto* there = qobject_cast<QComboBox*>(m_table->cellWidget(other, kReadingColumnIndex));
    // A copy is needed, as the next line overwrites this box.
    const ReadingCell cell = TakeReading(*here);
    PutReading(*here, TakeReading(*there));
    PutReading(*there, cell);
    // The current cell follows the moved row, so pressing the button again carries the same row
    // further.
    m_table->setCurrentCell(other, kHanjaColumn);
}

void CListMakerDlg::RemoveCurrentRow()
{
    const int row = m_table->currentRow();
    if (row >= 0)
        m_table->removeRow(row);
}

void CListMakerDlg::OpenTextFile()
{
    const QString chosen = QFileDialog::getOpenFileName(this, Tr(kOpenTextTitle), QDir::homePath(),
                                                        Tr(kTextFileFilter));
    // The name is empty when the file dialog was cancelled.
    if (chosen.isEmpty())
        return;
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowProgramMessage(Tr(kTextUnreadFormat).arg(chosen), this);
        return;
    }
    // Read as a list is read: UTF-8, CP949 or UTF-16 with its mark.
    const QByteArray bytes = file.read(kMaxTextBytes);
    // Replaces the text box's content and so fires textChanged, which adds the rows; rows from an
    // earlier text stay.
    m_text->setPlainText(Utf8Text(ListTextUtf8(bytes.toStdString())));
}

// Follows the table's row order, so moved rows are saved where they now stand.
std::vector<ListCard> CListMakerDlg::Cards() const
{
    std::vector<ListCard> cards;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const auto* reading =
            qobject_cast<const QComboBox*>(m_table->cellWidget(row, kReadingColumnIndex));
        cards.push_back({char32_t(m_table->item(row, kHanjaColumn)->data(Qt::UserRole).toUInt()),
                         reading->currentText().toStdString()});
    }
    return cards;
}

std::optional<std::string> CListMakerDlg::ListBytes()
{
    const std::string entries = ListEntryLines(Cards()).bytes;
    if (m_editedPath.empty())
        return std::string(kDataHeaderLine) + entries;
    // The file is read again at save time, so lines changed in it since Edit are carried over
    // rather than lost.
    QFile edited(FileName(m_editedPath));
    if (!edited.open(QIODevice::ReadOnly)) {
        ShowProgramMessage(Tr(kTextUnreadFormat).arg(PathText(m_editedPath)), this);
        return std::nullopt;
    }
    return ReplaceDataEntries(ListTextUtf8(edited.readAll().toStdString()), entries);
}

// Each refusal returns before anything is written and leaves the dialog open with its rows, so the
// user can correct the name and try again.
void CListMakerDlg::Save()
{
    QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        ShowProgramMessage(Tr(kListNameMissing), this);
        return;
    }
    // A slash would make the name a path and could lead out of the user's folder.
    if (name.contains(u'/')) {
        ShowProgramMessage(Tr(kListNameRefused), this);
        return;
    }
    if (m_table->rowCount() == 0) {
        ShowProgramMessage(Tr(kListWithoutCards), this);
        return;
    }
    // No home to keep lists in: told as a list that cannot be saved.
    if (m_userFolder.empty()) {
        ShowProgramMessage(Tr(kListNotSavedFormat).arg(name), this);
        return;
    }
    // "animals" becomes "animals.txt", while "animals.TXT" stays as typed.
    if (!name.endsWith(kListSuffix, Qt::CaseInsensitive))
        name += kListSuffix;
    const std::filesystem::path path = m_userFolder / QFile::encodeName(name).toStdString();
    std::error_code cause;
    // Compares the files themselves, not their spelling, so a link to the edited file counts as
    // that file. A path that does not exist yet sets cause and gives false instead of throwing.
    const bool itself =
        !m_editedPath.empty() && std::filesystem::equivalent(path, m_editedPath, cause);
    if (!itself && QFile::exists(FileName(path)) &&
        !AskProgramQuestion(Tr(kListExistsFormat).arg(name), this)) {
        return;
    }
    // Built before the output file is opened; a failure has already been told by ListBytes.
    const std::optional<std::string> bytes = ListBytes();
    if (!bytes)
        return;
    // Put in place whole, so that the file list and the list's watch never read half of it.
    QSaveFile file(FileName(path));
    // The folder must exist before the open, as QSaveFile writes a temporary file beside the
    // target. A failure at any step, a short write included, leaves an existing list as it was,
    // because only commit replaces it.
    if (!QDir().mkpath(FileName(m_userFolder)) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes->data(), qint64(bytes->size())) != qint64(bytes->size()) ||
        !file.commit()) {
        ShowProgramMessage(Tr(kListNotSavedFormat).arg(PathText(path)), this);
        return;
    }
    // Sent before accept, so receivers connected directly learn the path before the dialog ends.
    Q_EMIT Saved(path);
    accept();
}

} // namespace saegimteul
