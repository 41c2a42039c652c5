// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SheetPages.h"

#include "render/PageStyle.h"
#include "render/PageSurface.h"
#include "render/PracticeSheet.h"
#include "render/QuizSheet.h"
#include "wordlist/WordList.h"

namespace saegimteul {

// Branches on the style's sheet kind to adapt the style, set up page counting and draw a page.
// Cards keep their style and have nothing drawn here, while the quiz is counted by its own
// function instead of a fixed number per page.
PageStyle SheetStyle(PageStyle style)
{
    if (style.sheet == SheetKind::Cards)
        return style;
    style.layout = kSheetPage;
    if (style.content == PrintContent::TwoSided)
        style.content = PrintContent::HanjaAndHangul;
    return style;
}

void CountPagesOf(CWordList& list, const PageStyle& style)
{
    if (style.sheet != SheetKind::Quiz) {
        list.SetCardsPerPage(style.layout.CardsPerPage());
        return;
    }
    // The flags are captured by value, so the counter does not depend on `style` outliving this
    // call.
    list.SetPageCounter([noWriting = style.noWriting, noAnswers = style.noAnswers](int32_t items) {
        return QuizPageCount(items, noWriting, noAnswers);
    });
}

bool ShowsStrokes(const PageStyle& style)
{
    return style.sheet == SheetKind::Practice ||
           (style.strokeInfo && style.content == PrintContent::TwoSided);
}

void DrawSheetPage(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                   CPageSurface& surface, int32_t page, bool back)
{
    // The page is begun and ended even when neither branch draws, so a back still makes its blank
    // page.
    surface.BeginPage();
    if (!back && style.sheet == SheetKind::Practice)
        DrawPracticePage(list, style, pixelsPerMm, surface, page);
    if (!back && style.sheet == SheetKind::Quiz)
        DrawQuizPage(list, style, pixelsPerMm, surface, page);
    surface.EndPage();
}

} // namespace saegimteul
