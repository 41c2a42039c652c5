// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/StagedPdf.h"

#include "toolkit/PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace saegimteul {

namespace {

constexpr size_t kCopyBytes = size_t(1) << 20;

// The process's file-creation mask, read without changing it (umask() can only set it).
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}

// Copies what is left of `from` into `to`; empty, or the system's reason for a failure.
std::error_code CopyRest(int from, int to)
{
    const std::unique_ptr<char[]> buffer(new char[kCopyBytes]);
    while (true) {
        const ssize_t got = ::read(from, buffer.get(), kCopyBytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return SystemCause();
        if (got == 0)
            return {};
        if (std::error_code cause;
            !WriteAll(to, std::string_view(buffer.get(), size_t(got)), cause))
            return cause;
    }
}

// Writes the bytes of `from` into the file, FIFO or device at `target` as it stands. A FIFO
// without a reader fails at once (ENXIO) rather than waiting for one.
std::error_code WriteThrough(int from, const QByteArray& target)
{
    const CFileDescriptor to(
        ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (to.Get() < 0)
        return SystemCause();
    ::fcntl(to.Get(), F_SETFL, ::fcntl(to.Get(), F_GETFL) & ~O_NONBLOCK);
    return CopyRest(from, to.Get());
}

// Gives the finished file `fd`, named `from`, the permissions of the file it replaces (or a new
// file's), makes it durable and renames it over `target`; empty, or the system's reason for a
// failure.
std::error_code PutInPlace(int fd, const QByteArray& from, const QByteArray& target,
                           const struct stat* existing)
{
    const mode_t mode = existing ? existing->st_mode & 07777 : 0666 & ~CurrentUmask();
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 ||
        ::rename(from.constData(), target.constData()) != 0)
        return SystemCause();
    return {};
}

// Replaces the regular file at `target` (or makes it) with the bytes of `from`, through a file
// beside it that is renamed over it once complete.
std::error_code Replace(int from, const QByteArray& target, const struct stat* existing)
{
    const QFileInfo where(QFile::decodeName(target));
    QByteArray pattern = QFile::encodeName(where.absolutePath()) + "/." +
                         QFile::encodeName(where.fileName()) + ".XXXXXX";
    const CFileDescriptor to(::mkostemp(pattern.data(), O_CLOEXEC));
    if (to.Get() < 0)
        return SystemCause();
    std::error_code error = CopyRest(from, to.Get());
    if (!error)
        error = PutInPlace(to.Get(), pattern, target, existing);
    if (error)
        ::unlink(pattern.constData());
    return error;
}

// Where the document goes: a link is followed, so that a linked file stays a link; a new file has
// no canonical path.
QString TargetOf(const QString& destination)
{
    const QString canonical = QFileInfo(destination).canonicalFilePath();
    return canonical.isEmpty() ? destination : canonical;
}

} // namespace

CStagedPdf::CStagedPdf(const QString& destination) : m_destination(destination)
{
    // Beside the regular file it replaces (or the new one), the finished document is put in place
    // by a rename alone; anything else, or a folder that takes no file, gets one in the temporary
    // folder.
    const QString target = TargetOf(m_destination);
    struct stat existing;
    const QByteArray name = QFile::encodeName(target);
    if (::stat(name.constData(), &existing) == 0 ? S_ISREG(existing.st_mode) : errno == ENOENT) {
        const QFileInfo where(target);
        m_staging.setFileTemplate(where.absolutePath() + QStringLiteral("/.") + where.fileName() +
                                  QStringLiteral(".XXXXXX"));
        m_beside = m_staging.open();
    }
    if (!m_beside)
        m_staging.setFileTemplate(QDir::tempPath() + QStringLiteral("/saegimteul-XXXXXX.pdf"));
    m_ready = m_beside || m_staging.open();
    if (!m_ready)
        m_cause = SystemCause();
}

DeliveryResult CStagedPdf::Deliver(std::error_code& cause)
{
    cause = PutDocumentInPlace();
    return cause ? DeliveryResult::Failed : DeliveryResult::Delivered;
}

std::error_code CStagedPdf::PutDocumentInPlace()
{
    const QByteArray staged = QFile::encodeName(m_staging.fileName());
    const CFileDescriptor from(::open(staged.constData(), O_RDONLY | O_CLOEXEC));
    if (from.Get() < 0)
        return SystemCause();
    const QByteArray target = QFile::encodeName(TargetOf(m_destination));
    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return SystemCause();
    if (exists && S_ISDIR(existing.st_mode))
        return SystemCause(EISDIR);
    if (exists && !S_ISREG(existing.st_mode))
        return WriteThrough(from.Get(), target);
    // A link turned elsewhere while the job ran may have taken the target to another folder.
    if (!m_beside || QFileInfo(m_staging.fileName()).absolutePath() !=
                         QFileInfo(QFile::decodeName(target)).absolutePath())
        return Replace(from.Get(), target, exists ? &existing : nullptr);
    const std::error_code error =
        PutInPlace(from.Get(), staged, target, exists ? &existing : nullptr);
    if (!error)
        m_staging.setAutoRemove(false); // it is the document now
    return error;
}

} // namespace saegimteul
