// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/PrintResult.h"
#include "wordlist/WordList.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace saegimteul {

// Every text the dialog shows, Korean by design: its steps and buttons, its lists' entries, the
// page count and what its message boxes say (under the caption kProgramName). They are the
// source texts of the window's English (res/translations/saegimteul_en.ts), which must follow
// every change here. It names the
// outcomes of a load (wordlist/WordList.h) and of a print job (print/PrintResult.h), and needs
// nothing else: no Qt, so that the command-line tool reports a failed load in the same words.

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
inline constexpr char16_t kTwoSidedText[] = u"양면";
inline constexpr char16_t kStepFontText[] = u" 6. 글꼴";
inline constexpr char16_t kStepPrintText[] = u" 7. 인쇄";
inline constexpr char16_t kPrintText[] = u"인쇄";

inline constexpr char16_t kFileListHeader[] = u"파일 목록";
// After the name of a list in the user's folder whose name the program's folder has too.
inline constexpr char16_t kUserListMark[] = u" (내 목록)";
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
// Beside the preview, after the loaded list's file was saved again and read again, or deleted.
inline constexpr char16_t kListReadAgain[] = u"목록을 다시 읽었습니다";
inline constexpr char16_t kListFileRemoved[] = u"지워진 목록도 인쇄할 수 있습니다";
// The button beside the preview that opens a list kept in any folder, and the title and filter of
// the file dialog it opens.
inline constexpr char16_t kOpenOtherListText[] = u"다른 폴더의 목록 열기…";
inline constexpr char16_t kOpenListTitle[] = u"단어 목록 열기";
inline constexpr char16_t kWordListFilter[] = u"단어 목록 (*.txt)";

// The options beside the preview.
inline constexpr char16_t kThickLinesText[] = u"굵은 선";
inline constexpr char16_t kFitReadingsText[] = u"긴 훈음 맞춤";

// The preview's paging beside it; after the page number in the box between the buttons, %1 the
// pages in all and, with two-sided cards, which side of the page is shown.
inline constexpr char16_t kPreviousPageText[] = u"◀";
inline constexpr char16_t kNextPageText[] = u"▶";
inline constexpr char16_t kPreviewPageSuffix[] = u"/%1";
inline constexpr char16_t kPreviewFrontSuffix[] = u"/%1 앞면";
inline constexpr char16_t kPreviewBackSuffix[] = u"/%1 뒷면";

// The button beside the preview that opens the page shown in a window of its own, that window's
// title, and its buttons that zoom and that fit the page to the window.
inline constexpr char16_t kZoomText[] = u"크게 보기";
inline constexpr char16_t kZoomInText[] = u"확대";
inline constexpr char16_t kZoomOutText[] = u"축소";
inline constexpr char16_t kZoomFitText[] = u"창에 맞춤";

// The buttons beside the preview that make a new list from a text and open the loaded one in the
// same table, and that window: its title, its text box's placeholder, its button that reads a text
// file and that file dialog's title and filter, its table's columns (the Hanja's is
// kHanjaOnlyText), its row buttons, the list's name and the saving.
inline constexpr char16_t kNewListText[] = u"새 단어장…";
inline constexpr char16_t kEditListText[] = u"편집…";
inline constexpr char16_t kListMakerTitle[] = u"단어장 만들기";
inline constexpr char16_t kListTextPlaceholder[] = u"한자가 든 글을 붙여 넣거나 적어 주세요";
inline constexpr char16_t kOpenTextText[] = u"파일 열기…";
inline constexpr char16_t kOpenTextTitle[] = u"텍스트 파일 열기";
inline constexpr char16_t kTextFileFilter[] = u"텍스트 파일 (*.txt);;모든 파일 (*)";
inline constexpr char16_t kReadingColumn[] = u"읽기";
inline constexpr char16_t kStrokesColumn[] = u"획수";
inline constexpr char16_t kRowUpText[] = u"위로";
inline constexpr char16_t kRowDownText[] = u"아래로";
inline constexpr char16_t kRowRemoveText[] = u"지우기";
inline constexpr char16_t kListNameText[] = u"이름";
inline constexpr char16_t kSaveListText[] = u"저장";
inline constexpr char16_t kCloseListMakerText[] = u"닫기";
// What the window says: %1 a file's path, or the list's name.
inline constexpr char16_t kListTablesUnreadFormat[] = u"한자 표를 읽지 못했습니다: %1";
inline constexpr char16_t kTypeReadingsText[] = u"읽기는 직접 적어 주세요.";
inline constexpr char16_t kTextUnreadFormat[] = u"파일을 읽지 못했습니다: %1";
inline constexpr char16_t kListNameMissing[] = u"단어장의 이름을 적어 주세요";
inline constexpr char16_t kListNameRefused[] = u"이름에 /를 쓸 수 없습니다";
inline constexpr char16_t kListWithoutCards[] = u"표에 한자가 없습니다";
inline constexpr char16_t kListExistsFormat[] = u"%1 단어장이 이미 있습니다. 바꿀까요?";
inline constexpr char16_t kListNotSavedFormat[] = u"단어장을 저장하지 못했습니다: %1";

