// SPDX-License-Identifier: GPL-3.0-or-later
// saegimteul-print --check against the installed faces: UnGungseo lacks 昃, which Noto Serif CJK
// KR has, and no installed face has the private-use U+E000.

#include "support/ToolRun.h"

#include <QString>

using namespace saegimteul;

namespace {

using CheckToolTest = ToolTest;

// Blank lines, comments and another section come before [data], so that the numbers are the
// file's own. A "[" without a "]" is told of in [data] only, where it still is an entry.
const std::string kCheckedList = "; 새김틀 시험 목록\n"
                                 "\n"
                                 "[notes]\n"
                                 "天 하늘\n"
                                 "[ 메모\n"
                                 "[data]\n"
                                 "; 주석\n"
                                 "天 하늘 천\n"
                                 "地\n" // makes no card
                                 "[a] b\n"
                                 "昃 기울 측\n"
                                 "人 사람\uE000\uE000 인\n"
                                 "  [data ; 옛 머리  \n"
                                 "[\n" // makes no card either
                                 "[ 하늘\uE000\n";
const std::string kProblems = "9\tsingle\t地\n"
                              "11\tfallback\t昃\n"
                              "12\tnoglyph\t\uE000\n"
                              "13\theader\t[data ; 옛 머리\n"
                              "14\theader\t[\n"
                              "14\tsingle\t[\n"
                              "15\theader\t[ 하늘\uE000\n"
                              "15\tnoglyph\t\uE000\n"
                              "cards\t6\n"
                              "pages\t1\n";

std::string WithCrLf(const std::string& text)
{
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

std::string Utf16LeWithMark(const std::string& utf8)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : QString::fromStdString(utf8).toStdU16String()) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

// A card's Hanja that the Unihan table knows nothing of, U+FA6E (no character yet), is told after
// what its face lacks; one the table knows is not, nor is a character of a reading.
TEST_F(CheckToolTest, TellsAHanjaTheTableDoesNotKnow)
{
    const ToolRun run =
        Run({"--check", "--font", "UnGungseo",
             List("nodata.txt", "[data]\n天 하늘 천\n\uFA6E 없음 \uFA6E\n").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "3\tnoglyph\t\uFA6E\n3\tnodata\t\uFA6E\ncards\t2\npages\t1\n");
}

// A mark, CR LF line ends and UTF-16 leave the lines where they are.
TEST_F(CheckToolTest, TellsEachProblemOnItsLine)
{
    const struct
    {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"utf8.txt", kCheckedList},
        {"utf8-mark-crlf.txt", "\xEF\xBB\xBF" + WithCrLf(kCheckedList)},
        {"utf16.txt", Utf16LeWithMark(WithCrLf(kCheckedList))},
    };
    for (const auto& row : rows) {
        const ToolRun run =
            Run({"--check", "--font", "UnGungseo", List(row.name, row.bytes).string()});
        EXPECT_EQ(run.exitCode, 0) << row.name << ": " << run.err;
        EXPECT_EQ(run.out, kProblems) << row.name;
        EXPECT_EQ(run.err, "") << row.name;
    }
}

// The Hanja are checked in the face they print in: --font, else the saved one.
TEST_F(CheckToolTest, HanjaFaceIsTheOptionsOrTheSavedOne)
{
    const std::string list = List("list.txt", kCheckedList).string();
    const std::string fallback = "11\tfallback\t昃\n";
    std::string withoutFallback = kProblems;
    withoutFallback.erase(withoutFallback.find(fallback), fallback.size());
    EXPECT_EQ(Run({"--check", "--font", "Noto Serif CJK KR", list}).out, withoutFallback);
    WriteFile(m_dir / "config/Saegimteul/settings.reg",
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n\"fontName\"=\"UnGungseo\"\n");
    EXPECT_EQ(Run({"--check", list}).out, kProblems);
    EXPECT_EQ(Run({"--check", "--font", "Noto Serif CJK KR", list}).out, withoutFallback);
}

// A face that --font names and that is not installed is named with the family the pages are drawn
// in instead: first by --check, on standard error by the jobs that draw, whose exit code stays 0.
// The program's faces stand for installed ones and are never missing.
TEST_F(CheckToolTest, AFaceNotInstalledIsNamed)
{
    const std::string list = List("list.txt", "[data]\n天 하늘 천\n").string();
    const struct
    {
        const char* face;
        const char* instead; // empty for none
    } rows[] = {
        {"NoSuchFace", "Noto Sans CJK KR"},
        {"No Such Myeongjo", "UnGungseo"},
        {"UnGungseo", ""},
        {"맑은 고딕", ""},
        {"궁서", ""},
    };
    for (const auto& row : rows) {
        const std::string instead = row.instead;
        const ToolRun check = Run({"--check", "--font", row.face, list});
        EXPECT_EQ(check.exitCode, 0) << row.face << ": " << check.err;
        EXPECT_EQ(check.out.starts_with("noface\t"), !instead.empty()) << row.face;
        if (!instead.empty()) {
            EXPECT_TRUE(check.out.starts_with("noface\t" + std::string(row.face) + "\t" +
                                              instead + "\n"))
                << row.face << ": " << check.out;
        }
        for (const std::vector<std::string>& job :
             {std::vector<std::string>{"--png", (m_dir / "page.png").string()},
              std::vector<std::string>{"--pdf", (m_dir / "page.pdf").string()}}) {
            std::vector<std::string> args = job;
            args.insert(args.end(), {"--font", row.face, list});
            const ToolRun run = Run(args);
            EXPECT_EQ(run.exitCode, 0) << row.face << " " << job[0];
            EXPECT_EQ(run.err, instead.empty()
                                   ? std::string()
                                   : "saegimteul-print: the face '" + std::string(row.face) +
                                         "' is not installed: the pages are drawn in '" +
                                         instead + "'\n")
                << row.face << " " << job[0];
        }
    }
}

} // namespace
