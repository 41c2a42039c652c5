// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/RegStore.h"

#include <filesystem>
#include <functional>
#include <system_error>

namespace saegimteul {

// The one file every remembered setting lives in, read and changed as a whole. Every part of the
// program that stores something changes it through UpdateStoreFile, so that what one part wrote
// is never lost to another part's save.

// How a read or a save of the store ended. Beside each failure but NotAFile and TooLarge, the
// call's `cause` says what the system refused (std::system_category()); after Ok it is clear.
enum class StoreFileResult
{
    Ok,
    NotAFile,     // the path names a folder, a FIFO (never opened so as to block), a device, ...
    TooLarge,     // far beyond any settings file: not read, and so not rewritten either
    ReadFailed,   // the file could not be opened, sized or read
    FolderFailed, // a save's folder could not be made, or the link to the store not followed
    WriteFailed,  // a save's new text could not be written, flushed or put in place
};

// Puts the store at `path` as it is now in `store`; an absent file is an empty store. On a
// failure (NotAFile, TooLarge, ReadFailed) `store` is as it was.
StoreFileResult ReadStoreFile(const std::filesystem::path& path, CRegStore& store,
                              std::error_code& cause);

// Lets `change` edit the store at `path` and replaces the file with the result: under a lock of
// its folder, so that saves beside it neither lose this change nor have it lose theirs; atomically,
// so that whatever happens meanwhile the file holds either the old text or the whole new one. The
// folder is created when missing, the file keeps its mode, and a linked store stays a link whose
// target is replaced. The temporary files that saves killed before their end left are removed
// first. On any failure the file is as it was: the store that cannot be read fails as
// ReadStoreFile does, and `change` is then not called.
StoreFileResult UpdateStoreFile(const std::filesystem::path& path,
                                const std::function<void(CRegStore&)>& change,
                                std::error_code& cause);

} // namespace saegimteul
