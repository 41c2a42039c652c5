// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/PageRange.h"

#include "support/WordListOutput.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace saegimteul;

namespace {

// The list's pages (from 1) that `range` prints of a list of `pageCount` pages, in order.
std::vector<int32_t> Printed(const CPageRange& range, int32_t pageCount)
{
    std::vector<int32_t> pages;
    // Count and PageAt work on positions in the printout: PageAt(i) gives a list page counted from
    // 0, and the + 1 turns it into the number a user types. Count takes the list's length because
    // a default range stands for every page, however many there are.
    for (int32_t i = 0; i < range.Count(pageCount); ++i)
        pages.push_back(range.PageAt(i) + 1);
    return pages;
}

// The text names a set of pages, not a sequence: "7, 1-2" prints 1, 2, 7, and "3-5, 4-6, 5, 3"
// prints 3, 4, 5, 6 with no page twice.
TEST(PageRange, ReadsPagesAndRangesInTheListsOrder)
{
    const struct
    {
        const char* name;
        std::u16string text;
        std::vector<int32_t> pages;
    } rows[] = {
        {"empty: every page", u"", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"spaces alone: every page", u"  \t ", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"one page", u"2", {2}},
        {"pages and a range", u"2, 5-7", {2, 5, 6, 7}},
        {"no spaces", u"2,5-7", {2, 5, 6, 7}},
        {"spaces everywhere", u" 2 ,5 - 7 ", {2, 5, 6, 7}},
        {"a range of one", u"4-4", {4}},
        {"the last page", u"8", {8}},
        {"out of order", u"7, 1-2", {1, 2, 7}},
        {"overlapping and repeated", u"3-5, 4-6, 5, 3", {3, 4, 5, 6}},
        {"touching ranges", u"1-2, 3-4", {1, 2, 3, 4}},
        {"leading zeros", u"02", {2}},
    };
    for (const auto& row : rows) {
        CPageRange range;
        ASSERT_EQ(ReadPageRange(row.text, 8, range), PageRangeResult::Ok) << row.name;
        EXPECT_EQ(Printed(range, 8), row.pages) << row.name;
        EXPECT_TRUE(range.Within(8)) << row.name;
        // Blank text must read as exactly the default range, and text that names pages must not.
        // Both sides are booleans, so the check covers both directions for each row.
        EXPECT_EQ(range == CPageRange(), row.text.find_first_not_of(u" \t") == std::u16string::npos)
            << row.name << ": every page";
    }
}

// Malformed wins over BeyondList: "9, x" is Malformed although 9 is already past page 8, so the
// result depends on the whole text and not on the first part that fails.
TEST(PageRange, RefusesWhatNamesNoPagesOfTheList)
{
    const struct
    {
        const char* name;
        std::u16string text;
        PageRangeResult result;
    } rows[] = {
        {"page 0", u"0", PageRangeResult::Malformed},
        {"a range from 0", u"0-2", PageRangeResult::Malformed},
        {"backwards", u"5-3", PageRangeResult::Malformed},
        {"a word", u"all", PageRangeResult::Malformed},
        {"a sign", u"-2", PageRangeResult::Malformed},
        {"an open range", u"5-", PageRangeResult::Malformed},
        {"a comma alone", u",", PageRangeResult::Malformed},
        {"a trailing comma", u"2,", PageRangeResult::Malformed},
        {"two commas", u"2,,3", PageRangeResult::Malformed},
        {"a space between numbers", u"2 3", PageRangeResult::Malformed},
        {"a semicolon", u"2;3", PageRangeResult::Malformed},
        {"a fraction", u"2.5", PageRangeResult::Malformed},
        {"full-width digits", u"２", PageRangeResult::Malformed},
        {"beyond the last page", u"9", PageRangeResult::BeyondList},
        {"a range past the end", u"7-9", PageRangeResult::BeyondList},
        {"far beyond any list", u"99999999999999999999", PageRangeResult::BeyondList},
        {"malformed after beyond", u"9, x", PageRangeResult::Malformed},
    };
    for (const auto& row : rows) {
        CPageRange range;
        // Page 3 is read first so that an untouched range can be told from a cleared one. A
        // cleared range would equal the default, which prints every page.
        ASSERT_EQ(ReadPageRange(u"3", 8, range), PageRangeResult::Ok);
        const CPageRange before = range;
        EXPECT_EQ(ReadPageRange(row.text, 8, range), row.result) << row.name;
        EXPECT_EQ(range, before) << row.name << ": the range read before stays";
    }
}

// A range read against one list may not fit a shorter one, which the job refuses.
TEST(PageRange, TellsWhetherItFitsAList)
{
    // The highest page named decides the fit: 7 fits a list of seven pages but not one of six. The
    // default range names no page, yet it still needs a list of at least one.
    CPageRange range;
    ASSERT_EQ(ReadPageRange(u"2, 5-7", 8, range), PageRangeResult::Ok);
    EXPECT_TRUE(range.Within(7));
    EXPECT_FALSE(range.Within(6));
    EXPECT_TRUE(CPageRange().Within(1));
    EXPECT_FALSE(CPageRange().Within(0));
}

} // namespace
