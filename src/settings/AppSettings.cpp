#include "AppSettings.h"

#include "PosixFile.h"
#include "RegStore.h"
#include "Utf16Le.h"
#include "XdgFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kKeyPath = "HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul";
// Far beyond any settings file; a bigger one is not read, and so not rewritten either.
constexpr off_t kMaxStoreSize = 16 << 20;

struct StoreFile
{
    bool exists = false;
    std::string text;
    mode_t mode = 0;
};

// The store's bytes; an absent file is an empty store. None when the file exists but cannot be
// read whole: not a regular file (a FIFO must not block), too big, or a read error.
std::optional<StoreFile> ReadStore(const fs::path& path)
{
    StoreFile file;
    CFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT)
            return file;
        return std::nullopt;
    }
    struct stat info
    {
    };
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxStoreSize)
        return std::nullopt;
    file.exists = true;
    file.mode = info.st_mode & 07777;
    std::optional<std::string> text = ReadToEnd(fd.Get(), static_cast<size_t>(kMaxStoreSize));
    if (!text)
        return std::nullopt;
    file.text = std::move(*text);
    return file;
}

// Replaces `target` with `bytes` so that, whatever happens meanwhile, the name holds either the
// old file or the whole new one: a temporary file in the same folder is written, flushed to disk
// and renamed over it, then the folder itself is flushed. On any failure the temporary file is
// removed and `target` is untouched.
// How long a save waits for the folder's lock: 200 tries, 10 ms apart.
constexpr int kLockAttempts = 200;
constexpr useconds_t kLockPauseMicroseconds = 10'000;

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

void ReplaceFile(const fs::path& target, std::string_view bytes, std::optional<mode_t> mode)
{
    const fs::path folder = target.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return;
    // Saves hold the folder's lock from their temporary file to its rename, so that what the
    // lock's holder finds of the pattern is what killed saves left. A lock not had at once (a
    // save stopped while it held it) is waited for a while, then gone without: the save still
    // goes on, only without clearing up.
    CFileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    bool locked = false;
    for (int attempt = 0; dir.Get() >= 0 && attempt < kLockAttempts; ++attempt) {
        if (::flock(dir.Get(), LOCK_EX | LOCK_NB) == 0) {
            locked = true;
            break;
        }
        ::usleep(kLockPauseMicroseconds);
    }
    if (locked) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        RemoveStaleTemporaries(folder, target.filename().string(), now);
    }
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    CFileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return;
    const bool written = (!mode || ::fchmod(fd.Get(), *mode) == 0) && WriteAll(fd.Get(), bytes) &&
                         ::fsync(fd.Get()) == 0;
    if (!fd.Close() || !written || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return;
    }
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

// The four bytes read as a little-endian number, as a query into a zeroed 4-byte buffer gives
// it; none for longer data, which such a query refuses.
std::optional<uint32_t> NumberFrom(const std::optional<RegValue>& value)
{
    if (!value || value->data.size() > 4)
        return std::nullopt;
    uint32_t n = 0;
    for (size_t i = 0; i < value->data.size(); ++i)
        n |= static_cast<uint32_t>(value->data[i]) << (8 * i);
    return n;
}

// The text of a string value: its data as UTF-16LE up to the first null code unit or the end,
// an odd last byte being the low byte of a last unit. For a REG_MULTI_SZ that is its first string.
std::optional<std::u16string> TextFrom(const std::optional<RegValue>& value)
{
    if (!value || value->data.empty() ||
        (value->type != kRegSz && value->type != kRegExpandSz && value->type != kRegMultiSz))
        return std::nullopt;
    const std::u16string text = UnpackUtf16Le(value->data);
    return text.substr(0, text.find(u'\0'));
}

RegValue DwordValue(uint32_t n)
{
    return RegValue{kRegDword,
                    {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                     static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)}};
}

// A REG_SZ of the text up to its first null, with no terminating null.
RegValue SzValue(std::u16string_view text)
{
    return RegValue{kRegSz, PackUtf16Le(text.substr(0, text.find(u'\0')))};
}

} // namespace

void AppSettings::Load()
{
    const fs::path path = StorePath();
    if (path.empty())
        return;
    const std::optional<StoreFile> file = ReadStore(path);
    if (!file)
        return;
    const CRegStore store = CRegStore::Parse(file->text);
    if (const std::optional<uint32_t> n = NumberFrom(store.Find(kKeyPath, u"toPrint")))
        toPrint = *n;
    if (const std::optional<uint32_t> n = NumberFrom(store.Find(kKeyPath, u"shuffle")))
        shuffle = *n;
    if (std::optional<std::u16string> text = TextFrom(store.Find(kKeyPath, u"fontName")))
        fontName = std::move(*text);
    if (const std::optional<uint32_t> n = NumberFrom(store.Find(kKeyPath, u"thickLines")))
        thickLines = *n;
    if (const std::optional<uint32_t> n = NumberFrom(store.Find(kKeyPath, u"fitReadings")))
        fitReadings = *n;
}

void AppSettings::Save() const
{
    fs::path path = StorePath();
    if (path.empty())
        return;
    // A linked store (say, from a dotfiles folder) stays a link: its target is replaced.
    std::error_code error;
    if (fs::is_symlink(path, error)) {
        path = fs::canonical(path, error);
        if (error)
            return;
    }
    const std::optional<StoreFile> file = ReadStore(path);
    if (!file)
        return;
    CRegStore store = CRegStore::Parse(file->text);
    store.Set(kKeyPath, u"toPrint", DwordValue(toPrint));
    store.Set(kKeyPath, u"shuffle", DwordValue(shuffle));
    store.Set(kKeyPath, u"fontName", SzValue(fontName));
    for (const auto& [name, value] :
         {std::pair{u"thickLines", thickLines}, std::pair{u"fitReadings", fitReadings}}) {
        if (value != 0 || store.Find(kKeyPath, name))
            store.Set(kKeyPath, name, DwordValue(value));
    }
    ReplaceFile(path, store.Serialize(),
                file->exists ? std::optional<mode_t>(file->mode) : std::nullopt);
}

fs::path AppSettings::StorePath()
{
    const fs::path config = XdgFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? fs::path() : config / "Saegimteul" / "settings.reg";
}
