// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/StoreFile.h"

#include "toolkit/PosixFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <time.h>
#include <unistd.h>

namespace saegimteul {

namespace fs = std::filesystem;

namespace {

// Far beyond any settings file; a bigger one is not read, and so not rewritten either.
constexpr off_t kMaxStoreSize = 16 << 20;
// How long a save waits for the folder's lock: 200 tries, 10 ms apart.
constexpr int kLockAttempts = 200;
constexpr useconds_t kLockPauseMicroseconds = 10'000;

struct StoreText
{
    bool exists = false;
    std::string text;
    mode_t mode = 0;
};

StoreFileResult ReadStoreText(const fs::path& path, StoreText& file, std::error_code& cause)
{
    cause.clear();
    CFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT)
            return StoreFileResult::Ok;
        cause = SystemCause();
        return StoreFileResult::ReadFailed;
    }
    struct stat info
    {
    };
    if (::fstat(fd.Get(), &info) != 0) {
        cause = SystemCause();
        return StoreFileResult::ReadFailed;
    }
    if (!S_ISREG(info.st_mode))
        return StoreFileResult::NotAFile;
    if (info.st_size > kMaxStoreSize)
        return StoreFileResult::TooLarge;
    std::optional<std::string> text =
        ReadToEnd(fd.Get(), static_cast<size_t>(kMaxStoreSize), cause);
    if (!text) // without a cause, it has grown beyond the limit while it was read
        return cause ? StoreFileResult::ReadFailed : StoreFileResult::TooLarge;
    file.exists = true;
    file.mode = info.st_mode & 07777;
    file.text = std::move(*text);
    return StoreFileResult::Ok;
}

// The temporary files a save makes beside `target`: "." and its name, "." and six letters or
// digits (mkostemp's).
bool IsTemporaryName(const std::string& name, const std::string& target)
{
    const std::string prefix = "." + target + ".";
    return name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
           std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes what saves killed before they could end left behind: the temporary files of their
// name pattern in `folder`, only regular files of this user, only ones last written before
// `now` (so never the file of a save that is running beside this one).
void RemoveStaleTemporaries(const fs::path& folder, const std::string& target, timespec now)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        struct stat info
        {
        };
        if (!IsTemporaryName(path.filename().string(), target) ||
            ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        const bool older = info.st_mtim.tv_sec < now.tv_sec || (info.st_mtim.tv_sec == now.tv_sec &&
                                                                info.st_mtim.tv_nsec < now.tv_nsec);
        if (older)
            ::unlink(path.c_str());
    }
}

// Takes the lock of the open folder `dir`, held until it is closed. A lock not had at once (a
// save stopped while it held it) is waited for a while, then gone without.
bool LockFolder(const CFileDescriptor& dir)
{
    for (int attempt = 0; dir.Get() >= 0 && attempt < kLockAttempts; ++attempt) {
        if (::flock(dir.Get(), LOCK_EX | LOCK_NB) == 0)
            return true;
        ::usleep(kLockPauseMicroseconds);
    }
    return false;
}

// Replaces `target` with `bytes`: a temporary file in the same folder is written, flushed to disk
// and renamed over it, then the folder `dir` itself is flushed. On any failure (WriteFailed) the
// temporary file is removed and `target` is untouched.
StoreFileResult ReplaceFile(const fs::path& target, std::string_view bytes,
                            std::optional<mode_t> mode, const CFileDescriptor& dir,
                            std::error_code& cause)
{
    std::string temp =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    CFileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        cause = SystemCause();
        return StoreFileResult::WriteFailed;
    }
    const auto write = [&] {
        if (mode && ::fchmod(fd.Get(), *mode) != 0) {
            cause = SystemCause();
            return false;
        }
        if (!WriteAll(fd.Get(), bytes, cause))
            return false;
        if (::fsync(fd.Get()) != 0) {
            cause = SystemCause();
            return false;
        }
        return true;
    };
    const bool written = write();
    // Closed whatever happened, and told only when it is the first failure.
    std::error_code closeCause;
    bool replaced = fd.Close(closeCause) && written;
    if (written && !replaced)
        cause = closeCause;
    if (replaced && ::rename(temp.c_str(), target.c_str()) != 0) {
        cause = SystemCause();
        replaced = false;
    }
    if (!replaced) {
        ::unlink(temp.c_str());
        return StoreFileResult::WriteFailed;
    }
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
    cause.clear();
    return StoreFileResult::Ok;
}

} // namespace

StoreFileResult ReadStoreFile(const fs::path& path, CRegStore& store, std::error_code& cause)
{
    StoreText file;
    const StoreFileResult result = ReadStoreText(path, file, cause);
    if (result == StoreFileResult::Ok)
        store = CRegStore::Parse(file.text);
    return result;
}

StoreFileResult UpdateStoreFile(const fs::path& path, const std::function<void(CRegStore&)>& change,
                                std::error_code& cause)
{
    fs::path target = path;
    if (fs::is_symlink(target, cause)) {
        target = fs::canonical(target, cause);
        if (cause)
            return StoreFileResult::FolderFailed;
    }
    const fs::path folder = target.parent_path();
    fs::create_directories(folder, cause);
    if (cause)
        return StoreFileResult::FolderFailed;
    // Saves hold the folder's lock from reading the store to the rename of its new text, so that
    // no save works from a text that another one is replacing, and so that what the lock's holder
    // finds of the temporary files' pattern is what killed saves left. Without the lock a save
    // still goes on, only without clearing up.
    const CFileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool locked = LockFolder(dir);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    StoreText file;
    if (const StoreFileResult read = ReadStoreText(target, file, cause);
        read != StoreFileResult::Ok)
        return read;
    if (locked)
        RemoveStaleTemporaries(folder, target.filename().string(), now);
    CRegStore store = CRegStore::Parse(file.text);
    change(store);
    return ReplaceFile(target, store.Serialize(),
                       file.exists ? std::optional<mode_t>(file.mode) : std::nullopt, dir, cause);
}

} // namespace saegimteul
