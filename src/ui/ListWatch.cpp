// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ListWatch.h"

#include "toolkit/PosixFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <chrono>

namespace saegimteul {

namespace {

// How long a file must be left alone before its change is told: an editor's save is over by then.
constexpr std::chrono::milliseconds kQuietTime(200);

QString WatchedName(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// The status of the file at `path`; none when there is none.
// The file's status; none when it cannot be had, `gone` then telling whether that is because
// nothing is there.
std::optional<struct stat> StatusOf(const std::filesystem::path& path, bool& gone)
{
    struct stat status = {};
    gone = false;
    if (::stat(path.c_str(), &status) != 0) {
        gone = errno == ENOENT || errno == ENOTDIR;
        return std::nullopt;
    }
    return status;
}

bool SameFile(const std::optional<struct stat>& earlier, const std::optional<struct stat>& later)
{
    if (!earlier || !later) {
        return !earlier && !later;
    }
    return earlier->st_dev == later->st_dev && earlier->st_ino == later->st_ino &&
           SameFileVersion(*earlier, *later);
}

} // namespace

CListWatch::CListWatch(QObject* parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietTime);
    connect(&m_quiet, &QTimer::timeout, this, [this] { Check(); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { CheckLater(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { CheckLater(); });
}

void CListWatch::Watch(const std::filesystem::path& path)
{
    m_quiet.stop();
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty()) {
        m_watcher.removePaths(watched);
    }
    m_path = path;
    bool gone = false;
    m_status = StatusOf(path, gone);
    if (m_status) {
        m_watcher.addPath(WatchedName(path));
    }
    if (path.has_parent_path()) {
        m_watcher.addPath(WatchedName(path.parent_path()));
    }
}

void CListWatch::CheckLater()
{
    m_quiet.start();
}

void CListWatch::Check()
{
    bool gone = false;
    const std::optional<struct stat> now = StatusOf(m_path, gone);
    if (SameFile(now, m_status)) {
        return;
    }
    if (now) {
        // Until Watch takes the file as it is now, every look tells it again.
        Q_EMIT Changed();
    } else if (!gone) {
        // Not to be looked at just now (no right to, a folder away for a moment): no news.
        return;
    } else {
        m_status = std::nullopt;
        Q_EMIT Removed();
    }
}

} // namespace saegimteul
