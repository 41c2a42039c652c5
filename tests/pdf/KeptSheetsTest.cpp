// SPDX-License-Identifier: GPL-3.0-or-later
// The first copy's sheets kept for the later copies: always pages 0 … n − 1, within the budget.

#include "pdf/KeptSheets.h"

#include "pdf/SheetImages.h"
#include "support/TestOutput.h"

#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>
#include <vector>

using namespace saegimteul;

namespace {

// A sheet holding `kib` KiB of images.
std::shared_ptr<const SheetImages> SheetOf(int kib)
{
    auto sheet = std::make_shared<SheetImages>();
    // A row of 1024 one-byte pixels is exactly 1 KiB without padding, so the image's height is its
    // size in KiB. The pixels are never set, as only size and identity count here.
    sheet->patches.push_back({QPoint(), QImage(1024, kib, QImage::Format_Grayscale8)});
    return sheet;
}

struct KeptCase
{
    const char* name;
    std::vector<int> sizes; // KiB of pages 0, 1, 2, … offered in turn
    int budget;             // KiB
    // How many pages, counted from page 0, Find must still give back.
    int kept;
};

class KeptSheetsBudget : public testing::TestWithParam<KeptCase>
{
};

} // namespace

TEST_P(KeptSheetsBudget, KeepsPagesFromTheFirstWithoutAGap)
{
    const KeptCase& row = GetParam();
    CKeptSheets sheets(size_t(row.budget) * 1024);
    std::vector<std::shared_ptr<const SheetImages>> offered;
    for (size_t page = 0; page < row.sizes.size(); ++page) {
        offered.push_back(SheetOf(row.sizes[page]));
        sheets.Offer(int32_t(page), offered.back());
    }
    for (size_t page = 0; page < row.sizes.size(); ++page) {
        // Shared pointers compare by address, so a kept page must be the very sheet offered, not
        // an equal one.
        EXPECT_EQ(sheets.Find(int32_t(page)), int(page) < row.kept ? offered[page] : nullptr)
            << "page " << page;
    }
    EXPECT_EQ(sheets.Find(-1), nullptr);
    EXPECT_EQ(sheets.Find(int32_t(row.sizes.size())), nullptr);
}

// In the third row page 0 takes 30 of the 48 KiB and page 1 would bring it to 60, so it is
// refused; page 2 is refused too, although 30 + 18 fits exactly, because it would leave a gap at
// page 1.
INSTANTIATE_TEST_SUITE_P(
    Budgets, KeptSheetsBudget,
    testing::Values(KeptCase{"AllFit", {10, 10, 10}, 48, 3},
                    KeptCase{"ExactlyTheBudget", {16, 32}, 48, 2},
                    KeptCase{"ASmallerPageAfterOneThatDoesNotFit", {30, 30, 18}, 48, 1},
                    KeptCase{"AFirstPageOverTheBudget", {49, 1}, 48, 0},
                    KeptCase{"NoBudget", {1}, 0, 0}),
    RowName());

TEST(KeptSheets, APageOfferedOutOfTurnIsNotKept)
{
    CKeptSheets sheets(1 << 20);
    // Page 0 is not kept yet, so page 1 is refused although 1 KiB is far below the 1 MiB budget.
    sheets.Offer(1, SheetOf(1));
    EXPECT_EQ(sheets.Find(1), nullptr);
    const auto first = SheetOf(1);
    sheets.Offer(0, first);
    sheets.Offer(0, SheetOf(1)); // already kept: the first one stays
    EXPECT_EQ(sheets.Find(0), first);
}