// How two-sided sheets are printed, beside the preview: the edge they turn over and the order of
// the backs.
inline constexpr char16_t kFlipEdgeText[] = u"넘기는 방향";
inline constexpr char16_t kLongEdgeEntry[] = u"긴 쪽";
inline constexpr char16_t kShortEdgeEntry[] = u"짧은 쪽";
inline constexpr char16_t kBacksReversedText[] = u"뒷면을 역순으로";

// The option beside the preview that shows each Hanja's stroke count and radical under its reading
// on the backs, and what the dialog says, over the table's path, when the table they come from
// cannot be read.
inline constexpr char16_t kStrokeInfoText[] = u"획수·부수";
inline constexpr char16_t kHanjaTableUnread[] =
    u"한자 표를 읽을 수 없어 획수와 부수를 보이지 못합니다.";

// The pages to print, beside the preview: empty for every page, shown as the placeholder, or
// pages like "2, 5-7"; what the print button says of a range that is none of the list's, %1 the
// list's last page.
inline constexpr char16_t kPageRangeText[] = u"인쇄 범위";
inline constexpr char16_t kEveryPagePlaceholder[] = u"전체";
inline constexpr char16_t kPageRangeRefusedFormat[] =
    u"인쇄 범위가 올바르지 않습니다. 1부터 %1까지의 페이지를 적어 주세요 (예: 2, 5-7)";

// The label of the layouts the cards are laid out in, beside the preview; the entry that opens
// the list of every label template, and that list: its title, its filter line and its columns.
inline constexpr char16_t kLayoutText[] = u"카드 배치";
inline constexpr char16_t kOtherPaperText[] = u"다른 용지…";
inline constexpr char16_t kCustomLayoutText[] = u"새 배치…";
inline constexpr char16_t kTemplateListTitle[] = u"다른 용지";
inline constexpr char16_t kTemplateFilterPlaceholder[] = u"이름이나 크기로 찾기";
inline constexpr char16_t kTemplateNameHeader[] = u"이름";
inline constexpr char16_t kTemplateSizeHeader[] = u"카드 크기 · 용지";
inline constexpr char16_t kTemplateCardsHeader[] = u"장당 카드";

// Beside the preview, before printing, when the printer's own paper is not the layout's: %1 the
// printer's paper.
inline constexpr char16_t kPrinterPaperFormat[] = u"프린터 기본 용지: %1";

// What is printed of the list, beside the preview: its label, its entries in the order of the
// stored `sheetKind`, and the quiz's two options.
inline constexpr char16_t kSheetKindText[] = u"종류";
inline constexpr char16_t kCardsEntry[] = u"카드";
inline constexpr char16_t kPracticeEntry[] = u"쓰기 연습";
inline constexpr char16_t kQuizEntry[] = u"시험지";
inline constexpr char16_t kNoWritingText[] = u"한자 쓰기 문제 빼기";
inline constexpr char16_t kNoAnswersText[] = u"정답지 빼기";

