// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PracticeSheet.h"

#include "render/PageSurface.h"
#include "wordlist/WordList.h"

#include <QRectF>
#include <QString>
#include <limits>
#include <optional>

namespace saegimteul {

// Draws one page of the practice sheet: the head, then a row for each item until the page is full
// or the list runs out. CSheetMarks takes every position in millimetres and scales it to the
// surface's pixels. Within a cell the grey guides go down before that cell's own outline and
// Hanja.
void DrawPracticePage(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                      CPageSurface& surface, int32_t page)
{
    // Keeps page * kPracticeRowsPerPage within int32_t; a page outside the range gets no head
    // either.
    if (page < 0 || page > std::numeric_limits<int32_t>::max() / kPracticeRowsPerPage)
        return;
    CSheetMarks marks(style, pixelsPerMm, surface);
    marks.Head(list, page);
    for (int32_t row = 0; row < kPracticeRowsPerPage; ++row) {
        const std::optional<WordEntry> item = list.CardAt(page * kPracticeRowsPerPage + row);
        // Rows past the last item are left blank, without outlines: 23 items leave page 2 with
        // three rows.
        if (!item)
            return;
        const double top = kPracticeTopMm + row * kPracticePitchMm;
        const QString hanja = SheetText(item->hanja);
        for (int32_t cell = 0; cell < kPracticeCells; ++cell) {
            const QRectF box(kSheetMarginMm + cell * kPracticeCellMm, top, kPracticeCellMm,
                             kPracticeCellMm);
            marks.CrossGuides(box);
            // The cells' outlines, each edge once: neighbours share theirs.
            marks.Line(box.left(), top, box.left(), box.bottom());
            if (cell == 0)
                marks.Hanja(box, kPracticeHanjaEmMm, hanja);
            else if (cell <= kPracticeTraces)
                marks.Hanja(box, kPracticeHanjaEmMm, hanja, kTraceGrey);
        }
        const double right = kSheetMarginMm + kSheetWidthMm;
        // Each cell drew only its left edge, so the last cell's right edge is still open here.
        marks.Line(right, top, right, top + kPracticeCellMm);
        marks.Line(kSheetMarginMm, top, right, top);
        marks.Line(kSheetMarginMm, top + kPracticeCellMm, right, top + kPracticeCellMm);
        // Under the model: the reading, then the strokes where the list knows them.
        QString under = SheetText(item->hangul);
        if (const std::optional<HanjaStrokes> strokes = list.StrokesOf(item->hanja))
            under +=
                QStringLiteral(" · ") + QString::number(strokes->strokes) + QStringLiteral("획");
        // The box ends 18 + 1 + 6 = 25 mm below the row's top, a distance kPracticePitchMm has to
        // cover to keep the text clear of the next row.
        marks.Reading(QRectF(kSheetMarginMm, top + kPracticeCellMm + 1, 3 * kPracticeCellMm,
                             2 * kPracticeReadingEmMm),
                      kPracticeReadingEmMm, under);
    }
}

} // namespace saegimteul
