// SPDX-License-Identifier: GPL-3.0-or-later
// saegimteul-print's own help and version, and bad usage told by what is wrong.

#include "support/ToolRun.h"

#include <sstream>

using namespace saegimteul;

namespace {

using HelpToolTest = ToolTest;

// Only the start of the usage, enough to tell that it is there: help begins with it, and bad usage
// has it right after the reason.
const std::string kUsage = "usage: saegimteul-print --list";

TEST_F(HelpToolTest, HelpShowsTheUsageAndEveryOptionOnALineOfItsOwn)
{
    // Help is given even where the job named is not complete.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--png", "out.png", "--help"}}) {
        // The second run names a PNG file but no list, which would be bad usage without --help.
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << args.size();
        EXPECT_EQ(run.err, "");
        // Searching backwards from position 0 can match only at the start, so 0 means that the
        // output begins with the usage.
        EXPECT_EQ(run.out.rfind(kUsage, 0), 0u) << run.out;
        for (const char* option :
             {"list",         "check",           "make-list",   "png",        "pdf",
              "printer",      "force",           "page",        "dpi",        "copies",
              "timeout",      "content",         "font",        "shuffle",    "thick-lines",
              "fit-readings", "no-fit-readings", "stroke-info", "sheet",      "no-writing",
              "no-answers",   "help",            "version"}) {
            // One line names the option first and says what it does after it.
            std::istringstream lines(run.out);
            // Counted rather than searched for, so that an option listed twice fails as one left
            // out does.
            int described = 0;
            for (std::string line; std::getline(lines, line);) {
                std::istringstream words(line);
                std::string first, next;
                words >> first >> next;
                // The whole first word is compared, so a line for --pdf-raster does not count for
                // --pdf. Where the option stands alone on its line, next stays empty and the line
                // is not counted.
                described += first == std::string("--") + option && !next.empty();
            }
            EXPECT_EQ(described, 1) << option << "\n" << run.out;
        }
    }
    EXPECT_FALSE(fs::exists(m_dir / "out.png"));
}

TEST_F(HelpToolTest, VersionIsTheProjectVersion)
{
    const ToolRun run = Run({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // The version macro is a string literal, joined to its neighbours when compiled.
    EXPECT_EQ(run.out, "saegimteul-print " SAEGIMTEUL_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

// Each with the reason first, naming the option at fault, then the usage; exit code 2.
TEST_F(HelpToolTest, BadUsageNamesWhatIsWrong)
{
    // A list that can be read, so that the option is all that is wrong in the rows that pass it.
    const std::string list = List("three.txt", "[data]\n天하늘\n").string();
    const struct
    {
        // An unknown option is told even beside --help. An option that needs a value comes last in
        // its row, so that nothing can be taken for the value.
        std::vector<std::string> args;
        std::string reason;
    } rows[] = {
        {{"--frobnicate", list}, "Unknown option 'frobnicate'."},
        {{"--help", "--frobnicate"}, "Unknown option 'frobnicate'."},
        {{"--png"}, "Missing value after '--png'."},
        {{"--list", "--shuffle"}, "Missing value after '--shuffle'."},
        {{"--list=yes", list}, "Unexpected value after '--list'."},
        {{"--png", "out.png", "--page", "0", list}, "bad value for --page: 0"},
        {{"--pdf", "out.pdf", "--sheet", "poster", list}, "bad value for --sheet: poster"},
        {{"--list", "--pdf", "out.pdf", list},
         "choose one of --list, --check, --make-list, --png, --pdf, --pdf-raster and --printer"},
    };
    for (const auto& row : rows) {
        const ToolRun run = Run(row.args);
        // 2 sets bad usage apart from a job that failed, which exits with 1.
        EXPECT_EQ(run.exitCode, 2) << row.reason;
        // The line end after the reason is part of the match, so the reason must be the whole
        // first line; what follows the start of the usage is not compared.
        EXPECT_EQ(run.err.rfind("saegimteul-print: " + row.reason + "\n" + kUsage, 0), 0u)
            << run.err;
        // The usage goes to standard output only when asked for with --help; here it belongs to
        // the error.
        EXPECT_EQ(run.out, "") << row.reason;
    }
}

} // namespace
