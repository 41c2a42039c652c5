// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/StoreFile.h"

#include "support/ConfigFolder.h"
#include "support/TestOutput.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <system_error>

namespace saegimteul {

// A failed expectation names the outcome, not its bytes.
void PrintTo(StoreFileResult result, std::ostream* out)
{
    // There is no default, so a compiler can warn about an outcome missing here. A value that
    // matches no case is printed as its number below.
    switch (result) {
    case StoreFileResult::Ok:
        *out << "Ok";
        return;
    case StoreFileResult::NotAFile:
        *out << "NotAFile";
        return;
    case StoreFileResult::TooLarge:
        *out << "TooLarge";
        return;
    case StoreFileResult::ReadFailed:
        *out << "ReadFailed";
        return;
    case StoreFileResult::FolderFailed:
        *out << "FolderFailed";
        return;
    case StoreFileResult::WriteFailed:
        *out << "WriteFailed";
        return;
    }
    *out << "StoreFileResult(" << int(result) << ')';
}

namespace {

namespace fs = std::filesystem;

// Not empty on purpose: an absent file reads as an empty store, so this text tells a store left
// alone from one replaced.
constexpr char kStoreText[] = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER]\n";

// What stands at the store's path, and what a read and a save of it must end in.
struct Row
{
    std::string name;
    // Runs before the read. What it does not make is absent, the folder included.
    std::function<void(const fs::path& folder, const fs::path& store)> make;
    StoreFileResult read;
    StoreFileResult update;
    std::errc cause; // of both; {} for none
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// The fixture comes from ConfigFolderTest, so the parameter is added through the interface instead
// of TestWithParam.
class StoreFileTest : public ConfigFolderTest, public testing::WithParamInterface<Row>
{
};

const Row kRows[] = {
    {"AnAbsentFileIsAnEmptyStore",
     [](const fs::path&, const fs::path&) {},
     StoreFileResult::Ok,
     StoreFileResult::Ok,
     {}},
    {"AFolderIsNotAFile",
     [](const fs::path&, const fs::path& store) { fs::create_directories(store); },
     StoreFileResult::NotAFile,
     StoreFileResult::NotAFile,
     {}},
    {"AFifoIsNotAFile",
     [](const fs::path& folder, const fs::path& store) {
         // mkfifo makes only the last part of a path, so the folder has to exist first.
         fs::create_directories(folder);
         // A failed ASSERT leaves only this lambda; the test body goes on. An ordinary blocking
         // open of the FIFO for reading would wait for a writer that never comes.
         ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0);
     },
     StoreFileResult::NotAFile,
     StoreFileResult::NotAFile,
     {}},
    {"AFileBeyondTheLimitIsTooLarge",
     [](const fs::path& folder, const fs::path& store) {
         fs::create_directories(folder);
         std::ofstream(store, std::ios::binary) << kStoreText;
         // 16 << 20 is 16777216 bytes, and this is one more. The stream above is a temporary,
         // closed by now, so its text is written before the file grows.
         fs::resize_file(store, (16 << 20) + 1);
     },
     StoreFileResult::TooLarge,
     StoreFileResult::TooLarge,
     {}},
    {"AFolderThatIsAFileCannotBeReadOrMade",
     [](const fs::path& folder, const fs::path&) {
         // A file stands where the folder should be, so any path below it fails with
         // not_a_directory. Reading and saving meet this at different steps, hence the two
         // outcomes.
         std::ofstream(folder, std::ios::binary) << kStoreText;
     },
     StoreFileResult::ReadFailed, StoreFileResult::FolderFailed, std::errc::not_a_directory},
};

TEST_P(StoreFileTest, TellsWhatHappenedAndWhy)
{
    const Row& row = GetParam();
    row.make(Folder(), Store());
    const std::error_code expected = std::make_error_code(row.cause);

    CRegStore store = CRegStore::Parse(kStoreText);
    // Set to an error that no row expects, so a call that leaves the cause untouched fails the
    // check, even where no error is due.
    std::error_code cause = std::make_error_code(std::errc::interrupted);
    EXPECT_EQ(ReadStoreFile(Store(), store, cause), row.read);
    // Only the numbers are compared, as error codes of different categories are unequal even when
    // their numbers agree.
    EXPECT_EQ(cause.value(), expected.value()) << cause.message();
    // A read keeps the store given for a failure and replaces it with the file's otherwise.
    EXPECT_EQ(store.Serialize(), row.read == StoreFileResult::Ok ? "" : kStoreText);

    bool changed = false;
    cause = std::make_error_code(std::errc::interrupted);
    EXPECT_EQ(UpdateStoreFile(
                  Store(), [&](CRegStore&) { changed = true; }, cause),
              row.update);
    EXPECT_EQ(cause.value(), expected.value()) << cause.message();
    // The change may run only when the save succeeds; for each other outcome here it must not be
    // called at all.
    EXPECT_EQ(changed, row.update == StoreFileResult::Ok);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StoreFileTest, testing::ValuesIn(kRows), RowName());

} // namespace

} // namespace saegimteul
