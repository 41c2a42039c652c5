#include "StagedPdf.h"

#include "PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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

// Copies what is left of `from` into `to`; 0 or errno.
int CopyRest(int from, int to)
{
    const std::unique_ptr<char[]> buffer(new char[kCopyBytes]);
    while (true) {
        const ssize_t got = ::read(from, buffer.get(), kCopyBytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        if (!WriteAll(to, std::string_view(buffer.get(), size_t(got))))
            return errno;
    }
}

// Writes the bytes of `from` into the file, FIFO or device at `target` as it stands. A FIFO
// without a reader fails at once (ENXIO) rather than waiting for one.
int WriteThrough(int from, const QByteArray& target)
{
    const CFileDescriptor to(
        ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (to.Get() < 0)
        return errno;
    ::fcntl(to.Get(), F_SETFL, ::fcntl(to.Get(), F_GETFL) & ~O_NONBLOCK);
    return CopyRest(from, to.Get());
}

// Replaces the regular file at `target` (or makes it) with the bytes of `from`, through a file
// beside it that is renamed over it once complete; an existing file's permissions stay.
int Replace(int from, const QByteArray& target, const struct stat* existing)
{
    const QFileInfo where(QFile::decodeName(target));
    QByteArray pattern = QFile::encodeName(where.absolutePath()) + "/." +
                         QFile::encodeName(where.fileName()) + ".XXXXXX";
    const CFileDescriptor to(::mkostemp(pattern.data(), O_CLOEXEC));
    if (to.Get() < 0)
        return errno;
    const mode_t mode = existing ? existing->st_mode & 07777 : 0666 & ~CurrentUmask();
    int error = ::fchmod(to.Get(), mode) == 0 ? CopyRest(from, to.Get()) : errno;
    if (error == 0 && ::fsync(to.Get()) != 0)
        error = errno;
    if (error == 0 && ::rename(pattern.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(pattern.constData());
    return error;
}

} // namespace

CStagedPdf::CStagedPdf(QPrinter& printer)
    : m_printer(printer), m_destination(printer.outputFileName()),
      m_staging(QDir::tempPath() + QStringLiteral("/saegimteul-XXXXXX.pdf"))
{
    m_ready = m_staging.open();
    if (m_ready)
        m_printer.setOutputFileName(m_staging.fileName());
}

CStagedPdf::~CStagedPdf()
{
    m_printer.setOutputFileName(m_destination);
}

int CStagedPdf::Deliver() const
{
    const QByteArray staged = QFile::encodeName(m_staging.fileName());
    const CFileDescriptor from(::open(staged.constData(), O_RDONLY | O_CLOEXEC));
    if (from.Get() < 0)
        return errno;
    // A link is followed, so that a linked file stays a link; a new file has no canonical path.
    const QString canonical = QFileInfo(m_destination).canonicalFilePath();
    const QByteArray target = QFile::encodeName(canonical.isEmpty() ? m_destination : canonical);
    struct stat existing;
    if (::stat(target.constData(), &existing) != 0)
        return errno == ENOENT ? Replace(from.Get(), target, nullptr) : errno;
    if (S_ISDIR(existing.st_mode))
        return EISDIR;
    return S_ISREG(existing.st_mode) ? Replace(from.Get(), target, &existing)
                                     : WriteThrough(from.Get(), target);
}
