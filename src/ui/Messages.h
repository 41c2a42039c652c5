#pragma once

#include "PrintJob.h"
#include "WordList.h"

#include <string_view>

// Every text the dialog shows, Korean by design: its steps and buttons, its lists' entries, the
// page count and what its message boxes say (under the caption kProgramName). Free of Qt, so that
// the command-line tool reports a failed load in the same words.

// The controls, in the dialog's layout order.
inline constexpr char16_t kStepFileText[] = u" 1. 파일 선택";
inline constexpr char16_t kPreviewCaption[] = u" == 미리 보기 ==";
inline constexpr char16_t kStepShuffleText[] = u" 5. 순서 섞기";
inline constexpr char16_t kPrinterSetupText[] = u"설정";
inline constexpr char16_t kStepPrinterText[] = u" 2. 프린터 선택";
inline constexpr char16_t kStepCopiesText[] = u" 3. 인쇄 매수";
inline constexpr char16_t kStepContentText[] = u" 4. 인쇄할 내용";
inline constexpr char16_t kHanjaOnlyText[] = u"한자";
inline constexpr char16_t kHangulOnlyText[] = u"한글";
inline constexpr char16_t kHanjaAndHangulText[] = u"한자+한글";
inline constexpr char16_t kStepFontText[] = u" 6. 글꼴";
inline constexpr char16_t kStepPrintText[] = u" 7. 인쇄";
inline constexpr char16_t kPrintText[] = u"인쇄";

inline constexpr char16_t kFileListHeader[] = u"파일 목록";
// In the file list when it has no list to show, and from the print button then: %1 the user's
// folder of lists, %2 the one beside the program.
inline constexpr char16_t kNoListsFormat[] = u"단어 목록(*.txt)을 %1 또는 %2 폴더에 넣어 주세요";
inline constexpr char16_t kNoShuffleEntry[] = u"섞지 않음";
// %1: the number of pages.
inline constexpr char16_t kPageCountFormat[] = u"인쇄할 페이지수: %1";

// The printer choice's last entry, which prints into a PDF file; the title of the save dialog
// that asks for the file, and its filter.
inline constexpr char16_t kPdfEntry[] = u"PDF 파일로 저장";
inline constexpr char16_t kPdfFilter[] = u"PDF 파일 (*.pdf)";

// The button beside the preview that opens the user's folder of lists, and what it says when
// it cannot (the folder named below).
inline constexpr char16_t kOpenListFolderText[] = u"목록 폴더 열기";
inline constexpr char16_t kListFolderNotOpened[] = u"목록 폴더를 열지 못했습니다";

// The options beside the preview.
inline constexpr char16_t kThickLinesText[] = u"굵은 선";
inline constexpr char16_t kFitReadingsText[] = u"긴 읽기 맞춤";

// The glyph check beside the preview: %1 the number of characters, %2 the first of them.
inline constexpr char16_t kFallbackHanjaFormat[] = u"글꼴에 없는 한자 %1자: %2";
inline constexpr char16_t kMissingGlyphsFormat[] = u"인쇄할 수 없는 글자 %1자: %2";

// What the print button says without cards to print.
inline constexpr char16_t kNoListLoaded[] = u"불러온 단어 목록이 없어 인쇄할 수 없습니다";

// The line beside the print button while the print server does not answer.
inline constexpr char16_t kPrintServerSilent[] = u"인쇄 서버가 응답하지 않습니다";

// The line beside the print button after a job: %1 the pages sent, %2 the printer.
inline constexpr char16_t kSentFormat[] = u"%1쪽을 %2(으)로 보냈습니다";
// %1 the printer.
inline constexpr char16_t kNotSentFormat[] = u"%1(으)로 보내지 못했습니다";
inline constexpr char16_t kNothingSent[] = u"인쇄할 쪽이 없어 보내지 않았습니다";
// After a job into a PDF file: %1 the pages written, %2 the file; %1 the file.
inline constexpr char16_t kWrittenFormat[] = u"%1쪽을 %2에 저장했습니다";
inline constexpr char16_t kNotWrittenFormat[] = u"%1에 저장하지 못했습니다";

// When a list or a print job needs more memory than the machine has.
inline constexpr char16_t kLoadOutOfMemory[] = u"메모리가 부족하여 파일을 읽지 못했습니다";
inline constexpr char16_t kPrintOutOfMemory[] = u"메모리가 부족하여 인쇄를 끝내지 못했습니다";

// What a failed load is told as; empty for Ok.
constexpr std::u16string_view LoadResultMessage(LoadResult result)
{
    switch (result) {
    case LoadResult::Ok:
        break;
    case LoadResult::OpenFailed:
        return u"파일 열기 실패";
    case LoadResult::NoData:
        return u"데이타 읽기 실패(1)";
    case LoadResult::NoCards:
        return u"데이타 읽기 실패(2)";
    }
    return {};
}

// What the end of a print job is told as; empty for the results the print button passes over in
// silence.
constexpr std::u16string_view PrintResultMessage(PrintResult result)
{
    switch (result) {
    case PrintResult::PageNotPrepared:
        return u"인쇄할 페이지를 준비하지 못했습니다";
    case PrintResult::Stopped:
        return u"프린터가 멈춰 있어 인쇄를 기다리고 있습니다";
    default:
        return {};
    }
}
