// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/SheetMarks.h"

#include <cstdint>

namespace saegimteul {

class CPageSurface;
class CWordList;
struct PageStyle;

// The quiz: under the head, rows of kQuizRowMm, two questions a row side by side, numbered from
// 1 in print order. Part 1 asks for the reading of each Hanja (the Hanja, then a line to write
// on), part 2 for the Hanja of each reading (the reading, then a box to write in); each part
// starts with its instruction on a row of its own, part 2 on a fresh page rather than with its
// instruction alone at a page's foot. The first half of the items (the larger one) go to part
// 1, the rest to part 2; with noWriting every item goes to part 1. Then, unless noAnswers, the
// answer pages: "정답", and every question's number and answer, small, kQuizAnswerColumns a
// row.
inline constexpr double kQuizTopMm = 34;
inline constexpr double kQuizRowMm = 16;
inline constexpr int32_t kQuizRowsPerPage = 15;
inline constexpr double kQuizColumnMm = kSheetWidthMm / 2;
inline constexpr double kQuizHanjaEmMm = 11;
inline constexpr double kQuizTextEmMm = 4.5;
inline constexpr double kQuizBoxMm = 14;
inline constexpr double kQuizAnswerTopMm = 44;
inline constexpr double kQuizAnswerRowMm = 6;
inline constexpr int32_t kQuizAnswerRows = 39;
inline constexpr int32_t kQuizAnswerColumns = 4;
inline constexpr double kQuizAnswerEmMm = 3.5;
static_assert(kQuizTopMm + kQuizRowsPerPage * kQuizRowMm <= 297 - kSheetMarginMm);
static_assert(kQuizAnswerTopMm + kQuizAnswerRows * kQuizAnswerRowMm <= 297 - kSheetMarginMm);

// The quiz's pages for `items` items: its question pages, then its answer pages.
int32_t QuizQuestionPages(int32_t items, bool noWriting);
int32_t QuizPageCount(int32_t items, bool noWriting, bool noAnswers);

// Draws page `page` (from 0) of the quiz of `list`, between the surface's BeginPage and EndPage.
void DrawQuizPage(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                  CPageSurface& surface, int32_t page);

} // namespace saegimteul
