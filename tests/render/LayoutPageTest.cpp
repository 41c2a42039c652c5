// SPDX-License-Identifier: GPL-3.0-or-later
// Pages of every built-in layout, measured on the drawn pixels.
#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "render/PageStyle.h"
#include "support/InkCentre.h"
#include "support/ScratchFolder.h"
#include "wordlist/WordList.h"

#include <QPointF>
#include <QRectF>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace saegimteul;

namespace {

constexpr double kPixelsPerMm = 4.0;

bool Dark(const CPageCanvas& canvas, int32_t x, int32_t y)
{
    uint32_t value;
    std::memcpy(&value, canvas.Bits() + size_t(y) * size_t(canvas.Stride()) + size_t(x) * 4, 4);
    return (value & 0xFF) < 0x80;
}

// The middle of the ink within `mm`, in millimetres; none where there is none.
std::optional<QPointF> InkCentre(const CPageCanvas& canvas, const QRectF& mm)
{
    return saegimteul::InkCentre(canvas.Width(), canvas.Height(), kPixelsPerMm, mm,
                     [&](int32_t x, int32_t y) { return Dark(canvas, x, y); });
}

class LayoutPage : public testing::TestWithParam<CardLayout>
{
protected:
    // A list of `cards` cards, each "國" read "나라 국", counted in pages of the layout.
    const CWordList& Load(int32_t cards)
    {
        std::string bytes = "[data]\n";
        for (int32_t i = 0; i < cards; ++i)
            bytes += "國 나라 국\n";
        WriteFile(m_folder / "list.txt", bytes);
        m_list.SetCardsPerPage(GetParam().CardsPerPage());
        EXPECT_EQ(m_list.LoadWordList(m_folder / "list.txt", 0), LoadResult::Ok);
        return m_list;
    }

    CScratchFolder m_folder;
    CWordList m_list;
};

// Each card's Hanja in the middle of its box, outlines exactly where the layout has them, the
// canvas the size of the layout's page and the second page holding the cards after the first's.
TEST_P(LayoutPage, CentresEachHanjaInItsBox)
{
    const CardLayout& layout = GetParam();
    const CWordList& list = Load(layout.CardsPerPage() + 1);
    EXPECT_EQ(list.PageCount(), 2);
    PageStyle style{PrintContent::HanjaAndHangul, {}};
    style.layout = layout;
    CPageCanvas canvas;
    ASSERT_TRUE(RenderPrintPage(list, style, kPixelsPerMm, canvas, 0));
    EXPECT_EQ(canvas.Width(), PagePixels(layout.PageWidthMm(), kPixelsPerMm));
    EXPECT_EQ(canvas.Height(), PagePixels(layout.PageHeightMm(), kPixelsPerMm));
    for (int32_t row = 0; row < layout.rows; ++row) {
        for (int32_t column = 0; column < layout.columns; ++column) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            const double left = layout.CardLeftMm(column);
            const double top = layout.CardTopMm(row);
            // Inside the outlines, where only the text inks.
            const QRectF box(left + 0.5, top + 0.5, layout.cardWidthMm - 1,
                             layout.HanjaBoxHeightMm() - 1);
            const std::optional<QPointF> ink = InkCentre(canvas, box);
            ASSERT_TRUE(ink);
            EXPECT_NEAR(ink->x(), left + layout.cardWidthMm / 2, 1.0);
            EXPECT_NEAR(ink->y(), top + layout.HanjaBoxHeightMm() / 2, 1.0);
            const int32_t middle = PagePixels(left + layout.cardWidthMm / 2, kPixelsPerMm);
            EXPECT_EQ(Dark(canvas, middle, PagePixels(top, kPixelsPerMm)), layout.outlines);
            EXPECT_EQ(Dark(canvas, middle, PagePixels(top + layout.cardHeightMm, kPixelsPerMm)),
                      layout.outlines);
            EXPECT_EQ(Dark(canvas, PagePixels(left, kPixelsPerMm),
                           PagePixels(top + layout.HanjaBoxHeightMm() / 2, kPixelsPerMm)),
                      layout.outlines);
        }
    }
    ASSERT_TRUE(RenderPrintPage(list, style, kPixelsPerMm, canvas, 1));
    const auto hanjaBox = [&](int32_t row, int32_t column) {
        return QRectF(layout.CardLeftMm(column) + 0.5, layout.CardTopMm(row) + 0.5,
                      layout.cardWidthMm - 1, layout.HanjaBoxHeightMm() - 1);
    };
    EXPECT_TRUE(InkCentre(canvas, hanjaBox(0, 0)));
    EXPECT_FALSE(InkCentre(canvas, hanjaBox(layout.rows - 1, layout.columns - 1)));
}

struct BackCase
{
    FlipEdge edge;
    bool mirrorsX; // else y
};

// A back's readings lie behind their fronts: over the long edge a landscape page mirrors y and a
// portrait one x, over the short edge the other way round.
TEST_P(LayoutPage, PutsTheBackBehindTheFront)
{
    const CardLayout& layout = GetParam();
    const bool portrait = layout.orientation == Orientation::Portrait;
    const CWordList& list = Load(1);
    for (const BackCase& back :
         {BackCase{FlipEdge::Long, portrait}, BackCase{FlipEdge::Short, !portrait}}) {
        SCOPED_TRACE(back.edge == FlipEdge::Long ? "long edge" : "short edge");
        PageStyle style{PrintContent::TwoSided, {}};
        style.flipEdge = back.edge;
        style.layout = layout;
        CPageCanvas canvas;
        ASSERT_TRUE(RenderPrintPage(list, style, kPixelsPerMm, canvas, 0, PageSide::Back));
        const std::optional<QPointF> ink =
            InkCentre(canvas, QRectF(0, 0, layout.PageWidthMm(), layout.PageHeightMm()));
        ASSERT_TRUE(ink);
        const double x = layout.leftMm + layout.cardWidthMm / 2;
        const double y = layout.topMm + layout.cardHeightMm / 2;
        EXPECT_NEAR(ink->x(), back.mirrorsX ? layout.PageWidthMm() - x : x, 1.0);
        EXPECT_NEAR(ink->y(), back.mirrorsX ? y : layout.PageHeightMm() - y, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, LayoutPage, testing::ValuesIn(BuiltInLayouts()),
                         [](const testing::TestParamInfo<CardLayout>& row) {
                             std::string name(row.param.name);
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
