// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wordlist/HanjaReadings.h"
#include "wordlist/ListMaker.h"
#include "wordlist/UnihanTable.h"

#include <QDialog>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace saegimteul {

class CWordList;

// Where the list maker reads its tables: the program's table of Unihan and libhangul's.
struct HanjaTablePaths
{
    std::filesystem::path unihan;
    std::filesystem::path readings;
};

// Where the programs read them: BundledHanjaTable() and kHanjaTablePath.
HanjaTablePaths InstalledHanjaTables();

// The list maker: a text, pasted, typed or read from a file ("파일 열기…"), gives its Hanja as the
// rows of a table (`listTable`) of the Hanja, its reading and its stroke count. A Hanja the
// table lacks goes in at its end, so that a text pasted whole gives each once in the order they
// first appear, and editing the text never undoes the rows' changes. A reading is an editable
// combo box of what the tables give (ReadingChoices, the rule's first); the tables that cannot
// be read are named in a line above the table (`tablesLine`), and the readings are typed then.
// Rows move up and down and are removed with the buttons below the table. "저장" writes the
// rows under the name given (`listName`, ".txt" added) into the user's folder of lists, as
// --make-list writes a list, asking before it replaces another list there, then ends the dialog
// accepted, having said Saved.
class CListMakerDlg final : public QDialog
{
    Q_OBJECT

public:
    CListMakerDlg(const HanjaTablePaths& tables, std::filesystem::path userFolder,
                  QWidget* parent = nullptr);
    ~CListMakerDlg() override;
    CListMakerDlg(const CListMakerDlg&) = delete;
    CListMakerDlg& operator=(const CListMakerDlg&) = delete;

    // Fills the table with the cards of `list`, loaded from `path`, and takes the file's name. A
    // save then keeps every line of the file but its cards (ReplaceDataEntries), and writes the
    // file itself again without asking when the name stays and it is in the user's folder.
    void Edit(const CWordList& list, const std::filesystem::path& path);

Q_SIGNALS:
    // The list was written at `path`.
    void Saved(const std::filesystem::path& path);

private:
    void LoadTables(const HanjaTablePaths& tables);
    // Adds the rows of the Hanja of `text` that the table does not have yet.
    void AddHanjaOf(const QString& text);
    void AppendRow(char32_t hanja, const QStringList& readings);
    void MoveCurrentRow(int by);
    void RemoveCurrentRow();
    void OpenTextFile();
    void Save();
    std::vector<ListCard> Cards() const;
    // The list's bytes: the rows alone, or the edited file with its cards replaced; none, told,
    // when the edited file cannot be read.
    std::optional<std::string> ListBytes();

    std::filesystem::path m_userFolder;
    std::filesystem::path m_editedPath;
    CUnihanTable m_unihan;
    CHanjaReadings m_readings;
    QLabel* m_tablesLine = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QTableWidget* m_table = nullptr;
    QLineEdit* m_name = nullptr;
};

} // namespace saegimteul
