// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PosixFile.h"

#include "support/TestOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

using namespace saegimteul;

namespace {

// A descriptor, for the caller to own, of a file of `bytes` that lives in memory only, its
// position at the start.
int MemoryFile(const std::string& bytes)
{
    const int fd = ::memfd_create("posix-file-test", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    std::error_code cause;
    EXPECT_TRUE(WriteAll(fd, bytes, cause));
    EXPECT_FALSE(cause);
    EXPECT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    return fd;
}

std::string Bytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 23);
    return bytes;
}

struct ReadToEndCase
{
    const char* name;
    size_t size;
    size_t limit;
    bool read;
};

// More than one read's worth (64 KiB) too, up to the limit and one byte past it.
const ReadToEndCase kReadToEndCases[] = {
    {"Empty", 0, 0, true},
    {"OneByteOverTheLimit", 1, 0, false},
    {"SeveralReads", 200'000, 1'000'000, true},
    {"UpToTheLimit", 200'000, 200'000, true},
    {"PastTheLimit", 200'001, 200'000, false},
};

class ReadToEndTest : public testing::TestWithParam<ReadToEndCase>
{
};

TEST_P(ReadToEndTest, ReadsEverythingWithinTheLimit)
{
    const ReadToEndCase& row = GetParam();
    const std::string bytes = Bytes(row.size);
    const CFileDescriptor file(MemoryFile(bytes));
    std::error_code cause = std::make_error_code(std::errc::io_error); // cleared by the read
    const std::optional<std::string> read = ReadToEnd(file.Get(), row.limit, cause);
    ASSERT_EQ(read.has_value(), row.read);
    EXPECT_FALSE(cause); // the limit is no error of the system's
    if (read) {
        EXPECT_TRUE(*read == bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(PosixFile, ReadToEndTest, testing::ValuesIn(kReadToEndCases), RowName());

// A pipe has no size to go by: it reads up to where its writer closed it.
TEST(PosixFile, ReadToEndOfAPipe)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    CFileDescriptor reader(ends[0]);
    CFileDescriptor writer(ends[1]);
    const std::string bytes = Bytes(10'000);
    std::error_code cause;
    ASSERT_TRUE(WriteAll(writer.Get(), bytes, cause));
    ASSERT_TRUE(writer.Close(cause));
    EXPECT_EQ(ReadToEnd(reader.Get(), bytes.size(), cause), std::optional(bytes));
    EXPECT_FALSE(cause);
}

// Through the path of a memory file: its bytes within the limit, else none without a cause;
// none, with the system's reason, for a path that opens nothing and for a folder, which opens
// but does not read.
TEST(PosixFile, ReadWholeFileByPath)
{
    const std::string bytes = Bytes(100'000);
    const CFileDescriptor file(MemoryFile(bytes));
    const std::string path = "/proc/self/fd/" + std::to_string(file.Get());
    const struct
    {
        const char* name;
        std::string path;
        size_t limit;
        std::optional<std::string> read;
        std::error_code cause;
    } rows[] = {
        {"WithinTheLimit", path, bytes.size(), bytes, {}},
        {"PastTheLimit", path, bytes.size() - 1, std::nullopt, {}},
        {"NoSuchFile", "/proc/self/no-such-file", 10, std::nullopt,
         std::error_code(ENOENT, std::system_category())},
        {"Folder", "/proc/self", 10, std::nullopt, std::error_code(EISDIR, std::system_category())},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::error_code cause;
        EXPECT_EQ(ReadWholeFile(row.path.c_str(), row.limit, cause), row.read);
        EXPECT_EQ(cause, row.cause);
    }
}

TEST(PosixFile, ReadAtReadsExactlyOrFails)
{
    const CFileDescriptor file(MemoryFile("0123456789"));
    char buffer[10] = {};
    EXPECT_TRUE(ReadAt(file.Get(), buffer, 4, 3));
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_TRUE(ReadAt(file.Get(), buffer, 10, 0));
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_FALSE(ReadAt(file.Get(), buffer, 4, 8)); // the file ends after 2
    EXPECT_FALSE(ReadAt(file.Get(), buffer, 1, 10));
    EXPECT_FALSE(ReadAt(-1, buffer, 1, 0));
}

// Once a file has settled, every change shows in its version, a rewrite of the same size too;
// a file that has not changed keeps its version.
TEST(PosixFile, ChangesAfterAFileSettledShowInItsVersion)
{
    const struct
    {
        const char* name;
        bool (*change)(int fd);
    } rows[] = {
        {"Unchanged", [](int) { return true; }},
        {"RewrittenInPlace", [](int fd) { return ::pwrite(fd, "abc", 3, 0) == 3; }},
        {"Grown", [](int fd) { return ::pwrite(fd, "d", 1, 3) == 1; }},
        {"Shrunk", [](int fd) { return ::ftruncate(fd, 1) == 0; }},
        {"TruncatedAndWrittenAgain",
         [](int fd) { return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, "xyz", 3, 0) == 3; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CFileDescriptor file(MemoryFile("xyz"));
        AwaitClockTick();
        std::error_code cause;
        const std::optional<FileVersion> before = TakeFileVersion(file.Get(), cause);
        ASSERT_TRUE(before.has_value());
        EXPECT_TRUE(before->settled);
        ASSERT_TRUE(row.change(file.Get()));
        struct stat after;
        ASSERT_EQ(::fstat(file.Get(), &after), 0);
        EXPECT_EQ(SameFileVersion(before->status, after), row.name == std::string("Unchanged"));
    }
    std::error_code cause;
    EXPECT_FALSE(TakeFileVersion(-1, cause).has_value());
    EXPECT_EQ(cause, std::error_code(EBADF, std::system_category()));
}

TEST(PosixFile, DescriptorIsClosedOnceOnEveryWayOut)
{
    int fd = -1;
    {
        const CFileDescriptor file(::memfd_create("posix-file-test", MFD_CLOEXEC));
        fd = file.Get();
        ASSERT_GE(fd, 0);
    }
    errno = 0;
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);

    CFileDescriptor file(::memfd_create("posix-file-test", MFD_CLOEXEC));
    fd = file.Get();
    std::error_code cause = std::make_error_code(std::errc::io_error); // cleared by the close
    EXPECT_TRUE(file.Close(cause));
    EXPECT_FALSE(cause);
    EXPECT_EQ(file.Get(), -1);
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
    EXPECT_TRUE(file.Close(cause)); // nothing left to close
    EXPECT_TRUE(CFileDescriptor(-1).Close(cause));
    EXPECT_FALSE(cause);
}

} // namespace
