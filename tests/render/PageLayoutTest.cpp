// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PageLayout.h"

#include <gtest/gtest.h>
#include <string>

using namespace saegimteul;

namespace {

// Checks the built-in card layouts: paper size, grid, box and letter heights, and the room a
// header needs. A table of expected figures drives two parameterised checks, one comparing each
// layout found by name with its row, the other showing from the grid figures that the cards stay
// on the paper and apart. The remaining checks tie the default to the first built-in, make names
// lead back to the same object, and move a copy's top margin to find where the header disappears.
TEST(PageLayout, TheDefaultIsTheFiftyCardPage)
{
    const CardLayout& layout = DefaultLayout();
    EXPECT_EQ(layout.name, "a4-50");
    EXPECT_EQ(&BuiltInLayouts().front(), &layout);
    EXPECT_EQ(layout.PageWidthMm(), 297);
    EXPECT_EQ(layout.PageHeightMm(), 210);
    EXPECT_EQ(layout.CardsPerPage(), 50);
    EXPECT_EQ(layout.CardLeftMm(9), 252);
    EXPECT_EQ(layout.CardTopMm(4), 151);
    EXPECT_TRUE(layout.outlines);
    EXPECT_TRUE(layout.HasHeader());
    EXPECT_EQ(layout.HeaderTopMm(), 20);
}

struct BuiltInCase
{
    const char* name;
    double pageWidth, pageHeight;
    int cards;
    // Rounded to three decimals, hence the 0.001 tolerance below: a card 50 mm high gives 50 * 22
    // / 30 = 36.667 for the Hanja box and 36.667 * 12 / 22 = 20 for its em.
    double hanjaBox, readingBox, hanjaEm, readingEm;
    bool outlines, header;
};

// The boxes split the card 22 : 8, and the ems scale with them (12 mm in 22 mm, 4 mm in 8 mm).
const BuiltInCase kBuiltIns[] = {
    {"a4-50", 297, 210, 50, 22, 8, 12, 4, true, true},
    {"a4-8", 297, 210, 8, 66, 24, 36, 12, true, true},
    {"a4-10-85x54", 210, 297, 10, 39.6, 14.4, 21.6, 7.2, false, true},
    {"a4-10-90x50", 210, 297, 10, 36.667, 13.333, 20, 6.667, false, true},
    {"letter-10", 215.9, 279.4, 10, 37.253, 13.547, 20.32, 6.773, false, true},
    {"letter-3x5", 215.9, 279.4, 3, 55.88, 20.32, 30.48, 10.16, false, true},
};

class BuiltIn : public testing::TestWithParam<BuiltInCase>
{
};

TEST_P(BuiltIn, HasItsPaperGridAndBoxes)
{
    const BuiltInCase& c = GetParam();
    const CardLayout* layout = FindLayout(c.name);
    // A null result has to end the test here, as the lines below dereference the pointer.
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->name, c.name);
    EXPECT_DOUBLE_EQ(layout->PageWidthMm(), c.pageWidth);
    EXPECT_DOUBLE_EQ(layout->PageHeightMm(), c.pageHeight);
    EXPECT_EQ(layout->CardsPerPage(), c.cards);
    EXPECT_NEAR(layout->HanjaBoxHeightMm(), c.hanjaBox, 0.001);
    EXPECT_NEAR(layout->ReadingBoxHeightMm(), c.readingBox, 0.001);
    EXPECT_NEAR(layout->HanjaEmMm(), c.hanjaEm, 0.001);
    EXPECT_NEAR(layout->ReadingEmMm(), c.readingEm, 0.001);
    EXPECT_EQ(layout->outlines, c.outlines);
    EXPECT_EQ(layout->HasHeader(), c.header);
}

// Every card lies on the paper and no two overlap.
TEST_P(BuiltIn, KeepsItsCardsOnThePaperApart)
{
    const CardLayout& layout = *FindLayout(GetParam().name);
    constexpr double kRounding = 1e-9;
    EXPECT_GE(layout.CardLeftMm(0), 0);
    EXPECT_GE(layout.CardTopMm(0), 0);
    EXPECT_LE(layout.CardLeftMm(layout.columns - 1) + layout.cardWidthMm,
              layout.PageWidthMm() + kRounding);
    EXPECT_LE(layout.CardTopMm(layout.rows - 1) + layout.cardHeightMm,
              layout.PageHeightMm() + kRounding);
    // With a pitch no smaller than the card, neighbours may touch but not overlap.
    EXPECT_GE(layout.pitchXMm + kRounding, layout.cardWidthMm);
    EXPECT_GE(layout.pitchYMm + kRounding, layout.cardHeightMm);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BuiltIn, testing::ValuesIn(kBuiltIns),
                         [](const testing::TestParamInfo<BuiltInCase>& row) {
                             std::string name = row.param.name;
                             // GoogleTest takes letters, digits and underscores in these names, so
                             // a4-10-85x54 becomes a4_10_85x54.
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

TEST(PageLayout, BuiltInsAreSixWithNamesOfTheirOwn)
{
    ASSERT_EQ(BuiltInLayouts().size(), std::size(kBuiltIns));
    // Addresses are compared, so two layouts sharing a name would fail: one lookup cannot return
    // both.
    for (const CardLayout& layout : BuiltInLayouts())
        EXPECT_EQ(FindLayout(layout.name), &layout) << layout.name;
    EXPECT_EQ(FindLayout("A4-50"), nullptr);
    EXPECT_EQ(FindLayout(""), nullptr);
}

// Cards that start nearer the top than the header needs leave it out.
TEST(PageLayout, TheHeaderNeedsEightMillimetresAbove)
{
    // A copy, so moving its top leaves the shared layout unchanged for other tests.
    CardLayout layout = DefaultLayout();
    layout.topMm = 8;
    EXPECT_TRUE(layout.HasHeader());
    // The header starts 7 mm above the cards, so 8 - 7 = 1.
    EXPECT_EQ(layout.HeaderTopMm(), 1);
    layout.topMm = 7.9;
    EXPECT_FALSE(layout.HasHeader());
}

} // namespace
