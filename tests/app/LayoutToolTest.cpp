// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's layouts: listed, chosen, and followed by its PNG and PDF files.

#include "render/PageLayout.h"
#include "support/InkCentre.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace saegimteul;

namespace {

class LayoutToolTest : public ToolTest
{
protected:
    void ExpectOutputs(const std::string& name, const CardLayout& layout, const QSizeF& paper,
                       const std::vector<std::string>& env = {});
};

// 4 pixels per millimetre.
constexpr double kDpi = 101.6;
constexpr double kPixelsPerMm = kDpi / 25.4;

std::string Cards(int32_t n)
{
    std::string list = "[data]\n";
    for (int32_t i = 0; i < n; ++i)
        list += "國 나라 국\n";
    return list;
}

bool Dark(const QImage& page, int x, int y)
{
    return x >= 0 && y >= 0 && x < page.width() && y < page.height() &&
           qGray(page.pixel(x, y)) < 0x80;
}

int Px(double mm)
{
    return int(mm * kPixelsPerMm);
}

// The middle of the ink within `mm`, in millimetres; none where there is none.
std::optional<QPointF> InkCentre(const QImage& page, const QRectF& mm)
{
    return saegimteul::InkCentre(page.width(), page.height(), kPixelsPerMm, mm,
                                 [&](int x, int y) { return Dark(page, x, y); });
}

// Every card of the page: its Hanja in the middle of its box, the outlines exactly where the
// layout has them (along the card's top edge and its left side).
void ExpectCardsOf(const CardLayout& layout, const QImage& page)
{
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), layout.PageWidthMm() * kPixelsPerMm, 1.5);
    EXPECT_NEAR(page.height(), layout.PageHeightMm() * kPixelsPerMm, 1.5);
    for (int32_t row = 0; row < layout.rows; ++row) {
        for (int32_t column = 0; column < layout.columns; ++column) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            const double left = layout.CardLeftMm(column);
            const double top = layout.CardTopMm(row);
            const double middle = left + layout.cardWidthMm / 2;
            // The Hanja box, inside the card's margin.
            const double boxTop = top + layout.marginMm;
            const std::optional<QPointF> ink =
                InkCentre(page, QRectF(left + layout.marginMm + 0.5, boxTop + 0.5,
                                       layout.ContentWidthMm() - 1, layout.HanjaBoxHeightMm() - 1));
            ASSERT_TRUE(ink);
            EXPECT_NEAR(ink->x(), middle, 1.0);
            EXPECT_NEAR(ink->y(), boxTop + layout.HanjaBoxHeightMm() / 2, 1.0);
            // An outline on either pixel next to its edge, for a rasteriser's rounding.
            const auto edge = [&](int x, int y, bool across) {
                return Dark(page, x, y) || (across ? Dark(page, x, y + 1) || Dark(page, x, y - 1)
                                                   : Dark(page, x + 1, y) || Dark(page, x - 1, y));
            };
            EXPECT_EQ(edge(Px(middle), Px(top), true), layout.outlines);
            EXPECT_EQ(edge(Px(left), Px(top + layout.HanjaBoxHeightMm() / 2), false),
                      layout.outlines);
        }
    }
}

// A PDF file of one page `expected` points in size, its cards where `layout` says.
void ExpectPdfOf(const CardLayout& layout, const fs::path& pdf, const QSizeF& expected)
{
    const std::string info = Output("pdfinfo '" + pdf.string() + "'");
    double width = 0, height = 0;
    int pages = 0;
    const size_t sizeAt = info.find("Page size:");
    const size_t pagesAt = info.find("Pages:");
    ASSERT_TRUE(sizeAt != std::string::npos && pagesAt != std::string::npos) << info;
    std::sscanf(info.c_str() + sizeAt, "Page size: %lf x %lf", &width, &height);
    std::sscanf(info.c_str() + pagesAt, "Pages: %d", &pages);
    EXPECT_NEAR(width, expected.width(), 0.5) << info;
    EXPECT_NEAR(height, expected.height(), 0.5) << info;
    EXPECT_EQ(pages, 1);
    const fs::path raster = pdf.parent_path() / "raster";
    Output("pdftoppm -gray -singlefile -r " + QString::number(kDpi).toStdString() + " '" +
           pdf.string() + "' '" + raster.string() + "'");
    SCOPED_TRACE("PDF");
    ExpectCardsOf(layout, QImage(QString::fromStdString(raster.string() + ".pgm")));
}

