// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/LayoutCheck.h"

#include "support/RenderOutput.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

using namespace saegimteul;

namespace {

TEST(LayoutCheck, EveryBuiltInLayoutHolds)
{
    for (const CardLayout& layout : BuiltInLayouts())
        EXPECT_EQ(CheckLayout(layout), LayoutFault::None) << layout.name;
}

// The names become part of the test names, for which gtest takes only letters, digits and
// underscores, each name once.
struct CheckCase
{
    const char* name;
    CardLayout layout;
    LayoutFault fault;
};

// Rows drawn from a portrait A4 sheet of 2 × 5 cards 85 × 54 mm (a4-10-85x54), each changing
// what its name says.
constexpr CardLayout kStock{"", kA4, Orientation::Portrait, 2, 5, 85, 54, 15, 13.5, 95, 54, false};

constexpr CardLayout With(CardLayout layout, double leftMm, double topMm, double pitchXMm,
                          double pitchYMm)
{
    layout.leftMm = leftMm;
    layout.topMm = topMm;
    layout.pitchXMm = pitchXMm;
    layout.pitchYMm = pitchYMm;
    return layout;
}

constexpr CardLayout Turned(CardLayout layout)
{
    layout.orientation = Orientation::Landscape;
    return layout;
}

// With one column there is no neighbour to overlap, so even a pitch of 0 is no fault.
constexpr CardLayout OneColumn(CardLayout layout, double pitchXMm)
{
    layout.columns = 1;
    layout.pitchXMm = pitchXMm;
    return layout;
}

// Edges may touch: 40 + 85 + 85 = 210 and 27 + 4 × 54 + 54 = 297. Where both faults hold, OffPaper
// is told: a pitch of 84 overlaps cards 85 wide, but 13.5 + 4 × 80 + 54 = 387.5 is also beyond
// 297. A negative pitch lays the columns leftward: from 110 the second card starts at 15, from 90
// at -5, off the paper.
const CheckCase kCases[] = {
    {"StockAsItIs", kStock, LayoutFault::None},
    {"TouchingRightAndBottomEdges", With(kStock, 40, 27, 85, 54), LayoutFault::None},
    {"TouchingLeftAndTopEdges", With(kStock, 0, 0, 95, 54), LayoutFault::None},
    {"TenthBeyondTheRight", With(kStock, 30.1, 13.5, 95, 54), LayoutFault::OffPaper},
    {"TenthBeyondTheBottom", With(kStock, 15, 27.1, 95, 54), LayoutFault::OffPaper},
    {"LeftOfThePaper", With(kStock, -0.1, 13.5, 95, 54), LayoutFault::OffPaper},
    {"AboveThePaper", With(kStock, 15, -0.1, 95, 54), LayoutFault::OffPaper},
    {"PortraitStockOnLandscapeSheet", Turned(kStock), LayoutFault::OffPaper},
    {"ColumnsMillimetreTooClose", With(kStock, 15, 13.5, 84, 54), LayoutFault::Overlap},
    {"RowsMillimetreTooClose", With(kStock, 15, 13.5, 95, 53), LayoutFault::Overlap},
    {"CardsStacked", With(kStock, 15, 13.5, 0, 0), LayoutFault::Overlap},
    {"OffPaperBeforeOverlap", With(kStock, 15, 13.5, 84, 80), LayoutFault::OffPaper},
    {"OneColumnKeepsNoPitch", OneColumn(kStock, 0), LayoutFault::None},
    {"LeftwardFromTheRight", With(kStock, 110, 13.5, -95, 54), LayoutFault::None},
    {"LeftwardBeyondTheLeft", With(kStock, 90, 13.5, -95, 54), LayoutFault::OffPaper},
    // 19.05 + 88.9 + 88.9 + 19.05 = 215.9 mm, a Letter sheet's width, in decimal sums.
    {"DecimalsSummingToTheEdge",
     CardLayout{"", kLetter, Orientation::Portrait, 2, 5, 88.9, 50.8, 38.1, 25.4, 88.9, 50.8,
                false},
     LayoutFault::None},
};

class Check : public testing::TestWithParam<CheckCase>
{
};

TEST_P(Check, TellsTheFault)
{
    EXPECT_EQ(CheckLayout(GetParam().layout), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(LayoutCheck, Check, testing::ValuesIn(kCases), RowName());

} // namespace
