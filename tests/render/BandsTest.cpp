// SPDX-License-Identifier: GPL-3.0-or-later
// The bands a pass over a page's rows is cut into: every row once, each band on a multiple of
// the grain.

#include "render/Bands.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace saegimteul;

namespace {

struct BandCase
{
    const char* name;
    int32_t count;
    int32_t grain;
};

class Bands : public testing::TestWithParam<BandCase>
{
};

TEST_P(Bands, VisitEveryRowOnceFromAMultipleOfTheGrain)
{
    const BandCase& c = GetParam();
    // At least one counter is allocated, so the case of 0 rows has an array too; make_unique
    // starts every counter at 0.
    const auto visits = std::make_unique<std::atomic<int>[]>(size_t(std::max(c.count, 1)));
    std::atomic<bool> misaligned = false;
    ForEachBand(c.count, c.grain, [&](int32_t first, int32_t last) {
        // An empty or reversed band fails as well as one off the grain. With 33 rows and a grain
        // of 32, a band may start at 0 or 32 and nowhere else.
        misaligned = misaligned || first % c.grain != 0 || first >= last;
        for (int32_t row = first; row < last; ++row) {
            ++visits[size_t(row)];
        }
    });
    EXPECT_FALSE(misaligned);
    for (int32_t row = 0; row < c.count; ++row) {
        // ASSERT stops at the first wrong row, so a bad cut of 7017 rows gives one message.
        ASSERT_EQ(visits[size_t(row)], 1) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Bands,
    testing::Values(BandCase{"none", 0, 32}, BandCase{"one", 1, 32},
                    BandCase{"under_a_grain", 31, 32}, BandCase{"a_grain_and_one", 33, 32},
                    BandCase{"many_grains", 7017, 32}, BandCase{"grain_of_one", 13, 1}),
    [](const testing::TestParamInfo<BandCase>& row) { return std::string(row.param.name); });

// What a band throws reaches the caller, whichever thread the band ran on.
TEST(Bands, WhatABandThrowsIsThrownToTheCaller)
{
    for (const int32_t failing : {0, 5, 12}) {
        SCOPED_TRACE(failing);
        try {
            ForEachBand(13, 1, [&](int32_t first, int32_t last) {
                for (int32_t row = first; row < last; ++row) {
                    if (row == failing)
                        throw std::runtime_error("row " + std::to_string(row));
                }
            });
            ADD_FAILURE() << "nothing was thrown";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), "row " + std::to_string(failing));
        }
    }
}

// Passes run side by side from several threads, and passes within a band, share the same helper
// threads: each ends, with every row of every pass visited once, however busy the helpers are.
TEST(Bands, PassesSideBySideAndWithinBandsAllEnd)
{
    constexpr int32_t kCallers = 12;
    constexpr int32_t kOuter = 64;
    constexpr int32_t kInner = 100;
    const auto visits = std::make_unique<std::atomic<int>[]>(size_t(kCallers) * kOuter * kInner);
    {
        std::vector<std::jthread> callers;
        for (int32_t caller = 0; caller < kCallers; ++caller) {
            callers.emplace_back([&, caller] {
                ForEachBand(kOuter, 1, [&](int32_t first, int32_t last) {
                    for (int32_t outer = first; outer < last; ++outer) {
                        std::atomic<int>* rows =
                            visits.get() + (size_t(caller) * kOuter + size_t(outer)) * kInner;
                        ForEachBand(kInner, 10, [&](int32_t from, int32_t to) {
                            for (int32_t row = from; row < to; ++row)
                                ++rows[row];
                        });
                    }
                });
            });
        }
    }
    for (size_t i = 0; i < size_t(kCallers) * kOuter * kInner; ++i) {
        ASSERT_EQ(visits[i], 1) << "row " << i % kInner << " of pass " << i / kInner;
    }
}

} // namespace