// The PNG file and the PDF file of the layout named `name`, in the environment `env`: their cards
// where `layout` says, the PDF page `paper` points in size.
void LayoutToolTest::ExpectOutputs(const std::string& name, const CardLayout& layout,
                                   const QSizeF& paper, const std::vector<std::string>& env)
{
    const std::string list = List("cards.txt", Cards(layout.CardsPerPage())).string();
    const fs::path png = m_dir / "page.png";
    const ToolRun drawn = Run({"--png", png.string(), "--dpi", QString::number(kDpi).toStdString(),
                               "--content", "hanja", "--layout", name, list},
                              env);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    {
        SCOPED_TRACE("PNG");
        ExpectCardsOf(layout, QImage(QString::fromStdString(png.string())));
    }
    const fs::path pdf = m_dir / "cards.pdf";
    const ToolRun printed =
        Run({"--pdf", pdf.string(), "--content", "hanja", "--layout", name, list}, env);
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    ExpectPdfOf(layout, pdf, paper);
}

class LayoutOutputs : public LayoutToolTest, public testing::WithParamInterface<CardLayout>
{
};

TEST_P(LayoutOutputs, PutEachCardWhereTheLayoutSays)
{
    const CardLayout& layout = GetParam();
    // The paper in points, as the page lies: A4 is 595 × 842, Letter 612 × 792.
    const QSizeF paper = layout.paper.name == kLetter.name ? QSizeF(612, 792) : QSizeF(595, 842);
    ExpectOutputs(std::string(layout.name), layout,
                  layout.orientation == Orientation::Landscape ? paper.transposed() : paper);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, LayoutOutputs, testing::ValuesIn(BuiltInLayouts()),
                         [](const testing::TestParamInfo<CardLayout>& row) {
                             std::string name(row.param.name);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

struct BackRow
{
    const char* layout;
    const char* flip;
    bool mirrorsX; // else y
};

// Two-sided into a PDF file, as vector graphics and as images: the one card's reading on the back
// lies behind its Hanja on the front. Over the long edge a landscape sheet mirrors y and a
// portrait one x; over the short edge the other way round.
TEST_F(LayoutToolTest, PutsEachBackBehindItsFront)
{
    const std::string list = List("one.txt", Cards(1)).string();
    const std::string dpi = QString::number(kDpi).toStdString();
    for (const BackRow& row :
         {BackRow{"a4-50", "long", false}, BackRow{"a4-50", "short", true},
          BackRow{"a4-10-85x54", "long", true}, BackRow{"a4-10-85x54", "short", false}}) {
        for (const char* output : {"--pdf", "--pdf-raster"}) {
            SCOPED_TRACE(std::string(row.layout) + " " + row.flip + " " + output);
            const CardLayout& layout = *FindLayout(row.layout);
            const fs::path pdf = m_dir / "two-sided.pdf";
            const ToolRun run = Run({output, pdf.string(), "--dpi", "300", "--content", "duplex",
                                     "--flip", row.flip, "--layout", row.layout, list});
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const fs::path raster = m_dir / "sides";
            Output("pdftoppm -gray -r " + dpi + " '" + pdf.string() + "' '" + raster.string() +
                   "'");
            const QImage front(QString::fromStdString(raster.string() + "-1.pgm"));
            const QImage back(QString::fromStdString(raster.string() + "-2.pgm"));
            ASSERT_FALSE(front.isNull() || back.isNull());
            const QRectF whole(0, 0, layout.PageWidthMm(), layout.PageHeightMm());
            // The front's Hanja box, below the header.
            const std::optional<QPointF> hanja =
                InkCentre(front, QRectF(layout.leftMm + 0.5, layout.topMm + 0.5,
                                        layout.cardWidthMm - 1, layout.HanjaBoxHeightMm() - 1));
            const std::optional<QPointF> reading = InkCentre(back, whole);
            ASSERT_TRUE(hanja && reading);
            const double x = layout.leftMm + layout.cardWidthMm / 2;
            const double y = layout.topMm + layout.cardHeightMm / 2;
            EXPECT_NEAR(hanja->x(), x, 1.0);
            EXPECT_NEAR(reading->x(), row.mirrorsX ? layout.PageWidthMm() - x : x, 1.0);
            EXPECT_NEAR(reading->y(), row.mirrorsX ? y : layout.PageHeightMm() - y, 1.0);
        }
    }
}

TEST_F(LayoutToolTest, ListsTheLayoutsOneALine)
{
    // No system's templates, nor the user's: the built-ins alone.
    const ToolRun run = Run({"--list-layouts"}, {"XDG_DATA_DIRS=" + (m_dir / "none").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "a4-50\tA4 landscape\t10x5\t25x30 mm\tbuilt-in\n"
                       "a4-8\tA4 landscape\t4x2\t68x90 mm\tbuilt-in\n"
                       "a4-10-85x54\tA4 portrait\t2x5\t85x54 mm\tbuilt-in\n"
                       "a4-10-90x50\tA4 portrait\t2x5\t90x50 mm\tbuilt-in\n"
                       "letter-10\tLetter portrait\t2x5\t88.9x50.8 mm\tbuilt-in\n"
                       "letter-3x5\tLetter portrait\t1x3\t127x76.2 mm\tbuilt-in\n");
}

// The page count follows the layout chosen on the command line or in the settings; a name that
// is no layout's is a usage error that says where the names are.
TEST_F(LayoutToolTest, CountsPagesOfTheChosenLayout)
{
    const std::string list = List("nine.txt", Cards(9)).string();
    const auto pages = [](const ToolRun& run) { return run.out.substr(run.out.rfind("pages")); };
    EXPECT_EQ(pages(Run({"--list", list})), "pages\t1\n");
    EXPECT_EQ(pages(Run({"--list", "--layout", "a4-8", list})), "pages\t2\n");
    WriteFile(m_dir / "config/Saegimteul/settings.reg",
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n\"layout\"=\"letter-3x5\"\n");
    EXPECT_EQ(pages(Run({"--list", list})), "pages\t3\n");
    EXPECT_EQ(pages(Run({"--list", "--layout", "a4-50", list})), "pages\t1\n");

    const ToolRun unknown = Run({"--list", "--layout", "a4-49", list});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("a4-49"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("--list-layouts"), std::string::npos) << unknown.err;
}

// A template file of the user's own, in mixed units, with a second part that is the same stock,
// on a paper the system's paper sizes name: by hand, 148 × 210 mm; cards 2.5 × 1.8 in, a margin
// of 0.4 in; the first card at 0.7 cm, 36 pt; pitches 70 mm and 144 points.
constexpr std::string_view kUserTemplates = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Test" part="2x3" size="Test-A5" _description="Mixed units">
    <Meta category="card"/>
    <Label-rectangle id="0" width="2.5in" height="1.8in" round="0">
      <Markup-margin size="0.4in"/>
      <Layout nx="2" ny="3" x0="0.7cm" y0="36pt" dx="70mm" dy="144"/>
    </Label-rectangle>
  </Template>
  <Template brand="Test" part="2x3-copy" equiv="2x3"/>
  <Template brand="Test" part="round" size="A4">
    <Label-round id="0" radius="1in"><Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-round>
  </Template>
</Glabels-templates>
)";
constexpr CardLayout kUserLayout{"Test 2x3",
                                 {"Test-A5", 148, 210},
                                 Orientation::Portrait,
                                 2,
                                 3,
                                 63.5,
                                 45.72,
                                 7,
                                 12.7,
                                 70,
                                 50.8,
                                 false,
                                 10.16};

class TemplateToolTest : public LayoutToolTest
{
protected:
    void SetUp() override
    {
        LayoutToolTest::SetUp();
        WriteFile(m_dir / "system/libglabels-3.0/templates/paper-sizes.xml",
                  "<Glabels-paper-sizes>\n"
                  "  <Paper-size id=\"Test-A5\" _name=\"A5\" width=\"148mm\" height=\"21cm\"/>\n"
                  "</Glabels-paper-sizes>\n");
        WriteFile(m_dir / "data/Saegimteul/templates/cards.xml", kUserTemplates);
    }

    // The user's templates and the system's paper sizes above, and no other template.
    std::vector<std::string> Env() const
    {
        return {"XDG_DATA_HOME=" + (m_dir / "data").string(),
                "XDG_DATA_DIRS=" + (m_dir / "system").string()};
    }
};

TEST_F(TemplateToolTest, LaysCardsOutWhereTheUsersTemplateSays)
{
    for (const char* name : {"Test 2x3", "Test 2x3-copy"}) {
        SCOPED_TRACE(name);
        ExpectOutputs(name, kUserLayout, QSizeF(148, 210) * (72 / 25.4), Env());
    }
    const ToolRun listed = Run({"--list-layouts"}, Env());
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("letter-3x5\tLetter portrait\t1x3\t127x76.2 mm\tbuilt-in\n"
                              "Test 2x3\tTest-A5 portrait\t2x3\t63.5x45.72 mm\tuser\n"
                              "Test 2x3-copy\tTest-A5 portrait\t2x3\t63.5x45.72 mm\tuser\n"),
              std::string::npos)
        << listed.out;
    // A round label is no card.
    EXPECT_EQ(listed.out.find("Test round"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.err, "");
}

// The settings' layout may name a template: the pages are counted in its cards, six a page.
TEST_F(TemplateToolTest, TakesATemplateNamedInTheSettings)
{
    WriteFile(m_dir / "config/Saegimteul/settings.reg",
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n\"layout\"=\"Test 2x3-copy\"\n");
    const ToolRun run = Run({"--list", List("seven.txt", Cards(7)).string()}, Env());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(run.out.rfind("pages")), "pages\t2\n");
}

// A file that is no well-formed XML is skipped with one line naming it, the other files read;
// a run on a built-in layout reads no template file at all.
TEST_F(TemplateToolTest, SkipsABrokenFileWithOneLine)
{
    const fs::path broken = m_dir / "data/Saegimteul/templates/broken.xml";
    WriteFile(broken, "<Glabels-templates>\n  <Template brand=\"Test\" part=\"1\" size=\"A4\">\n"
                      "    <Label-rectangle width=\"1in\" height=\"1in\">\n</Glabels-templates>\n");
    const ToolRun listed = Run({"--list-layouts"}, Env());
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("Test 2x3\t"), std::string::npos) << listed.out;
    EXPECT_EQ(std::count(listed.err.begin(), listed.err.end(), '\n'), 1) << listed.err;
    EXPECT_EQ(listed.err.rfind("saegimteul-print: " + broken.string() + ":", 0), 0) << listed.err;

    const std::string list = List("one.txt", Cards(1)).string();
    const ToolRun builtIn =
        Run({"--png", (m_dir / "page.png").string(), "--layout", "a4-8", list}, Env());
    EXPECT_EQ(builtIn.exitCode, 0) << builtIn.err;
    EXPECT_EQ(builtIn.err.find("broken.xml"), std::string::npos) << builtIn.err;
}

