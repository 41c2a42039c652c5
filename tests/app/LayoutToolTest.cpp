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

using LayoutToolTest = ToolTest;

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

// What `command` writes on its standard output.
std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char piece[4096];
    for (size_t n; (n = std::fread(piece, 1, sizeof piece, pipe)) > 0;)
        out.append(piece, n);
    pclose(pipe);
    return out;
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
            const std::optional<QPointF> ink =
                InkCentre(page, QRectF(left + 0.5, top + 0.5, layout.cardWidthMm - 1,
                                       layout.HanjaBoxHeightMm() - 1));
            ASSERT_TRUE(ink);
            EXPECT_NEAR(ink->x(), middle, 1.0);
            EXPECT_NEAR(ink->y(), top + layout.HanjaBoxHeightMm() / 2, 1.0);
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

class LayoutOutputs : public ToolTest, public testing::WithParamInterface<CardLayout>
{
};

TEST_P(LayoutOutputs, PutEachCardWhereTheLayoutSays)
{
    const CardLayout& layout = GetParam();
    const std::string name(layout.name);
    const std::string list = List("cards.txt", Cards(layout.CardsPerPage())).string();
    const std::string dpi = QString::number(kDpi).toStdString();

    const fs::path png = m_dir / "page.png";
    const ToolRun drawn =
        Run({"--png", png.string(), "--dpi", dpi, "--content", "hanja", "--layout", name, list});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    {
        SCOPED_TRACE("PNG");
        ExpectCardsOf(layout, QImage(QString::fromStdString(png.string())));
    }

    const fs::path pdf = m_dir / "cards.pdf";
    const ToolRun printed =
        Run({"--pdf", pdf.string(), "--content", "hanja", "--layout", name, list});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    // The paper in points, as the page lies: A4 is 595 × 842, Letter 612 × 792.
    const std::string info = Output("pdfinfo '" + pdf.string() + "'");
    const bool letter = layout.paper.name == kLetter.name;
    const bool landscape = layout.orientation == Orientation::Landscape;
    const QSizeF paper = letter ? QSizeF(612, 792) : QSizeF(595, 842);
    const QSizeF expected = landscape ? paper.transposed() : paper;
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
    const fs::path raster = m_dir / "raster";
    Output("pdftoppm -gray -singlefile -r " + dpi + " '" + pdf.string() + "' '" + raster.string() +
           "'");
    SCOPED_TRACE("PDF");
    ExpectCardsOf(layout, QImage(QString::fromStdString(raster.string() + ".pgm")));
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
    const ToolRun run = Run({"--list-layouts"});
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

} // namespace