// The printer's calibration, opened by its button beside the preview: the four offsets in
// millimetres, and what it says when they cannot be stored.
inline constexpr char16_t kCalibrateText[] = u"보정";
inline constexpr char16_t kCalibrationTitle[] = u"프린터 보정";
inline constexpr char16_t kFrontXText[] = u"앞면 가로";
inline constexpr char16_t kFrontYText[] = u"앞면 세로";
inline constexpr char16_t kBackXText[] = u"뒷면 가로";
inline constexpr char16_t kBackYText[] = u"뒷면 세로";
inline constexpr char16_t kMillimetreSuffix[] = u" mm";
// Above the boxes, and beside each the way a plus moves its side's print.
inline constexpr char16_t kOffsetsCaption[] =
    u"각 면의 인쇄를 옮길 거리입니다. 면을 글자가 바로 보이게 놓고 본 방향입니다.";
inline constexpr char16_t kFrontXHint[] = u"+: 앞면 인쇄가 오른쪽으로";
inline constexpr char16_t kFrontYHint[] = u"+: 앞면 인쇄가 아래쪽으로";
inline constexpr char16_t kBackXHint[] = u"+: 뒷면 인쇄가 오른쪽으로";
inline constexpr char16_t kBackYHint[] = u"+: 뒷면 인쇄가 아래쪽으로";
// A box that holds no offset: %1 and %2 the least and the most millimetres; or a value between
// two steps.
inline constexpr char16_t kOffsetRangeFormat[] = u"%1 ~ %2 mm 사이로 입력하세요";
inline constexpr char16_t kOffsetStepText[] = u"0.1 mm 단위로 입력하세요";
inline constexpr char16_t kOffsetsNotSaved[] = u"보정값을 저장하지 못했습니다";
// Its button that prints the calibration sheet with the offsets as typed, and what it says when
// the sheet did not go out.
inline constexpr char16_t kPrintCalibrationText[] = u"보정 용지 인쇄";
inline constexpr char16_t kCalibrationNotSent[] = u"보정 용지를 인쇄하지 못했습니다";

// The layout the user makes: the dialog's title, its paper's entries (the paper's, the
// orientation's and the name's fields are kPaperGroup, kOrientationText and kListNameText), its
// fields and the sign between a width's and a height's box; what it says of a layout it cannot
// keep, below its drawing; and its saving, %1 the layout's name or the file's path.
inline constexpr char16_t kCustomLayoutTitle[] = u"사용자 정의 배치";
inline constexpr char16_t kA4Entry[] = u"A4";
inline constexpr char16_t kLetterEntry[] = u"US Letter";
inline constexpr char16_t kOtherPaperEntry[] = u"크기 지정";
inline constexpr char16_t kGridText[] = u"열 × 행";
inline constexpr char16_t kCardSizeText[] = u"카드 크기";
inline constexpr char16_t kFirstCardText[] = u"첫 카드 (왼쪽, 위)";
inline constexpr char16_t kPitchText[] = u"카드 간격 (가로, 세로)";
inline constexpr char16_t kPitchHint[] =
    u"한 카드의 왼쪽 위 모서리에서 다음 카드의 왼쪽 위 모서리까지의 거리";
inline constexpr char16_t kOutlinesText[] = u"외곽선 인쇄";
inline constexpr char16_t kTimesText[] = u"×";
inline constexpr char16_t kCardsOffPaperText[] =
    u"카드가 용지 밖으로 나갑니다. 첫 카드의 위치나 카드 크기, 간격을 줄여 주세요.";
inline constexpr char16_t kCardsOverlapText[] =
    u"카드가 서로 겹칩니다. 간격을 카드 크기보다 작지 않게 해 주세요.";
inline constexpr char16_t kLayoutNameMissing[] = u"배치의 이름을 적어 주세요";
inline constexpr char16_t kLayoutNameBuiltIn[] = u"기본 배치의 이름입니다. 다른 이름을 적어 주세요";
inline constexpr char16_t kLayoutExistsFormat[] = u"%1 배치가 이미 있습니다. 바꿀까요?";
inline constexpr char16_t kLayoutNotSavedFormat[] = u"배치를 저장하지 못했습니다: %1";