// A paper of the template's own keeps its size on the page, not Qt's nearest (A4 here), and a
// length in picas is read; a template whose cards run off its paper is skipped with one line.
TEST_F(TemplateToolTest, KeepsItsOwnPaperAndSkipsCardsOffIt)
{
    const fs::path odd = m_dir / "data/Saegimteul/templates/odd.xml";
    WriteFile(odd, R"(<Glabels-templates>
  <Template brand="Odd" part="size" size="Other" width="209mm" height="296mm">
    <Label-rectangle id="0" width="12pc" height="50mm">
      <Layout nx="2" ny="2" x0="10mm" y0="10mm" dx="60mm" dy="55mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Odd" part="off" size="A4">
    <Label-rectangle id="0" width="90mm" height="50mm">
      <Layout nx="3" ny="1" x0="10mm" y0="10mm" dx="95mm" dy="0"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)");
    constexpr CardLayout kOddSize{"Odd size",
                                  {"209x296 mm", 209, 296},
                                  Orientation::Portrait,
                                  2,
                                  2,
                                  50.8,
                                  50,
                                  10,
                                  10,
                                  60,
                                  55,
                                  false,
                                  0};
    ExpectOutputs("Odd size", kOddSize, QSizeF(209, 296) * (72 / 25.4), Env());
    const ToolRun listed = Run({"--list-layouts"}, Env());
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.find("Odd off"), std::string::npos) << listed.out;
    EXPECT_EQ(std::count(listed.err.begin(), listed.err.end(), '\n'), 1) << listed.err;
    EXPECT_NE(listed.err.find(odd.string() + ": the cards of \"Odd off\" leave the paper"),
              std::string::npos)
        << listed.err;
}

// Where Debian's label templates are installed, their business cards print on US Letter.
TEST_F(LayoutToolTest, PrintsOnTheLabelDesignersTemplates)
{
    if (!fs::exists("/usr/share/libglabels-3.0/templates/avery-us-templates.xml"))
        GTEST_SKIP() << "glabels-data is not installed";
    // 3.5 × 2 in, a margin of 1/16 in, from (0.75 in, 0.5 in), 3.5 in and 2 in apart.
    constexpr CardLayout kAvery5371{
        "Avery 5371", kLetter,  Orientation::Portrait, 2, 5, 88.9, 50.8, 19.05, 12.7, 88.9, 50.8,
        false,        25.4 / 16};
    ExpectOutputs("Avery 5371", kAvery5371, QSizeF(612, 792));
}

} // namespace
