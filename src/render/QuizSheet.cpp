// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/QuizSheet.h"

#include "render/PageStyle.h"
#include "wordlist/WordList.h"

#include <QRectF>
#include <QString>
#include <optional>

namespace saegimteul {

namespace {

// The words of the sheet, Korean as every printed page is.
constexpr char16_t kReadingPart[] = u"한자의 훈음을 쓰시오.";
constexpr char16_t kWritingPart[] = u"훈음에 맞는 한자를 쓰시오.";
constexpr char16_t kAnswers[] = u"정답";

// 39 rows of 4, so 156 answers a page.
constexpr int32_t kAnswersPerPage = kQuizAnswerRows * kQuizAnswerColumns;

// Where the question pages' rows go, counted as slots over the pages, kQuizRowsPerPage a page:
// each part's instruction, then its questions two a row.
struct QuizPlan
{
    int64_t readingQuestions; // part 1's, the first ones
    int64_t writingQuestions;
    int64_t writingHead; // the slot of part 2's instruction (past the last slot without part 2)
    int64_t slots;       // every slot in use, the last page's unused ones left out

    // An odd item goes to part 1: 7 items give 4 reading questions and 3 writing ones.
    // readingQuestions has to stay declared before writingQuestions, whose initialiser reads it.
    // The widening to int64_t keeps the + 1 from overflowing.
    QuizPlan(int32_t items, bool noWriting)
        : readingQuestions(noWriting ? items : (int64_t(items) + 1) / 2),
          writingQuestions(items - readingQuestions)
    {
        // Slot 0 holds part 1's instruction and its questions follow two a slot, rounded up: 27 of
        // them take slots 1 to 14, which puts part 2's instruction in slot 15.
        writingHead = 1 + (readingQuestions + 1) / 2;
        // The instruction would fall on a page's last row, so it moves on to the next page. With
        // 50 items, 25 reading questions end in slot 13; the head goes from slot 14 to 15 and slot
        // 14 stays empty.
        if (writingQuestions > 0 && writingHead % kQuizRowsPerPage == kQuizRowsPerPage - 1)
            ++writingHead;
        // For those 50 items: 15 + 1 + 13 = 29 slots, which Pages rounds up to two pages.
        slots = writingQuestions == 0 ? writingHead : writingHead + 1 + (writingQuestions + 1) / 2;
    }
    int64_t Pages() const { return (slots + kQuizRowsPerPage - 1) / kQuizRowsPerPage; }
};

// Questions are counted from 0 in the code and printed from 1.
QString Numbered(int64_t question)
{
    return QString::number(question + 1) + QLatin1Char('.');
}

// Question `question` (from 0) in its place on the row at `top`, `column` 0 or 1.
void DrawQuestion(CSheetMarks& marks, const CWordList& list, int64_t question, bool writing,
                  double top, int32_t column)
{
    const std::optional<WordEntry> item = list.CardAt(int32_t(question));
    if (!item)
        return;
    // A column is 90 mm wide. The number takes the first 12 mm, and the line or box to write in
    // ends 5 mm before the column does.
    const double left = kSheetMarginMm + column * kQuizColumnMm;
    const double middle = top + kQuizRowMm / 2;
    marks.Reading(QRectF(left, middle - kQuizTextEmMm / 2, 12, 2 * kQuizTextEmMm), kQuizTextEmMm,
                  Numbered(question));
    if (!writing) {
        marks.Hanja(QRectF(left + 12, top + 1, kQuizBoxMm, kQuizBoxMm), kQuizHanjaEmMm,
                    SheetText(item->hanja));
        marks.Line(left + 30, top + kQuizRowMm - 3, left + kQuizColumnMm - 5, top + kQuizRowMm - 3);
        return;
    }
    // The reading's box ends 67 mm into the column and the frame starts at 71, so the two stay 4
    // mm apart.
    marks.Reading(
        QRectF(left + 12, middle - kQuizTextEmMm / 2, kQuizColumnMm - 35, 2 * kQuizTextEmMm),
        kQuizTextEmMm, SheetText(item->hangul));
    marks.Frame(QRectF(left + kQuizColumnMm - 5 - kQuizBoxMm, top + 1, kQuizBoxMm, kQuizBoxMm));
}

void DrawQuestionPage(CSheetMarks& marks, const CWordList& list, const QuizPlan& plan, int32_t page)
{
    // Slots run on over all pages, and only the difference from `first` gives the row on this
    // page: slot 16 is row 1 of page 1.
    const int64_t first = int64_t(page) * kQuizRowsPerPage;
    for (int64_t slot = first; slot < first + kQuizRowsPerPage && slot < plan.slots; ++slot) {
        const double top = kQuizTopMm + double(slot - first) * kQuizRowMm;
        // Covers the lower 9 mm of the 16 mm row, which brings the instruction close to the
        // questions below it.
        const QRectF instruction(kSheetMarginMm, top + kQuizRowMm - 2 * kQuizTextEmMm,
                                 kSheetWidthMm, 2 * kQuizTextEmMm);
        if (slot == 0) {
            marks.Reading(instruction, kQuizTextEmMm, QString::fromUtf16(kReadingPart));
        } else if (slot < plan.writingHead) {
            for (int32_t column = 0; column < 2; ++column) {
                const int64_t question = 2 * (slot - 1) + column;
                // Leaves the right half empty after an odd last question, and the whole row empty
                // where part 2's head was moved on. With 25 questions, slot 13 draws question 24
                // alone, and slot 14 would be 26 and 27.
                if (question < plan.readingQuestions)
                    DrawQuestion(marks, list, question, false, top, column);
            }
        } else if (slot == plan.writingHead) {
            marks.Reading(instruction, kQuizTextEmMm, QString::fromUtf16(kWritingPart));
        } else {
            for (int32_t column = 0; column < 2; ++column) {
                // Counted from part 2's own start; adding readingQuestions gives the place in the
                // list. With 50 items, slot 16 starts at 0, which is item 25 and is printed as 26.
                const int64_t nth = 2 * (slot - plan.writingHead - 1) + column;
                if (nth < plan.writingQuestions)
                    DrawQuestion(marks, list, plan.readingQuestions + nth, true, top, column);
            }
        }
    }
}

void DrawAnswerPage(CSheetMarks& marks, const CWordList& list, const QuizPlan& plan,
                    int32_t answerPage)
{
    marks.Reading(QRectF(kSheetMarginMm, kQuizTopMm, kSheetWidthMm, 2 * kSheetTitleEmMm),
                  kSheetTitleEmMm, QString::fromUtf16(kAnswers));
    constexpr double columnMm = kSheetWidthMm / kQuizAnswerColumns;
    // The second answer page starts at question 156. The loop ends early at the first place
    // without an item.
    const int64_t first = int64_t(answerPage) * kAnswersPerPage;
    for (int64_t question = first; question < first + kAnswersPerPage; ++question) {
        const std::optional<WordEntry> item = list.CardAt(int32_t(question));
        if (!item)
            return;
        // Answers run across the row before going down: place 5 is the second column of the second
        // row.
        const int64_t place = question - first;
        const double left = kSheetMarginMm + double(place % kQuizAnswerColumns) * columnMm;
        const double top = kQuizAnswerTopMm + double(place / kQuizAnswerColumns) * kQuizAnswerRowMm;
        constexpr double numberMm = 10;
        marks.Reading(QRectF(left, top, numberMm, kQuizAnswerRowMm), kQuizAnswerEmMm,
                      Numbered(question));
        const QRectF answer(left + numberMm, top, columnMm - numberMm - 1, kQuizAnswerRowMm);
        // The answer is what the question left out, so the split must come from the same plan as
        // the question pages.
        if (question < plan.readingQuestions)
            marks.Reading(answer, kQuizAnswerEmMm, SheetText(item->hangul));
        else
            marks.Hanja(QRectF(answer.left(), answer.top(), kQuizAnswerRowMm, kQuizAnswerRowMm),
                        kQuizAnswerEmMm + 0.5, SheetText(item->hanja));
    }
}

} // namespace

int32_t QuizQuestionPages(int32_t items, bool noWriting)
{
    // The plan counts part 1's instruction even without questions, so zero items would otherwise
    // come out as one page.
    return items <= 0 ? 0 : int32_t(QuizPlan(items, noWriting).Pages());
}

int32_t QuizPageCount(int32_t items, bool noWriting, bool noAnswers)
{
    if (items <= 0)
        return 0;
    // Rounded up: 156 items need one answer page, 157 need two.
    const int64_t answerPages =
        noAnswers ? 0 : (int64_t(items) + kAnswersPerPage - 1) / kAnswersPerPage;
    return int32_t(QuizPlan(items, noWriting).Pages() + answerPages);
}

void DrawQuizPage(const CWordList& list, const PageStyle& style, double pixelsPerMm,
                  CPageSurface& surface, int32_t page)
{
    const auto items = int32_t(list.Words().size());
    if (page < 0 || page >= QuizPageCount(items, style.noWriting, style.noAnswers))
        return;
    // Built from the same item count and noWriting as the page count above, so the check and the
    // drawing agree on where each page begins.
    const QuizPlan plan(items, style.noWriting);
    CSheetMarks marks(style, pixelsPerMm, surface);
    marks.Head(list, page);
    // Answer pages follow the question pages and are numbered from 0 again for DrawAnswerPage.
    const int32_t questionPages = int32_t(plan.Pages());
    if (page < questionPages)
        DrawQuestionPage(marks, list, plan, page);
    else
        DrawAnswerPage(marks, list, plan, page - questionPages);
}

} // namespace saegimteul