// The glyph check beside the preview: %1 the number of characters, %2 the first of them. A
// character that no face draws is named by its place: %1 its code point in hexadecimal, %2 the
// line of the list that first holds it.
inline constexpr char16_t kFallbackHanjaFormat[] = u"글꼴에 없는 한자 %1자: %2";
inline constexpr char16_t kMissingGlyphsFormat[] = u"인쇄할 수 없는 글자 %1자: %2";
inline constexpr char16_t kMissingGlyphPlaceFormat[] = u"U+%1, %2행";

// What the print button says without cards to print.
inline constexpr char16_t kNoListLoaded[] = u"불러온 단어 목록이 없어 인쇄할 수 없습니다";

// The printer's settings, opened by the settings button for a printer of the print server.
inline constexpr char16_t kPrinterSettingsTitle[] = u"프린터 설정";
inline constexpr char16_t kPaperGroup[] = u"용지";
inline constexpr char16_t kPaperSizeText[] = u"크기";
inline constexpr char16_t kOrientationText[] = u"방향";
inline constexpr char16_t kPortraitText[] = u"세로";
inline constexpr char16_t kLandscapeText[] = u"가로";
inline constexpr char16_t kPrinterOptionsGroup[] = u"프린터 옵션";
// The entry of a setting whose default the printer does not name.
inline constexpr char16_t kPrinterDefaultEntry[] = u"프린터 기본값";
// What the settings button says when the print server has not told them in time.
inline constexpr char16_t kPrinterSettingsUnread[] = u"인쇄 서버에서 프린터 설정을 읽지 못했습니다";

// The names of the printer's IPP settings and of their values (empty for a value without one).
struct IppText
{
    std::string_view name;
    std::string_view value; // empty for the setting's own name
    std::u16string_view text;
};
inline constexpr IppText kIppTexts[] = {
    {"sides", "", u"양면 인쇄"},
    {"sides", "one-sided", u"단면"},
    {"sides", "two-sided-long-edge", u"양면 (긴 쪽으로 넘김)"},
    {"sides", "two-sided-short-edge", u"양면 (짧은 쪽으로 넘김)"},
    {"print-quality", "", u"인쇄 품질"},
    {"print-quality", "3", u"초안"},
    {"print-quality", "4", u"보통"},
    {"print-quality", "5", u"고품질"},
    {"print-color-mode", "", u"색상"},
    {"print-color-mode", "auto", u"자동"},
    {"print-color-mode", "monochrome", u"흑백"},
    {"print-color-mode", "color", u"컬러"},
    {"print-color-mode", "bi-level", u"흑백 (회색 없이)"},
    {"media-source", "", u"용지 공급"},
    {"media-source", "auto", u"자동"},
    {"media-source", "main", u"기본 용지함"},
    {"media-source", "manual", u"수동 공급"},
    {"media-source", "by-pass-tray", u"다목적 용지함"},
    {"media-source", "tray-1", u"용지함 1"},
    {"media-source", "tray-2", u"용지함 2"},
    {"media-source", "tray-3", u"용지함 3"},
    {"media-type", "", u"용지 종류"},
    {"media-type", "auto", u"자동"},
    {"media-type", "stationery", u"일반 용지"},
    {"media-type", "photographic", u"사진 용지"},
    {"media-type", "transparency", u"OHP 필름"},
    {"media-type", "envelope", u"봉투"},
    {"media-type", "labels", u"라벨"},
    {"media-type", "cardstock", u"두꺼운 용지"},
    {"output-bin", "", u"출력 용지함"},
    {"output-bin", "auto", u"자동"},
    {"output-bin", "face-down", u"인쇄면 아래로"},
    {"output-bin", "face-up", u"인쇄면 위로"},
};

// The text of the IPP setting `name` (of its value `value` when one is given); empty when it has
// none, and the keyword itself is shown.
constexpr std::u16string_view IppOptionText(std::string_view name, std::string_view value = {})
{
    const auto text =
        std::find_if(std::begin(kIppTexts), std::end(kIppTexts),
                     [&](const IppText& t) { return t.name == name && t.value == value; });
    return text != std::end(kIppTexts) ? text->text : std::u16string_view();
}

// The line beside the print button while the print server does not answer, and the message box
// of a job that has heard nothing from it for a while.
inline constexpr char16_t kPrintServerSilent[] = u"인쇄 서버가 응답하지 않습니다";

