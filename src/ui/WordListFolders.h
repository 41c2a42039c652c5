// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariant>
#include <filesystem>
#include <set>
#include <vector>

namespace saegimteul {

// The word lists the file list offers, as a model of one column headed "파일 목록": the "*.txt"
// files of the user's own folder, then those of the program's (DataFolder's ListFilesMatching),
// each group in natural order of the names for Korean and numbers (단원2 before 단원10); a name
// in both folders is two rows, the user's marked " (내 목록)". A row shows the file's name, and
// its whole path as its tooltip.
// With no lists at all there is one row, which cannot be chosen, saying where lists go.
//
// Lists the user opened from other folders come before them all, the last opened first, until
// the model goes. It also keeps which row is the loaded list, so that the list stays the loaded
// one as the folders change under it.
class CWordListFolders final : public QAbstractListModel
{
    Q_OBJECT

public:
    // No rows until the first Refresh.
    CWordListFolders(std::filesystem::path userFolder, std::filesystem::path dataFolder,
                     QObject* parent = nullptr);

    // Reads both folders again; whether the lists changed. When they did, the rows whose files
    // went are removed and the new files' rows inserted, so that a view keeps its current row and
    // its selection on the rows that stayed, and the rows that stayed are told changed, as their
    // marks may have; the model is reset instead on the first read, when
    // there were or are no lists, and when the rows that stay come in another order. The loaded
    // row follows its file, and is none once the file has gone. Unchanged lists signal nothing.
    bool Refresh();

    // Offers `path`, a list from another folder, in the first row; the row of the same file when
    // one is offered already. After the first Refresh.
    int Open(const std::filesystem::path& path);

    // The lists, one a row.
    const std::vector<std::filesystem::path>& Paths() const { return m_paths; }
    // The row of the list the user chose and the dialog loaded, while it is still chosen; −1 for
    // none.
    int LoadedRow() const { return m_loadedRow; }
    // Takes `row` as the loaded list's; −1, or any row that is not a list's, for none.
    void SetLoadedRow(int row);
    // The line shown when there are no lists: where lists go, both folders named.
    QString NoListsText() const;
    const std::filesystem::path& UserFolder() const { return m_userFolder; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Removes the rows whose files are not among `paths` and inserts those of the files new
    // there; `paths` keeps the rows that stay in their order.
    void MoveRowsTo(const std::vector<std::filesystem::path>& paths);

    std::filesystem::path m_userFolder;
    std::filesystem::path m_dataFolder;
    bool m_read = false;
    std::vector<std::filesystem::path> m_opened; // from other folders, the last opened first
    std::vector<std::filesystem::path> m_paths;
    // The rows of the user's folder whose name the program's folder has too.
    std::set<std::filesystem::path> m_marked;
    int m_loadedRow = -1;
};

} // namespace saegimteul
