// SPDX-License-Identifier: GPL-3.0-or-later
// saegimteul-print run as a user runs it: arguments in, text, files and an exit code out.

#include "render/PageLayout.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QImageReader>
#include <QString>

using namespace saegimteul;

namespace {

using PrintToolTest = ToolTest;

// Three ways to part the Hanja from its reading: nothing, one space, and two spaces with another
// at the end. All three must list with the spaces trimmed away.
const std::string kThreeCards = "[data]\n天하늘\n地 땅\n人  사람 \n";
// Five cards that all differ, so that any change of order shows in the listing.
const std::string kFiveCards = "[data]\n一 하나 일\n二 둘 이\n三 석 삼\n四 넉 사\n五 다섯 오\n";

TEST_F(PrintToolTest, ListsCardsInFileOrderWithPageCount)
{
    const ToolRun run = Run({"--list", List("three.txt", kThreeCards).string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "0\t天\t하늘\n1\t地\t땅\n2\t人\t사람\npages\t1\n");
}

// The same cards in CP949 and in UTF-16BE, each with its own bytes.
TEST_F(PrintToolTest, LegacyEncodingsListLikeTheirUtf8Twin)
{
    // These bytes carry no mark, unlike the UTF-16 below, so the tool has to tell the encoding
    // from the text itself. The spacing is that of kThreeCards, the space at the end included.
    const std::string cp949 = "[data]\n\xF4\xB8\xC7\xCF\xB4\xC3\n\xF2\xA2 \xB6\xA5\n"
                              "\xEC\xD1  \xBB\xE7\xB6\xF7 \n";
    std::string utf16be = "\xFE\xFF";
    // The high byte goes first to agree with the mark FE FF: 天 is U+5929 and becomes 59 29.
    for (const char16_t unit : QString::fromStdString(kThreeCards).toStdU16String()) {
        utf16be += char(unit >> 8);
        utf16be += char(unit & 0xFF);
    }
    const std::string utf8 = Run({"--list", List("utf8.txt", kThreeCards).string()}).out;
    // The twin's listing is held against fixed text before the others are compared with it;
    // otherwise three equal but wrong listings would pass.
    ASSERT_EQ(utf8, "0\t天\t하늘\n1\t地\t땅\n2\t人\t사람\npages\t1\n");
    for (const auto& [name, bytes] : {std::pair{"cp949.txt", cp949}, {"utf16be.txt", utf16be}}) {
        const ToolRun run = Run({"--list", List(name, bytes).string()});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, utf8) << name;
    }
}

// The exact order for seed 1 is part of what is kept: a change in the shuffling changes the cards'
// places for a seed a user already has, and fails here.
TEST_F(PrintToolTest, ShuffleComesFromTheOptionOrTheSavedSettings)
{
    const fs::path list = List("five.txt", kFiveCards);
    const ToolRun byOption = Run({"--list", "--shuffle", "1", list.string()});
    EXPECT_EQ(byOption.out,
              "0\t四\t넉 사\n1\t三\t석 삼\n2\t五\t다섯 오\n3\t二\t둘 이\n4\t一\t하나 일\n"
              "pages\t1\n");

    const std::string saved =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n\"shuffle\"=dword:00000001\n";
    // The store is written only after the first run, and holds the same seed 1. The next run has
    // no --shuffle, so an equal listing can come only from the saved value.
    WriteFile(m_dir / "config/Saegimteul/settings.reg", saved);
    const ToolRun bySettings = Run({"--list", list.string()});
    EXPECT_EQ(bySettings.out, byOption.out);
    // A seed beyond the dialog's ten is used as it is.
    EXPECT_EQ(Run({"--list", "--shuffle", "4294967295", list.string()}).exitCode, 0);
    // The tool reads the settings and never writes them.
    EXPECT_EQ(ReadFile(m_dir / "config/Saegimteul/settings.reg"), saved);
}

// The two data failures differ: (1) is told where there is no [data] section or nothing in it, (2)
// where [data] has an entry but none that makes a card, as 天 without a reading. --check fails on
// such a list too, instead of reporting its entries.
TEST_F(PrintToolTest, LoadFailuresExitOneWithTheirText)
{
    const struct
    {
        const char* name;
        std::string bytes;
        const char* text;
    } rows[] = {
        {"missing", "", "파일 열기 실패"},
        {"empty.txt", "", "데이타 읽기 실패(1)"},
        {"nodata.txt", "[words]\n天 하늘\n", "데이타 읽기 실패(1)"},
        {"single.txt", "[data]\n天\n", "데이타 읽기 실패(2)"},
    };
    for (const auto& row : rows) {
        // The "missing" row is never written to disk; its path just names a file that is not
        // there.
        const fs::path path =
            std::string(row.name) == "missing" ? m_dir / "missing.txt" : List(row.name, row.bytes);
        for (const char* mode : {"--list", "--check", "--png"}) {
            std::vector<std::string> args = {mode};
            // --png takes the output path as its value, so that path must come right after it and
            // before the list.
            if (std::string(mode) == "--png")
                args.push_back((m_dir / "out.png").string());
            args.push_back(path.string());
            const ToolRun run = Run(args);
            EXPECT_EQ(run.exitCode, 1) << row.name << " " << mode;
            EXPECT_NE(run.err.find(row.text), std::string::npos) << row.name << ": " << run.err;
            EXPECT_TRUE(run.out.empty()) << row.name;
        }
    }
    // A folder where a file should be fails at once the same way.
    EXPECT_EQ(Run({"--list", m_dir.string()}).exitCode, 1);
}

TEST_F(PrintToolTest, BadUsageExitsTwoWithTheUsageLine)
{
    const std::string list = List("three.txt", kThreeCards).string();
    const std::vector<std::vector<std::string>> rows = {
        {},
        {"--list"},
        {"--list", list, list},
        {"--list", "--shuffle", "-1", list},
        {"--list", "--shuffle", "4294967296", list},
        {"--list", "--shuffle", "7x", list},
        {"--png", "out.png", "--content", "pictures", list},
        {"--png", "out.png", "--page", "0", list},
        {"--png", "out.png", "--dpi", "0", list},
        {"--pdf", "out.pdf", "--copies", "0", list},
        {"--pdf", "out.pdf", "--copies", "1000", list},
        {"--pdf", "out.pdf", "--pdf-raster", "raster.pdf", list},
        {"--pdf", "out.pdf", "--pages", "0", list},
        {"--pdf", "out.pdf", "--pages", "3-2", list},
        {"--pdf", "out.pdf", "--pages", "1;2", list},
        {"--pdf", "out.pdf", "--pages", "1,", list},
        {"--list", "--pages", "1", list},
        {"--png", "out.png", "--pages", "1", list},
        {"--calibration-sheet", "--pdf", "out.pdf", "--pages", "1"},
        {"--pdf-raster"},
        {"--list", "--png", "out.png", list},
        {"--frobnicate", list},
        {"--png"},
        {"--check"},
        {"--check", "--list", list},
        {"--list", "--force", list},
        {"--check", "--force", list},
        {"--make-list"},
        {"--make-list", "", "text.txt"},
        {"--make-list", "out.txt", "text.txt", "more.txt"},
        {"--make-list", "out.txt", "--check", "text.txt"},
    };
    for (const auto& args : rows) {
        const ToolRun run = Run(args);
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        EXPECT_EQ(run.exitCode, 2) << joined;
        EXPECT_NE(run.err.find("usage: saegimteul-print"), std::string::npos) << joined;
    }
}

TEST_F(PrintToolTest, PngIsThePreviewPageOrTheAskedResolution)
{
    const std::string list = List("three.txt", kThreeCards).string();
    const fs::path png = m_dir / "page.png";

    // Without --dpi the page comes out at the preview's own size. Later runs write to the same
    // path, and --png replaces the file without --force.
    ASSERT_EQ(Run({"--png", png.string(), list}).exitCode, 0);
    QImage preview(QString::fromStdString(png.string()));
    ASSERT_EQ(preview.size(), QSize(kPreviewWidth, kPreviewHeight));
    // The first card's upper box starts at (46, 70); its inside is white where no glyph is.
    EXPECT_EQ(preview.pixel(46, 70) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(preview.pixel(111, 148) & 0xFFFFFF, 0x000000u);
    // One pixel in from the corner on both axes is already inside the box, so the outline is one
    // pixel wide here. The mask drops the alpha byte, leaving the colour alone to compare.
    EXPECT_EQ(preview.pixel(47, 71) & 0xFFFFFF, 0xFFFFFFu);

    ASSERT_EQ(Run({"--png", png.string(), "--dpi", "300", list}).exitCode, 0);
    QImage page300(QString::fromStdString(png.string()));
    // Pixels per millimetre: 300 dots an inch over 25.4 mm an inch is about 11.81. The expected
    // places go through PagePixels, so that they are rounded in one way throughout.
    const double s = 300 / 25.4;
    ASSERT_EQ(page300.size(), QSize(PagePixels(kPageWidthMm, s), PagePixels(kPageHeightMm, s)));
    EXPECT_EQ(page300.pixel(PagePixels(kGridLeftMm, s), PagePixels(kGridTopMm, s)) & 0xFFFFFF,
              0x000000u);

    // A page past the last still draws its grid.
    ASSERT_EQ(Run({"--png", png.string(), "--page", "5", list}).exitCode, 0);
    EXPECT_EQ(QImage(QString::fromStdString(png.string())).pixel(46, 70) & 0xFFFFFF, 0x000000u);
}

// At 600 dpi thick outlines are five pixels, centred on where the thin one is; a reading too
// long for its box shrinks until its ink stays inside it.
TEST_F(PrintToolTest, ThickLinesAndFittedReadings)
{
    const std::string list = List("long.txt", "[data]\n天 가나다라마바사아자\n").string();
    const fs::path png = m_dir / "page.png";
    const double s = 600 / 25.4;
    const int32_t x = PagePixels(kGridLeftMm + kBoxWidthMm / 2, s);
    const int32_t top = PagePixels(kGridTopMm, s);
    ASSERT_EQ(Run({"--png", png.string(), "--dpi", "600", "--thick-lines", list}).exitCode, 0);
    QImageReader::setAllocationLimit(512); // a 600 dpi page read back whole
    const QImage thick(QString::fromStdString(png.string()));
    ASSERT_FALSE(thick.isNull());
    for (int32_t k = -3; k <= 3; ++k) {
        EXPECT_EQ(thick.pixel(x, top + k) & 0xFFFFFF, std::abs(k) <= 2 ? 0x000000u : 0xFFFFFFu)
            << k;
    }

    // The lower box's columns next to its outlines, at the preview's scale: ink there means a
    // reading cut at the edge.
    const auto inkAtTheEdges = [&](const QImage& page) {
        const int32_t left = PagePixels(kGridLeftMm, kPreviewScale) + 1;
        const int32_t right = PagePixels(kGridLeftMm + kBoxWidthMm, kPreviewScale) - 1;
        const int32_t y0 = PagePixels(kGridTopMm + kUpperBoxHeightMm, kPreviewScale) + 1;
        const int32_t y1 =
            PagePixels(kGridTopMm + kUpperBoxHeightMm + kLowerBoxHeightMm, kPreviewScale);
        for (int32_t y = y0; y < y1; ++y) {
            if ((page.pixel(left, y) & 0xFF) < 0xFF || (page.pixel(right, y) & 0xFF) < 0xFF)
                return true;
        }
        return false;
    };
    // Fitted unless turned off, for the run or in the settings, where the option turns it on.
    const auto inkAtTheEdgesWith = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--png", png.string(), "--content", "hangul"});
        args.push_back(list);
        EXPECT_EQ(Run(args).exitCode, 0);
        return inkAtTheEdges(QImage(QString::fromStdString(png.string())));
    };
    EXPECT_FALSE(inkAtTheEdgesWith({}));
    EXPECT_TRUE(inkAtTheEdgesWith({"--no-fit-readings"}));
    WriteFile(m_dir / "config/Saegimteul/settings.reg",
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n\"fitReadings\"=dword:00000000\n");
    EXPECT_TRUE(inkAtTheEdgesWith({}));
    EXPECT_FALSE(inkAtTheEdgesWith({"--fit-readings"}));
}

TEST_F(PrintToolTest, UnwritablePngFailsWithExitOne)
{
    const ToolRun run = Run({"--png", (m_dir / "no/such/folder/page.png").string(),
                             List("three.txt", kThreeCards).string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

} // namespace

namespace {

// What a poppler program writes for `pdf`.
std::string Poppler(const std::string& program, const fs::path& pdf)
{
    // The path goes between single quotes. A caller can append "' '-" to it, which closes the
    // quotes and opens a second argument: x.pdf' '- becomes 'x.pdf' '-', and pdftotext then writes
    // to standard output. Error output is dropped, so a program that fails at once gives an empty
    // string.
    const std::string command = program + " '" + pdf.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char piece[4096];
    for (size_t n; (n = std::fread(piece, 1, sizeof piece, pipe)) > 0;)
        out.append(piece, n);
    pclose(pipe);
    return out;
}

int PdfPages(const fs::path& pdf)
{
    // -1 stays where pdfinfo gives no page count, and can match no count a test expects.
    int pages = -1;
    const std::string info = Poppler("pdfinfo", pdf);
    const size_t at = info.find("Pages:");
    if (at != std::string::npos)
        std::sscanf(info.c_str() + at, "Pages: %d", &pages);
    return pages;
}

// The cards are all alike, and each still takes its own place on a page: repeated entries are not
// merged.
std::string ManyCards(int n)
{
    std::string list = "[data]\n";
    for (int i = 0; i < n; ++i)
        list += "天 하늘 천\n";
    return list;
}

TEST_F(PrintToolTest, PdfHoldsEveryPageOncePerCopy)
{
    const fs::path pdf = m_dir / "cards.pdf";
    const ToolRun run = Run({"--pdf", pdf.string(), "--copies", "3", "--dpi", "150",
                             List("sixty.txt", ManyCards(60)).string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Sixty cards fill two pages, and three copies of them make six. The copies are pages in the
    // file itself, not a setting left to the printer.
    EXPECT_EQ(PdfPages(pdf), 6);
}

// --pdf writes the cards as text in embedded fonts and no images; --pdf-raster the images a
// printer is sent and no text. Both on A4 landscape pages, every page once per copy.
TEST_F(PrintToolTest, PdfIsTextAndPdfRasterIsImages)
{
    const std::string list = List("sixty.txt", ManyCards(60)).string();
    const fs::path vector = m_dir / "vector.pdf";
    const fs::path raster = m_dir / "raster.pdf";
    for (const auto& [option, pdf] : {std::pair{"--pdf", vector}, {"--pdf-raster", raster}}) {
        const ToolRun run =
            Run({option, pdf.string(), "--copies", "2", "--dpi", "150", "--content", "both", list});
        // A failed run stops the test here, as the checks after it would read a PDF that may not
        // be there.
        ASSERT_EQ(run.exitCode, 0) << option << ": " << run.err;
        EXPECT_EQ(PdfPages(pdf), 4) << option;
        const std::string info = Poppler("pdfinfo", pdf);
        double width = 0, height = 0;
        const size_t at = info.find("Page size:");
        // This has to stop the test, since the next line uses the position as an offset into the
        // text.
        ASSERT_NE(at, std::string::npos) << option;
        ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2);
        // PDF sizes are in points, 72 to the inch: 297 mm is 841.89 and 210 mm is 595.28. The
        // wider side comes first, so an upright page would fail.
        EXPECT_NEAR(width, 841.89, 0.2) << option;
        EXPECT_NEAR(height, 595.28, 0.3) << option;
    }
    const std::string text = Poppler("pdftotext", vector.string() + "' '-");
    EXPECT_NE(text.find("天"), std::string::npos) << text;
    EXPECT_NE(text.find("하늘 천"), std::string::npos) << text;
    EXPECT_NE(Poppler("pdffonts", vector).find("NotoSansCJKkr-Regular"), std::string::npos);
    EXPECT_EQ(Poppler("pdfimages -list", vector).find(" image "), std::string::npos);

    // These three checks turn round those on the vector file. Each poppler program must find its
    // text, font or image in one PDF and not in the other, so that a program which does not run
    // cannot pass for an absence.
    EXPECT_EQ(Poppler("pdftotext", raster.string() + "' '-").find("天"), std::string::npos);
    EXPECT_EQ(Poppler("pdffonts", raster).find("Noto"), std::string::npos);
    EXPECT_NE(Poppler("pdfimages -list", raster).find(" image "), std::string::npos);
}

// --pages prints those pages alone, in the list's order, every copy of them; two-sided, each
// with its back. A page the list does not have is bad usage, told before anything is written.
TEST_F(PrintToolTest, PagesPrintsThosePagesAlone)
{
    // Page 1 of 一, page 2 of 二, page 3 of 三.
    std::string cards = "[data]\n";
    for (const std::string hanja : {"一", "二", "三"})
        for (int i = 0; i < 50; ++i)
            cards += hanja + " 하나\n";
    const std::string list = List("three-pages.txt", cards).string();
    const struct
    {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> sheets; // the Hanja of each page of the PDF, "" for a back
    } rows[] = {
        {"one page", {"--pages", "2"}, {"二"}},
        {"in the list's order", {"--pages", "3, 1"}, {"一", "三"}},
        {"every copy", {"--pages", "2-3", "--copies", "2"}, {"二", "三", "二", "三"}},
        {"with its back", {"--pages=2", "--content", "duplex"}, {"二", ""}},
        {"empty: every page", {"--pages", ""}, {"一", "二", "三"}},
    };
    for (const auto& row : rows) {
        const fs::path pdf = m_dir / "pages.pdf";
        std::vector<std::string> args = {"--pdf", pdf.string(), "--dpi", "75"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        args.push_back(list);
        const ToolRun run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << row.name << ": " << run.err;
        ASSERT_EQ(PdfPages(pdf), int(row.sheets.size())) << row.name;
        for (size_t page = 0; page < row.sheets.size(); ++page) {
            const std::string number = std::to_string(page + 1);
            const std::string text =
                Poppler("pdftotext -f " + number + " -l " + number, pdf.string() + "' '-");
            std::string hanja;
            for (const std::string one : {"一", "二", "三"})
                if (text.find(one) != std::string::npos)
                    hanja += one;
            EXPECT_EQ(hanja, row.sheets[page]) << row.name << ", page " << number;
        }
    }

    // The copies the dialog takes, up to 999, are taken too: only the range is refused.
    const fs::path beyond = m_dir / "beyond.pdf";
    const ToolRun run = Run({"--pdf", beyond.string(), "--copies", "999", "--pages", "2, 4", list});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--pages: 2, 4 (the list has pages 1 to 3)"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(beyond));
}

TEST_F(PrintToolTest, PrinterFailuresExitOneAndSayWhy)
{
    const std::string list = List("three.txt", kThreeCards).string();
    // A print server where nothing listens: no printer at all, and no such printer.
    const std::vector<std::string> noServer = {"CUPS_SERVER=" + (m_dir / "no-cups.sock").string()};
    // Without --printer the job would go to the default queue, so the run needs this environment
    // to be sure of finding none.
    const ToolRun unnamed = Run({list}, noServer);
    EXPECT_EQ(unnamed.exitCode, 1);
    EXPECT_NE(unnamed.err.find("no printer"), std::string::npos) << unnamed.err;
    // A named printer has its own message, which repeats the name as given, so that a mistyped
    // queue can be told from having no printer.
    const ToolRun unknown = Run({"--printer", "no-such-queue", list}, noServer);
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("unknown printer no-such-queue"), std::string::npos) << unknown.err;
    // A PDF that cannot be written.
    const ToolRun pdf = Run({"--pdf", (m_dir / "no/folder/x.pdf").string(), list});
    EXPECT_EQ(pdf.exitCode, 1);
    EXPECT_NE(pdf.err.find("cannot write"), std::string::npos) << pdf.err;
}

} // namespace
