// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/SheetKind.h"
#include "render/SheetMarks.h"

#include <cstdint>

namespace saegimteul {

class CPageSurface;
class CWordList;
struct PageStyle;

// The writing practice sheet: under the head, kPracticeRowsPerPage rows a page, one for each
// item in print order. A row is kPracticeCells square cells kPracticeCellMm wide side by side
// from the left margin: the model, the Hanja in black with its reading and stroke count under
// it, then kPracticeTraces cells with the Hanja in kTraceGrey to trace over, then empty cells to
// the row's end. The cells are outlined in black, an edge shared by two once, and each has its
// dashed 田 guides in kGuideGrey.
inline constexpr double kPracticeCellMm = 18;
inline constexpr int32_t kPracticeCells = 10;
inline constexpr int32_t kPracticeTraces = 3;
inline constexpr double kPracticeTopMm = kSheetPage.topMm; // the first row's top
inline constexpr double kPracticePitchMm = kSheetPage.pitchYMm;
inline constexpr double kPracticeHanjaEmMm = 14;
inline constexpr double kPracticeReadingEmMm = 3;
static_assert(kPracticeCells * kPracticeCellMm == kSheetWidthMm);

// Draws page `page` (from 0) of the practice sheet of `list`, between the surface's BeginPage and
// EndPage.
void DrawPracticePage(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                      CPageSurface& surface, int32_t page);

} // namespace saegimteul
