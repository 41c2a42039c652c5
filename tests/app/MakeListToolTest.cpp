// SPDX-License-Identifier: GPL-3.0-or-later
// saegimteul-print --make-list with libhangul's table as installed and the program's Unihan
// table: 昃 has a sound but no meaning, 𠀀 (U+20000) no sound in either.

#include "support/ToolRun.h"

using namespace saegimteul;

namespace {

using MakeListToolTest = ToolTest;

// Two runs in a row: the first makes a list from a text, the second reads that list back with
// --list, so the written format is checked against the tool's own reader too.
TEST_F(MakeListToolTest, MakesTheListOfATextsHanja)
{
    // 天 and 地 come twice among Hangul, Latin and punctuation; each gets one line, at the place
    // where it first appears.
    const fs::path text =
        List("text.txt", "天地 hello 天, 하늘 Latin 昃 宇宙 \xF0\xA0\x80\x80 地!\n");
    const fs::path made = m_dir / "made.txt";
    const ToolRun run = Run({"--make-list", made.string(), text.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // A character without a reading is only a notice on stderr: the exit code stays 0 and the list
    // is still written.
    EXPECT_EQ(run.err, "saegimteul-print: 1 character has no reading\n");
    // Meaning comes before sound; 昃, which has no meaning, gets its sound alone, and the character
    // without a reading stays visible as a line starting with ";".
    EXPECT_EQ(ReadFile(made), "[data]\n"
                              "天 하늘 천\n"
                              "地 땅 지\n"
                              "昃 측\n"
                              "宇 집 우\n"
                              "宙 집 주\n"
                              "; \xF0\xA0\x80\x80 (no reading)\n");

    // The ";" line makes no card, so the five Hanja with readings are numbered 0 to 4 and fill one
    // page.
    const ToolRun list = Run({"--list", made.string()});
    EXPECT_EQ(list.out, "0\t天\t하늘 천\n1\t地\t땅 지\n2\t昃\t측\n3\t宇\t집 우\n4\t宙\t집 주\n"
                        "pages\t1\n");
}

// The text comes from a FILE, from standard input for "-", or from --text itself; the readings
// are those taught, not the table's first lines (來 "올 내", 樂 "즐길 낙", 不 "아닐 부").
TEST_F(MakeListToolTest, TakesTheTextFromAFileStandardInputOrText)
{
    // Five Hanja, of which 不 and 樂 repeat, so three lines are expected, in the order 樂, 不, 來.
    const std::string text = "樂不來, 不樂";
    const std::string expected = "[data]\n樂 즐거울 락\n不 아닐 불\n來 올 래\n";
    const struct
    {
        const char* name;
        std::vector<std::string> source;
        // What the tool gets on standard input. The Text row puts 天 there, which would turn up in
        // the made file if --text did not keep the tool from reading it.
        std::string input;
    } rows[] = {
        {"File", {List("text.txt", text).string()}, ""},
        {"StandardInput", {"-"}, text},
        {"Text", {"--text", text}, "天"},
    };
    for (const auto& row : rows) {
        // One output file per row, since a file that already exists is refused without --force.
        const fs::path made = m_dir / (std::string(row.name) + ".txt");
        std::vector<std::string> args = {"--make-list", made.string()};
        args.insert(args.end(), row.source.begin(), row.source.end());
        const ToolRun run = Run(args, {}, row.input);
        EXPECT_EQ(run.exitCode, 0) << row.name << run.err;
        EXPECT_EQ(run.err, "") << row.name;
        EXPECT_EQ(ReadFile(made), expected) << row.name;
    }
}

TEST_F(MakeListToolTest, NeedsExactlyOneSourceOfText)
{
    const fs::path made = m_dir / "made.txt";
    const fs::path text = List("text.txt", "天");
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"--make-list", made.string()},
         "--make-list needs a FILE, - for standard input, or --text"},
        {{"--make-list", made.string(), "--text", "天", text.string()},
         "--make-list takes --text or a FILE, not both"},
        {{"--make-list", made.string(), "--text", "天", "-"},
         "--make-list takes --text or a FILE, not both"},
        {{"--list", "--text", "天", text.string()}, "--text goes with --make-list only"},
    };
    for (const auto& row : rows) {
        // 地 on standard input gives a run that wrongly fell back on it something to write, which
        // the check for the made file would catch.
        const ToolRun run = Run(row.args, {}, "地");
        EXPECT_EQ(run.exitCode, 2) << row.err;
        // rfind from position 0 can match only at the start, so this tests a prefix and lets more
        // text follow the message.
        EXPECT_EQ(run.err.rfind("saegimteul-print: " + row.err + "\n", 0), 0u) << run.err;
        EXPECT_FALSE(fs::exists(made)) << row.err;
    }
}

TEST_F(MakeListToolTest, ReplacesAFileOnlyWithForce)
{
    const fs::path made = List("made.txt", "mine\n");
    // The input is a valid text, so the existing file is the only reason to refuse.
    const ToolRun refused = Run({"--make-list", made.string(), "-"}, {}, "天");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "saegimteul-print: " + made.string() + " exists; --force replaces it\n");
    // The refused run must not even have truncated the file.
    EXPECT_EQ(ReadFile(made), "mine\n");

    const ToolRun forced = Run({"--make-list", made.string(), "--force", "-"}, {}, "天");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(ReadFile(made), "[data]\n天 하늘 천\n");
}

TEST_F(MakeListToolTest, FailuresExitOneAndWriteNothing)
{
    const fs::path made = m_dir / "made.txt";
    const struct
    {
        std::vector<std::string> args;
        std::string input;
        // The message without the program's name, which the check below adds.
        std::string err;
    } rows[] = {
        {{"--make-list", made.string(), "-"}, "하늘 sky", "the text holds no Hanja"},
        {{"--make-list", made.string(), "--text", ""}, "天", "the text holds no Hanja"},
        {{"--make-list", made.string(), (m_dir / "missing.txt").string()},
         "天",
         "cannot read '" + (m_dir / "missing.txt").string() + "': No such file or directory"},
        {{"--make-list", (m_dir / "no/folder/made.txt").string(), "-"},
         "天",
         "cannot write '" + (m_dir / "no/folder/made.txt").string() +
             "': No such file or directory"},
    };
    for (const auto& row : rows) {
        const ToolRun run = Run(row.args, {}, row.input);
        EXPECT_EQ(run.exitCode, 1) << row.err;
        // Compared whole, unlike the usage errors above: nothing may follow the one line.
        EXPECT_EQ(run.err, "saegimteul-print: " + row.err + "\n");
        EXPECT_FALSE(fs::exists(made)) << row.err;
    }
}

} // namespace
