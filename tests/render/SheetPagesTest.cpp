// SPDX-License-Identifier: GPL-3.0-or-later
// What the sheet kinds take from the settings, and the pages they count.

#include "render/SheetPages.h"

#include "render/PageStyle.h"
#include "render/QuizSheet.h"
#include "settings/AppSettings.h"
#include "support/RenderOutput.h"

#include <gtest/gtest.h>

namespace saegimteul {

namespace {

// A sheet is drawn on its own A4 portrait page and on one side, whatever the layout and the
// content say; the cards keep both. A stored kind the program does not know is the cards.
TEST(SheetPagesTest, ASheetHasItsOwnPageAndOneSide)
{
    const struct
    {
        uint32_t sheetKind;
        SheetKind kind;
    } rows[] = {{0, SheetKind::Cards},
                {1, SheetKind::Practice},
                {2, SheetKind::Quiz},
                {3, SheetKind::Cards},
                {0xFFFF'FFFF, SheetKind::Cards}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sheetKind);
        AppSettings settings;
        settings.sheetKind = row.sheetKind;
        settings.toPrint = uint32_t(PrintContent::TwoSided);
        settings.layout = u"a4-8";
        const PageStyle style = StyleFromSettings(settings);
        EXPECT_EQ(style.sheet, row.kind);
        if (row.kind == SheetKind::Cards) {
            EXPECT_EQ(style.layout.name, "a4-8");
            EXPECT_EQ(style.content, PrintContent::TwoSided);
            continue;
        }
        EXPECT_EQ(style.layout.PageWidthMm(), 210);
        EXPECT_EQ(style.layout.PageHeightMm(), 297);
        EXPECT_NE(style.content, PrintContent::TwoSided);
    }
}

// The quiz's pages: its questions, two a row under each part's instruction, fifteen rows a
// page; then its answers, 156 a page.
TEST(SheetPagesTest, TheQuizCountsItsQuestionAndAnswerPages)
{
    const struct
    {
        int32_t items;
        bool noWriting;
        bool noAnswers;
        int32_t pages;
    } rows[] = {
        {1, false, false, 2},  {1, false, true, 1},   {24, false, true, 1}, {50, false, true, 2},
        {52, false, true, 2},  {26, true, true, 1},   {28, true, true, 1},  {30, true, true, 2},
        {156, true, false, 7}, {157, true, false, 8}, {0, false, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.items);
        EXPECT_EQ(QuizPageCount(row.items, row.noWriting, row.noAnswers), row.pages);
    }
}

} // namespace

} // namespace saegimteul