// How many sheets a job prints: %1 the sheets, %2 their pages (two for a two-sided sheet); and
// %1 the pages alone, where they are the sheets.
inline constexpr char16_t kSheetsAndPagesFormat[] = u"%1장(%2쪽)";
inline constexpr char16_t kPagesFormat[] = u"%1쪽";

// What the print button asks before a job of many sheets: %1 its sheets and pages.
inline constexpr char16_t kManySheetsFormat[] = u"%1을 인쇄할까요?";

// The line beside the print button after a job: %1 what it printed (kSheetsAndPagesFormat where
// sheets and pages differ, else kPagesFormat), %2 the printer.
inline constexpr char16_t kSentFormat[] = u"%1을 %2(으)로 보냈습니다";
// %1 the printer.
inline constexpr char16_t kNotSentFormat[] = u"%1(으)로 보내지 못했습니다";
inline constexpr char16_t kNothingSent[] = u"인쇄할 쪽이 없어 보내지 않았습니다";
inline constexpr char16_t kPrintCancelled[] = u"인쇄를 취소했습니다";

// The progress of a long job, with its one button: %1 the sheets sent, %2 the sheets in all.
inline constexpr char16_t kPrintingFormat[] = u"인쇄 중… %1/%2 쪽";
inline constexpr char16_t kCancelText[] = u"취소";
// Between the fronts and the backs of two-sided sheets on a printer that prints one side, one
// line after another: the fronts are done; the stack turned over its long edge, or its short
// one; and that which side a tray prints on is the printer's own, which the program cannot know.
inline constexpr char16_t kFrontsPrintedText[] =
    u"앞면을 모두 인쇄했습니다. 종이를 넣은 뒤 확인을 누르면 뒷면을 인쇄합니다.";
inline constexpr char16_t kTurnStackLongText[] =
    u"앞면이 인쇄된 종이 묶음을 나온 그대로 긴 쪽 가장자리로 뒤집어 다시 넣으세요.";
inline constexpr char16_t kTurnStackShortText[] =
    u"앞면이 인쇄된 종이 묶음을 나온 그대로 짧은 쪽 가장자리로 뒤집어 다시 넣으세요.";
inline constexpr char16_t kTurnStackNote[] =
    u"어느 면에 인쇄되는지는 프린터마다 달라 알 수 없으니, 보정 용지로 먼저 확인하세요.";
// After a job into a PDF file: %1 what it wrote (as kSentFormat), %2 the file; %1 the file.
inline constexpr char16_t kWrittenFormat[] = u"%1을 %2에 저장했습니다";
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

// What the line below a failed load's message says the file lacks and how to mend it; empty for
// a load that was not read (None).
inline constexpr char16_t kListEmptyText[] =
    u"파일이 비어 있습니다. 첫 줄에 [data], 그 아래에 “天 하늘 천”처럼 적어 주세요.";
inline constexpr char16_t kListNotText[] = u"텍스트 파일이 아닙니다. UTF-8 텍스트로 저장해 주세요.";
inline constexpr char16_t kListNoDataLineText[] =
    u"[data] 줄이 없습니다. 단어들 위에 [data] 한 줄을 넣어 주세요.";
inline constexpr char16_t kListEmptyDataText[] =
    u"[data] 아래에 단어가 없습니다. “天 하늘 천”처럼 한 줄에 한 자씩 적어 주세요.";
inline constexpr char16_t kListNoReadingsText[] =
    u"읽기가 있는 줄이 없습니다. 한자 뒤에 한 칸 띄우고 “天 하늘 천”처럼 읽기를 적어 주세요.";

constexpr std::u16string_view ListFaultMessage(ListFault fault)
{
    switch (fault) {
    case ListFault::None:
        break;
    case ListFault::EmptyFile:
        return kListEmptyText;
    case ListFault::NotText:
        return kListNotText;
    case ListFault::NoDataHeader:
        return kListNoDataLineText;
    case ListFault::EmptyData:
        return kListEmptyDataText;
    case ListFault::NoReadings:
        return kListNoReadingsText;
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
    case PrintResult::OutOfMemory:
        return kPrintOutOfMemory;
    default:
        return {};
    }
}

} // namespace saegimteul
