#pragma once

#include "settings/RegStore.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace saegimteul {

// The one file every remembered setting lives in, read and changed as a whole. Every part of the
// program that stores something changes it through UpdateStoreFile, so that what one part wrote
// is never lost to another part's save.

// The store at `path` as it is now; an absent file is an empty store. None when the file exists
// but cannot be read whole: not a regular file (a FIFO must not block), far too big, or a read
// error.
std::optional<CRegStore> ReadStoreFile(const std::filesystem::path& path);

// Lets `change` edit the store at `path` and replaces the file with the result: under a lock of
// its folder, so that saves beside it neither lose this change nor have it lose theirs; atomically,
// so that whatever happens meanwhile the file holds either the old text or the whole new one. The
// folder is created when missing, the file keeps its mode, and a linked store stays a link whose
// target is replaced. The temporary files that saves killed before their end left are removed
// first. False, with the file as it was, when it cannot be read or written.
bool UpdateStoreFile(const std::filesystem::path& path,
                     const std::function<void(CRegStore&)>& change);

} // namespace saegimteul
