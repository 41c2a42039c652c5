// SPDX-License-Identifier: GPL-3.0-or-later
// Long readings fitted to their boxes, front and back, as the tool's PDF files show them.

#include "render/PageLayout.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdlib>
#include <vector>

using namespace saegimteul;

namespace {

using ReadingFitToolTest = ToolTest;

// The tool's own resolution for a PDF's outlines, so that they lie on whole pixels of the raster.
constexpr double kDpi = 600;
constexpr double kPixelsPerMm = kDpi / 25.4;

int Px(double mm)
{
    return int(mm * kPixelsPerMm);
}

bool Dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 0x80;
}

// The ink of `image` in the columns from `left` to `right`: its bounds, and its runs of rows (a
// line of text whose syllables all have a tall vowel is one run).
struct Ink
{
    QRect bounds;
    int rowRuns = 0;
};

Ink InkIn(const QImage& image, int left, int right)
{
    Ink ink;
    bool inRun = false;
    for (int y = 0; y < image.height(); ++y) {
        bool row = false;
        for (int x = left; x <= right; ++x) {
            if (Dark(image, x, y)) {
                row = true;
                ink.bounds |= QRect(x, y, 1, 1);
            }
        }
        ink.rowRuns += row && !inRun;
        inRun = row;
    }
    return ink;
}

// The columns dark from the top of `image` to its bottom: the outlines across it.
std::vector<int> Outlines(const QImage& image)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        bool dark = true;
        for (int y = 0; y < image.height() && dark; ++y)
            dark = Dark(image, x, y);
        if (dark)
            columns.push_back(x);
    }
    return columns;
}

struct Row
{
    const char* name;
    const char* layout;
    bool back; // the reading behind its card on a two-sided back, else under its Hanja
    const char* reading;
    bool fitted;
    int lines; // the runs of ink rows the reading makes
};

// Of the one card's reading: where it lies, on how many lines. Fitted, it keeps inside the area
// the reading has, which on the front is the box under the Hanja and on the back the whole card;
// not fitted, a reading too wide runs on one line into the box's edges.
TEST_F(ReadingFitToolTest, LongReadingsStayInsideTheirCards)
{
    // Syllables with a tall vowel, each line of them one run of ink rows.
    const Row rows[] = {
        {"words on two lines", "a4-50", false, "가나다라 마바사아 자차카타 파하", true, 2},
        {"words on three lines behind", "a4-50", true, "가나다라 마바사아 자차카타", true, 3},
        {"one long word at half size", "a4-50", false, "가나다라마바사아자차", true, 1},
        {"one long word shrunk behind", "a4-50", true, "가나다라마바사아자차", true, 1},
        {"words cut when not fitted", "a4-50", false, "가나다라 마바사아 자차카타 파하", false, 1},
        {"words on business cards", "a4-10-85x54", false,
         "가나다라 마바사아 자차카타 파하가나 다라마바 사아자차 카타파하", true, 2},
        {"words on business cards behind", "a4-10-85x54", true,
         "가나다라 마바사아 자차카타 파하가나 다라마바", true, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CardLayout& layout = *FindLayout(row.layout);
        const std::string list =
            List("long.txt", std::string("[data]\n天 ") + row.reading + "\n").string();
        const fs::path pdf = m_dir / "long.pdf";
        std::vector<std::string> args = {
            "--pdf",    pdf.string(), "--content", row.back ? "duplex" : "hangul",
            "--layout", row.layout,   list};
        if (!row.fitted)
            args.insert(args.begin(), "--no-fit-readings");
        const ToolRun run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The card's place, on the back mirrored (over the long edge a landscape sheet mirrors
        // y, a portrait one x), in the raster's pixels.
        const bool portrait = layout.orientation == Orientation::Portrait;
        double x = layout.leftMm, y = layout.topMm;
        if (row.back && portrait)
            x = layout.PageWidthMm() - x - layout.cardWidthMm;
        else if (row.back)
            y = layout.PageHeightMm() - y - layout.cardHeightMm;
        const QRect card(Px(x), Px(y), Px(layout.cardWidthMm), Px(layout.cardHeightMm));
        // Rasterised: on the back the card and 2 mm around it; on the front the reading's box
        // from a little outside its sides, between its outlines above and below.
        const QRect crop = row.back ? card.adjusted(-Px(2), -Px(2), Px(2), Px(2))
                                    : QRect(card.left() - 4, Px(y + layout.HanjaBoxHeightMm()) + 4,
                                            card.width() + 8, Px(layout.ReadingBoxHeightMm()) - 8);
        const fs::path raster = m_dir / "page";
        const std::string page = row.back ? "2" : "1";
        const auto number = [](int value) { return std::to_string(value); };
        ASSERT_EQ(
            std::system(("pdftoppm -gray -singlefile -f " + page + " -l " + page + " -r " +
                         number(int(kDpi)) + " -x " + number(crop.x()) + " -y " + number(crop.y()) +
                         " -W " + number(crop.width()) + " -H " + number(crop.height()) + " '" +
                         pdf.string() + "' '" + raster.string() + "'")
                            .c_str()),
            0);
        const QImage image(QString::fromStdString(raster.string() + ".pgm"));
        ASSERT_EQ(image.size(), crop.size());

        if (row.back) {
            // Nothing lies outside the card, and the reading is centred behind its Hanja.
            const Ink ink = InkIn(image, 0, image.width() - 1);
            EXPECT_EQ(ink.rowRuns, row.lines);
            const QRect inside = card.translated(-crop.topLeft());
            EXPECT_TRUE(inside.contains(ink.bounds));
            EXPECT_NEAR(ink.bounds.center().x(), inside.center().x(), Px(1));
            EXPECT_NEAR(ink.bounds.center().y(), inside.center().y(), Px(1));
            continue;
        }
        // Between the box's sides, its outlines where the layout has them; a line cut at its box
        // inks the columns next to them.
        const std::vector<int> outlines = Outlines(image);
        ASSERT_EQ(outlines.empty(), !layout.outlines);
        const int left = layout.outlines ? outlines.front() : card.left() - crop.left() - 1;
        const int right = layout.outlines ? outlines.back()
                                          : Px(layout.leftMm + layout.cardWidthMm) - crop.left();
        ASSERT_GT(right - left, card.width() / 2);
        const Ink ink = InkIn(image, left + 1, right - 1);
        EXPECT_EQ(ink.rowRuns, row.lines);
        ASSERT_FALSE(ink.bounds.isEmpty());
        const bool cut = ink.bounds.left() == left + 1 || ink.bounds.right() == right - 1;
        EXPECT_EQ(cut, !row.fitted)
            << ink.bounds.left() << ".." << ink.bounds.right() << " in " << left << ".." << right;
        // Not at the box's top and bottom rows either.
        EXPECT_GT(ink.bounds.top(), 0);
        EXPECT_LT(ink.bounds.bottom(), image.height() - 1);
    }
}

// Several readings wrap between them, not inside one, where each fits a line of its own: a
// long one is not broken to even the lines.
TEST_F(ReadingFitToolTest, BreaksBetweenReadings)
{
    const std::string list = List("readings.txt", "[data]\n天 가 나, 다라마바사 아\n").string();
    const fs::path pdf = m_dir / "readings.pdf";
    const ToolRun run = Run({"--pdf", pdf.string(), "--content", "duplex", list});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string back = Output("pdftotext -f 2 -l 2 '" + pdf.string() + "' -");
    EXPECT_NE(back.find("가 나,\n다라마바사 아\n"), std::string::npos) << back;
}

} // namespace
