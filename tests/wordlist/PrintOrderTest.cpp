// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/PrintOrder.h"

#include <gtest/gtest.h>
#include <vector>

using namespace saegimteul;

namespace {

TEST(PrintOrder, DrawsOfTheGenerator)
{
    // The draws are pinned to exact values because a seed's print order rests on them: another
    // generator would lay out the same list differently for the same seed.
    const struct
    {
        uint32_t seed;
        std::vector<int32_t> draws;
    } rows[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {2, {45, 29216, 24198, 17795, 29484}},
    };
    for (const auto& row : rows) {
        CShuffleRandom random;
        random.SeedRandom(row.seed);
        std::vector<int32_t> draws;
        for (size_t i = 0; i < row.draws.size(); ++i)
            draws.push_back(random.NextRandom());
        EXPECT_EQ(draws, row.draws) << "seed " << row.seed;
    }
}

TEST(PrintOrder, DrawsStayBelow32768)
{
    CShuffleRandom random;
    random.SeedRandom(0xFFFFFFFF);
    for (int i = 0; i < 100000; ++i) {
        const int32_t r = random.NextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

// Position i of an order holds the index of the card printed there, so {3, 2, 4, 1, 0} prints the
// fourth card first. Seed 0 means file order, and no cards give an empty order.
TEST(PrintOrder, Orders)
{
    const struct
    {
        int32_t n;
        uint32_t seed;
        PrintOrder order;
    } rows[] = {
        {5, 0, {0, 1, 2, 3, 4}},
        {5, 1, {3, 2, 4, 1, 0}},
        {5, 2, {2, 1, 3, 0, 4}},
        {5, 10, {1, 4, 3, 0, 2}},
        {10, 1, {3, 7, 0, 1, 2, 9, 8, 6, 4, 5}},
        {1, 7, {0}},
        {1, 0xFFFFFFFF, {0}},
        {0, 1, {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MakePrintOrder(row.n, row.seed), row.order)
            << row.n << " cards, seed " << row.seed;
}

// Seeds beyond the combo box's 1 to 10 are used as they are, and every order is a permutation.
TEST(PrintOrder, AnySeedGivesAPermutation)
{
    for (const uint32_t seed : {11u, 12345u, 0x80000000u}) {
        // With 40000 cards the list is longer than the 32768 values a single draw can take. The
        // order is compared with file order before the sort, which works in place; once sorted, it
        // must be 0 to 39999 with no index lost or repeated.
        PrintOrder order = MakePrintOrder(40000, seed);
        EXPECT_NE(order, MakePrintOrder(40000, 0));
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, MakePrintOrder(40000, 0)) << "seed " << seed;
    }
}

} // namespace
