// SPDX-License-Identifier: GPL-3.0-or-later
// Every failure of saegimteul-print names its file and the cause as the system tells it, then
// the dialog's words where the dialog has some; exit code 1.

#include "support/ToolRun.h"

#include <sys/stat.h>

using namespace saegimteul;

namespace {

using FailureToolTest = ToolTest;

// Each row is one run that must fail, and its whole standard error is compared, so a second line
// or a stray library warning fails the row too.
TEST_F(FailureToolTest, NamesTheFileAndTheSystemsCause)
{
    // This list makes a card, so in the rows that use it as their input the failure comes from the
    // output and not from the reading.
    const std::string list = List("three.txt", "[data]\n天하늘\n").string();
    const std::string dir = m_dir.string();
    fs::create_directory(m_dir / "folder");
    // Asserted, because without the FIFO the PNG row would create a plain file there and succeed.
    // With it, a write-only open that does not block fails at once with ENXIO, "No such device or
    // address", while a blocking one would hang the test.
    ASSERT_EQ(mkfifo((m_dir / "fifo").c_str(), 0600), 0);
    // The List calls among the rows write their files while the table is built, so all of them are
    // there before the first run.
    const struct
    {
        const char* name;
        std::vector<std::string> args;
        // The message without the program's name before it and the line end after it, which the
        // loop adds.
        std::string err;
        // Rows that leave this out run the tool itself. The last one runs a shell, since only a
        // redirection can put /dev/full at standard output: "$0" is the tool's path, "$@" its
        // arguments, and exec makes the tool's exit code the shell's.
        std::string program = SAEGIMTEUL_PRINT_TOOL;
    } rows[] = {
        {"missing list",
         {"--list", dir + "/missing.txt"},
         "cannot open '" + dir + "/missing.txt': No such file or directory (파일 열기 실패)"},
        {"a folder as the list",
         {"--png", dir + "/page.png", dir},
         "cannot open '" + dir + "': Is a directory (파일 열기 실패)"},
        {"a list without cards",
         {"--list", List("nodata.txt", "[words]\n天 하늘\n").string()},
         "no cards in '" + dir + "/nodata.txt': it has no [data] line (데이타 읽기 실패(1))"},
        {"an empty list",
         {"--list", List("empty.txt", "\n\n").string()},
         "no cards in '" + dir + "/empty.txt': it is empty (데이타 읽기 실패(1))"},
        {"a list without readings",
         {"--list", List("single.txt", "[data]\n天\n").string()},
         "no cards in '" + dir +
             "/single.txt': no line of its [data] section makes a card (데이타 읽기 실패(2))"},
        {"PNG in a missing folder",
         {"--png", dir + "/no/page.png", list},
         "cannot write '" + dir + "/no/page.png': No such file or directory"},
        {"PNG on a full disk",
         {"--png", "/dev/full", list},
         "cannot write '/dev/full': No space left on device"},
        // Qt's PDF engine tells no failed write, and its file is read back to be mended: on a
        // device that never ends, or a disk that fills, the job must fail, saying why.
        {"vector PDF on a full disk",
         {"--pdf", "/dev/full", list},
         "cannot write '/dev/full': No space left on device"},
        {"raster PDF on a full disk",
         {"--pdf-raster", "/dev/full", list},
         "cannot write '/dev/full': No space left on device"},
        {"PNG into a FIFO nobody reads: no wait for one",
         {"--png", dir + "/fifo", list},
         "cannot write '" + dir + "/fifo': No such device or address"},
        {"PDF where a folder is",
         {"--pdf", dir + "/folder", list},
         "cannot write '" + dir + "/folder': Is a directory"},
        {"made list in a file as if a folder",
         {"--make-list", list + "/made.txt", list},
         "cannot write '" + list + "/made.txt': Not a directory"},
        {"made list on a full disk",
         {"--make-list", "/dev/full", "--force", list},
         "cannot write '/dev/full': No space left on device"},
        {"a folder as the text",
         {"--make-list", dir + "/made.txt", dir},
         "cannot read '" + dir + "': Is a directory"},
        {"listing into a full standard output",
         {"-c", "exec \"$0\" \"$@\" >/dev/full", SAEGIMTEUL_PRINT_TOOL, "--list", list},
         "cannot write standard output: No space left on device",
         "/bin/sh"},
    };
    for (const auto& row : rows) {
        const ToolRun run = Run(row.args, {}, {}, row.program);
        EXPECT_EQ(run.exitCode, 1) << row.name;
        EXPECT_EQ(run.err, "saegimteul-print: " + row.err + "\n") << row.name;
        EXPECT_EQ(run.out, "") << row.name;
    }
    // Both are targets of rows whose input is a folder: the job must fail on its input before it
    // creates its output.
    EXPECT_FALSE(fs::exists(m_dir / "page.png"));
    EXPECT_FALSE(fs::exists(m_dir / "made.txt"));
}

} // namespace
