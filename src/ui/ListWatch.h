// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace saegimteul {

// Watches the loaded list's file, so that an edit saved meanwhile is read again. An editor saves
// in place or writes a new file and renames it over the old one, which leaves a watch on the file
// with the old one: the file's folder is watched too, and Watch, called again once a change is
// taken, watches the file then at the path. A save comes as a burst of changes, so a change is told
// once the file has been quiet a moment, and only when the file is another one or written since it
// was watched (its device and inode, then SameFileVersion): a change of another file in the
// folder tells nothing.
class CListWatch final : public QObject
{
    Q_OBJECT

public:
    explicit CListWatch(QObject* parent = nullptr);

    // Watches `path` instead of what was watched; the file as it is now is the one to tell
    // changes from.
    void Watch(const std::filesystem::path& path);
    const std::filesystem::path& Path() const { return m_path; }
    // Looks at the file again in a moment: for a change its receiver could not take yet.
    void CheckLater();

Q_SIGNALS:
    // The file was written or replaced, or came back after it had gone; told again at every later
    // look until Watch takes the file as it is then.
    void Changed();
    // The file has gone; told once, until it comes back.
    void Removed();

private:
    void Check();

    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    std::filesystem::path m_path;
    std::optional<struct stat> m_status; // none while the file is not there
};

} // namespace saegimteul
