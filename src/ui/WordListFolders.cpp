// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WordListFolders.h"

#include "messages/Messages.h"
#include "toolkit/Utf8.h"
#include "ui/QtText.h"
#include "wordlist/DataFolder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace saegimteul {

namespace {

// The name a row shows for `path`.
QString ShownName(const std::filesystem::path& path)
{
    return Text(NameFromPath(DecodeUtf8Lenient(path.native())));
}

// The word lists of `folder`, in natural order of their names for Korean and numbers.
std::vector<std::filesystem::path> SortedWordLists(const std::filesystem::path& folder)
{
    struct Named
    {
        QString name;
        std::filesystem::path path;
    };
    std::vector<Named> lists;
    for (std::filesystem::path& path : ListFilesMatching(folder, kWordListPattern)) {
        const QString name = ShownName(path);
        if (name.isEmpty() || name == u"." || name == u"..") {
            continue;
        }
        lists.push_back({name, std::move(path)});
    }
    QCollator collator(QLocale(QLocale::Korean, QLocale::SouthKorea));
    collator.setNumericMode(true);
    std::stable_sort(lists.begin(), lists.end(), [&](const Named& a, const Named& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    std::vector<std::filesystem::path> paths;
    paths.reserve(lists.size());
    for (Named& list : lists) {
        paths.push_back(std::move(list.path));
    }
    return paths;
}

// The paths of `from` that `among` holds too, in the order of `from`.
std::vector<std::filesystem::path> Kept(const std::vector<std::filesystem::path>& from,
                                        const std::vector<std::filesystem::path>& among)
{
    const std::set<std::filesystem::path> held(among.begin(), among.end());
    std::vector<std::filesystem::path> kept;
    std::copy_if(from.begin(), from.end(), std::back_inserter(kept),
                 [&](const std::filesystem::path& path) { return held.contains(path); });
    return kept;
}

} // namespace

CWordListFolders::CWordListFolders(std::filesystem::path userFolder,
                                   std::filesystem::path dataFolder, QObject* parent)
    : QAbstractListModel(parent), m_userFolder(std::move(userFolder)),
      m_dataFolder(std::move(dataFolder))
{
}

bool CWordListFolders::Refresh()
{
    std::vector<std::filesystem::path> paths = SortedWordLists(m_userFolder);
    const std::vector<std::filesystem::path> data = SortedWordLists(m_dataFolder);
    std::set<std::filesystem::path> dataNames;
    for (const std::filesystem::path& path : data) {
        dataNames.insert(path.filename());
    }
    std::set<std::filesystem::path> marked;
    for (const std::filesystem::path& path : paths) {
        if (dataNames.contains(path.filename())) {
            marked.insert(path);
        }
    }
    paths.insert(paths.end(), data.begin(), data.end());
    // A list opened from elsewhere is the one row of its file, wherever it has come to lie since.
    const std::set<std::filesystem::path> opened(m_opened.begin(), m_opened.end());
    std::erase_if(paths, [&](const std::filesystem::path& path) { return opened.contains(path); });
    paths.insert(paths.begin(), m_opened.begin(), m_opened.end());
    if (m_read && paths == m_paths) {
        return false;
    }
    // Before the rows change, so that a row inserted shows its mark at once.
    m_marked = std::move(marked);
    const std::filesystem::path loaded =
        m_loadedRow >= 0 ? m_paths[size_t(m_loadedRow)] : std::filesystem::path();
    // The line that says where lists go is no list's row: it comes and goes with a reset.
    if (!m_read || m_paths.empty() || paths.empty() ||
        Kept(m_paths, paths) != Kept(paths, m_paths)) {
        beginResetModel();
        m_paths = std::move(paths);
        m_read = true;
        endResetModel();
    } else {
        MoveRowsTo(paths);
        Q_EMIT dataChanged(index(0), index(int(m_paths.size()) - 1), {Qt::DisplayRole});
    }
    const auto at = std::find(m_paths.begin(), m_paths.end(), loaded);
    m_loadedRow = loaded.empty() || at == m_paths.end() ? -1 : int(at - m_paths.begin());
    return true;
}

void CWordListFolders::MoveRowsTo(const std::vector<std::filesystem::path>& paths)
{
    // Last row first, so that the rows before keep their numbers.
    const std::set<std::filesystem::path> staying(paths.begin(), paths.end());
    for (int row = int(m_paths.size()) - 1; row >= 0; --row) {
        if (!staying.contains(m_paths[size_t(row)])) {
            beginRemoveRows({}, row, row);
            m_paths.erase(m_paths.begin() + row);
            endRemoveRows();
        }
    }
    // What is left runs through `paths` in its order: a row that differs is a new file's.
    for (size_t row = 0; row < paths.size(); ++row) {
        if (row >= m_paths.size() || m_paths[row] != paths[row]) {
            beginInsertRows({}, int(row), int(row));
            m_paths.insert(m_paths.begin() + qsizetype(row), paths[row]);
            endInsertRows();
        }
    }
}

int CWordListFolders::Open(const std::filesystem::path& path)
{
    // The same file may be named another way: through a link, or a folder given as relative.
    const auto held = std::find_if(m_paths.begin(), m_paths.end(), [&](const auto& listed) {
        std::error_code cause; // a file that cannot be looked at is no match
        return listed == path || std::filesystem::equivalent(listed, path, cause);
    });
    if (held != m_paths.end()) {
        return int(held - m_paths.begin());
    }
    m_opened.insert(m_opened.begin(), path);
    // The line that says where lists go goes with a reset.
    if (m_paths.empty()) {
        beginResetModel();
        m_paths.push_back(path);
        endResetModel();
    } else {
        beginInsertRows({}, 0, 0);
        m_paths.insert(m_paths.begin(), path);
        endInsertRows();
    }
    if (m_loadedRow >= 0) {
        ++m_loadedRow;
    }
    return 0;
}

void CWordListFolders::SetLoadedRow(int row)
{
    m_loadedRow = row >= 0 && size_t(row) < m_paths.size() ? row : -1;
}

QString CWordListFolders::NoListsText() const
{
    return Tr(kNoListsFormat).arg(PathText(m_userFolder), PathText(m_dataFolder));
}

int CWordListFolders::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_read) {
        return 0;
    }
    return m_paths.empty() ? 1 : int(m_paths.size());
}

QVariant CWordListFolders::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    if (m_paths.empty()) {
        return NoListsText();
    }
    // The whole path tells apart two lists of one name, and so does the user's list's mark.
    const std::filesystem::path& path = m_paths[size_t(index.row())];
    if (role == Qt::ToolTipRole) {
        return PathText(path);
    }
    return m_marked.contains(path) ? ShownName(path) + Tr(kUserListMark) : ShownName(path);
}

Qt::ItemFlags CWordListFolders::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || m_paths.empty()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QVariant CWordListFolders::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section != 0 || orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return Tr(kFileListHeader);
    }
    if (role == Qt::TextAlignmentRole) {
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

} // namespace saegimteul
