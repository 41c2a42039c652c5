<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>saegimteul</name>
    <message>
        <source> 1. 파일 선택</source>
        <translation> 1. Word list</translation>
    </message>
    <message>
        <source> == 미리 보기 ==</source>
        <translation> == Preview ==</translation>
    </message>
    <message>
        <source> 5. 순서 섞기</source>
        <translation> 5. Shuffle</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source> 2. 프린터 선택</source>
        <translation> 2. Printer</translation>
    </message>
    <message>
        <source> 3. 인쇄 매수</source>
        <translation> 3. Copies</translation>
    </message>
    <message>
        <source> 4. 인쇄할 내용</source>
        <translation> 4. Content</translation>
    </message>
    <message>
        <source>한자</source>
        <translation>Hanja</translation>
    </message>
    <message>
        <source>한글</source>
        <translation>Hangul</translation>
    </message>
    <message>
        <source>한자+한글</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>양면</source>
        <translation>2-sided</translation>
    </message>
    <message>
        <source> 6. 글꼴</source>
        <translation> 6. Font</translation>
    </message>
    <message>
        <source> 7. 인쇄</source>
        <translation> 7. Print</translation>
    </message>
    <message>
        <source>인쇄</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>파일 목록</source>
        <translation>Files</translation>
    </message>
    <message>
        <source> (내 목록)</source>
        <translation> (mine)</translation>
    </message>
    <message>
        <source>단어 목록(*.txt)을 %1 또는 %2 폴더에 넣어 주세요</source>
        <translation>Put word lists (*.txt) in the folder %1 or %2</translation>
    </message>
    <message>
        <source>섞지 않음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>인쇄할 페이지수: %1</source>
        <translation>Pages: %1</translation>
    </message>
    <message>
        <source>PDF 파일로 저장</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>PDF 파일 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>목록 폴더 열기</source>
        <translation>Open lists</translation>
    </message>
    <message>
        <source>목록 폴더를 열지 못했습니다</source>
        <translation>Could not open the folder of lists</translation>
    </message>
    <message>
        <source>목록을 다시 읽었습니다</source>
        <translation>The list was read again</translation>
    </message>
    <message>
        <source>지워진 목록도 인쇄할 수 있습니다</source>
        <translation>The deleted list still prints</translation>
    </message>
    <message>
        <source>다른 폴더의 목록 열기…</source>
        <translation>Open a list elsewhere…</translation>
    </message>
    <message>
        <source>단어 목록 열기</source>
        <translation>Open a word list</translation>
    </message>
    <message>
        <source>단어 목록 (*.txt)</source>
        <translation>Word lists (*.txt)</translation>
    </message>
    <message>
        <source>굵은 선</source>
        <translation>Thick lines</translation>
    </message>
    <message>
        <source>긴 훈음 맞춤</source>
        <translation>Fit long readings</translation>
    </message>
    <message>
        <source>/%1 앞면</source>
        <translation>/%1 front</translation>
    </message>
    <message>
        <source>/%1 뒷면</source>
        <translation>/%1 back</translation>
    </message>
    <message>
        <source>크게 보기</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>새 단어장…</source>
        <translation>New list…</translation>
    </message>
    <message>
        <source>편집…</source>
        <translation>Edit…</translation>
    </message>
    <message>
        <source>단어장 만들기</source>
        <translation>Make a list</translation>
    </message>
    <message>
        <source>한자가 든 글을 붙여 넣거나 적어 주세요</source>
        <translation>Paste or type a text with Hanja</translation>
    </message>
    <message>
        <source>파일 열기…</source>
        <translation>Open file…</translation>
    </message>
    <message>
        <source>텍스트 파일 열기</source>
        <translation>Open a text file</translation>
    </message>
    <message>
        <source>텍스트 파일 (*.txt);;모든 파일 (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>읽기</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>획수</source>
        <translation>Strokes</translation>
    </message>
    <message>
        <source>위로</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>아래로</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>이름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>저장</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>한자 표를 읽지 못했습니다: %1</source>
        <translation>Could not read the Hanja tables: %1</translation>
    </message>
    <message>
        <source>읽기는 직접 적어 주세요.</source>
        <translation>Type the readings yourself.</translation>
    </message>
    <message>
        <source>파일을 읽지 못했습니다: %1</source>
        <translation>Could not read the file: %1</translation>
    </message>
    <message>
        <source>단어장의 이름을 적어 주세요</source>
        <translation>Type a name for the list</translation>
    </message>
    <message>
        <source>이름에 /를 쓸 수 없습니다</source>
        <translation>A name cannot hold a /</translation>
    </message>
    <message>
        <source>표에 한자가 없습니다</source>
        <translation>The table holds no Hanja</translation>
    </message>
    <message>
        <source>%1 단어장이 이미 있습니다. 바꿀까요?</source>
        <translation>The list %1 exists already. Replace it?</translation>
    </message>
    <message>
        <source>단어장을 저장하지 못했습니다: %1</source>
        <translation>Could not save the list: %1</translation>
    </message>
    <message>
        <source>확대</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>축소</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>창에 맞춤</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>넘기는 방향</source>
        <translation>Flip on</translation>
    </message>
    <message>
        <source>긴 쪽</source>
        <translation>Long edge</translation>
    </message>
    <message>
        <source>짧은 쪽</source>
        <translation>Short edge</translation>
    </message>
    <message>
        <source>뒷면을 역순으로</source>
        <translation>Backs in reverse</translation>
    </message>
    <message>
        <source>획수·부수</source>
        <translation>Strokes, radical</translation>
    </message>
    <message>
        <source>한자 표를 읽을 수 없어 획수와 부수를 보이지 못합니다.</source>
        <translation>The Hanja table cannot be read: no stroke counts or radicals are shown.</translation>
    </message>
    <message>
        <source>인쇄 범위</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>카드 배치</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>다른 용지…</source>
        <translation>Other paper…</translation>
    </message>
    <message>
        <source>새 배치…</source>
        <translation>New layout…</translation>
    </message>
    <message>
        <source>다른 용지</source>
        <translation>Other paper</translation>
    </message>
    <message>
        <source>이름이나 크기로 찾기</source>
        <translation>Find by name or size</translation>
    </message>
    <message>
        <source>카드 크기 · 용지</source>
        <translation>Card size · paper</translation>
    </message>
    <message>
        <source>장당 카드</source>
        <translation>Cards per sheet</translation>
    </message>
    <message>
        <source>프린터 기본 용지: %1</source>
        <translation>Printer's paper: %1</translation>
    </message>
    <message>
        <source>종류</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>카드</source>
        <translation>Cards</translation>
    </message>
    <message>
        <source>쓰기 연습</source>
        <translation>Practice</translation>
    </message>
    <message>
        <source>시험지</source>
        <translation>Quiz</translation>
    </message>
    <message>
        <source>한자 쓰기 문제 빼기</source>
        <translation>No Hanja to write</translation>
    </message>
    <message>
        <source>정답지 빼기</source>
        <translation>No answer page</translation>
    </message>
    <message>
        <source>전체</source>
        <translation>All</translation>
    </message>
    <message>
        <source>인쇄 범위가 올바르지 않습니다. 1부터 %1까지의 페이지를 적어 주세요 (예: 2, 5-7)</source>
        <translation>The pages to print are not valid. Name pages from 1 to %1 (as in 2, 5-7)</translation>
    </message>
    <message>
        <source>보정</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>프린터 보정</source>
        <translation>Printer calibration</translation>
    </message>
    <message>
        <source>앞면 가로</source>
        <translation>Front across</translation>
    </message>
    <message>
        <source>앞면 세로</source>
        <translation>Front down</translation>
    </message>
    <message>
        <source>뒷면 가로</source>
        <translation>Back across</translation>
    </message>
    <message>
        <source>뒷면 세로</source>
        <translation>Back down</translation>
    </message>
    <message>
        <source>각 면의 인쇄를 옮길 거리입니다. 면을 글자가 바로 보이게 놓고 본 방향입니다.</source>
        <translation>How far to move each side's print, as seen on that side with its text upright.</translation>
    </message>
    <message>
        <source>+: 앞면 인쇄가 오른쪽으로</source>
        <translation>+: the front's print moves right</translation>
    </message>
    <message>
        <source>+: 앞면 인쇄가 아래쪽으로</source>
        <translation>+: the front's print moves down</translation>
    </message>
    <message>
        <source>+: 뒷면 인쇄가 오른쪽으로</source>
        <translation>+: the back's print moves right</translation>
    </message>
    <message>
        <source>+: 뒷면 인쇄가 아래쪽으로</source>
        <translation>+: the back's print moves down</translation>
    </message>
    <message>
        <source>%1 ~ %2 mm 사이로 입력하세요</source>
        <translation>Enter a value from %1 to %2 mm</translation>
    </message>
    <message>
        <source>0.1 mm 단위로 입력하세요</source>
        <translation>Enter a value in steps of 0.1 mm</translation>
    </message>
    <message>
        <source>보정값을 저장하지 못했습니다</source>
        <translation>Could not save the calibration</translation>
    </message>
    <message>
        <source>보정 용지 인쇄</source>
        <translation>Print calibration sheet</translation>
    </message>
    <message>
        <source>보정 용지를 인쇄하지 못했습니다</source>
        <translation>Could not print the calibration sheet</translation>
    </message>
    <message>
        <source>사용자 정의 배치</source>
        <translation>Custom layout</translation>
    </message>
    <message>
        <source>크기 지정</source>
        <translation>Custom size</translation>
    </message>
    <message>
        <source>열 × 행</source>
        <translation>Columns × rows</translation>
    </message>
    <message>
        <source>카드 크기</source>
        <translation>Card size</translation>
    </message>
    <message>
        <source>첫 카드 (왼쪽, 위)</source>
        <translation>First card (left, top)</translation>
    </message>
    <message>
        <source>카드 간격 (가로, 세로)</source>
        <translation>Pitch (across, down)</translation>
    </message>
    <message>
        <source>한 카드의 왼쪽 위 모서리에서 다음 카드의 왼쪽 위 모서리까지의 거리</source>
        <translation>From one card's top-left corner to the next card's</translation>
    </message>
    <message>
        <source>외곽선 인쇄</source>
        <translation>Print outlines</translation>
    </message>
    <message>
        <source>카드가 용지 밖으로 나갑니다. 첫 카드의 위치나 카드 크기, 간격을 줄여 주세요.</source>
        <translation>Cards reach beyond the paper. Move the first card, or make the cards or the pitch smaller.</translation>
    </message>
    <message>
        <source>카드가 서로 겹칩니다. 간격을 카드 크기보다 작지 않게 해 주세요.</source>
        <translation>Cards overlap. Make the pitch no smaller than the card.</translation>
    </message>
    <message>
        <source>배치의 이름을 적어 주세요</source>
        <translation>Give the layout a name</translation>
    </message>
    <message>
        <source>기본 배치의 이름입니다. 다른 이름을 적어 주세요</source>
        <translation>A built-in layout has this name: choose another</translation>
    </message>
    <message>
        <source>%1 배치가 이미 있습니다. 바꿀까요?</source>
        <translation>A layout %1 exists already. Replace it?</translation>
    </message>
    <message>
        <source>배치를 저장하지 못했습니다: %1</source>
        <translation>Could not save the layout: %1</translation>
    </message>
    <message>
        <source>글꼴에 없는 한자 %1자: %2</source>
        <translation>%1 Hanja not in the font: %2</translation>
    </message>
    <message>
        <source>인쇄할 수 없는 글자 %1자: %2</source>
        <translation>%1 characters cannot be printed: %2</translation>
    </message>
    <message>
        <source>U+%1, %2행</source>
        <translation>U+%1, line %2</translation>
    </message>
    <message>
        <source>불러온 단어 목록이 없어 인쇄할 수 없습니다</source>
        <translation>No word list is loaded, so there is nothing to print</translation>
    </message>
    <message>
        <source>프린터 설정</source>
        <translation>Printer settings</translation>
    </message>
    <message>
        <source>용지</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>크기</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>방향</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>세로</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>가로</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>프린터 옵션</source>
        <translation>Printer options</translation>
    </message>
    <message>
        <source>프린터 기본값</source>
        <translation>Printer default</translation>
    </message>
    <message>
        <source>인쇄 서버에서 프린터 설정을 읽지 못했습니다</source>
        <translation>Could not read the printer's settings from the print server</translation>
    </message>
    <message>
        <source>양면 인쇄</source>
        <translation>Two-sided printing</translation>
    </message>
    <message>
        <source>단면</source>
        <translation>One-sided</translation>
    </message>
    <message>
        <source>양면 (긴 쪽으로 넘김)</source>
        <translation>Two-sided (flip on long edge)</translation>
    </message>
    <message>
        <source>양면 (짧은 쪽으로 넘김)</source>
        <translation>Two-sided (flip on short edge)</translation>
    </message>
    <message>
        <source>인쇄 품질</source>
        <translation>Print quality</translation>
    </message>
    <message>
        <source>초안</source>
        <translation>Draft</translation>
    </message>
    <message>
        <source>보통</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>고품질</source>
        <translation>High</translation>
    </message>
    <message>
        <source>색상</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>자동</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>흑백</source>
        <translation>Monochrome</translation>
    </message>
    <message>
        <source>컬러</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>흑백 (회색 없이)</source>
        <translation>Black and white (no grey)</translation>
    </message>
    <message>
        <source>용지 공급</source>
        <translation>Paper source</translation>
    </message>
    <message>
        <source>기본 용지함</source>
        <translation>Main tray</translation>
    </message>
    <message>
        <source>수동 공급</source>
        <translation>Manual feed</translation>
    </message>
    <message>
        <source>다목적 용지함</source>
        <translation>Multi-purpose tray</translation>
    </message>
    <message>
        <source>용지함 1</source>
        <translation>Tray 1</translation>
    </message>
    <message>
        <source>용지함 2</source>
        <translation>Tray 2</translation>
    </message>
    <message>
        <source>용지함 3</source>
        <translation>Tray 3</translation>
    </message>
    <message>
        <source>용지 종류</source>
        <translation>Paper type</translation>
    </message>
    <message>
        <source>일반 용지</source>
        <translation>Plain paper</translation>
    </message>
    <message>
        <source>사진 용지</source>
        <translation>Photo paper</translation>
    </message>
    <message>
        <source>OHP 필름</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>봉투</source>
        <translation>Envelope</translation>
    </message>
    <message>
        <source>라벨</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>두꺼운 용지</source>
        <translation>Card stock</translation>
    </message>
    <message>
        <source>출력 용지함</source>
        <translation>Output tray</translation>
    </message>
    <message>
        <source>인쇄면 아래로</source>
        <translation>Face down</translation>
    </message>
    <message>
        <source>인쇄면 위로</source>
        <translation>Face up</translation>
    </message>
    <message>
        <source>인쇄 서버가 응답하지 않습니다</source>
        <translation>The print server does not answer</translation>
    </message>
    <message>
        <source>%1장(%2쪽)</source>
        <translation>%1 sheet(s) (%2 pages)</translation>
    </message>
    <message>
        <source>%1쪽</source>
        <translation>%1 page(s)</translation>
    </message>
    <message>
        <source>%1을 인쇄할까요?</source>
        <translation>Print %1?</translation>
    </message>
    <message>
        <source>%1을 %2(으)로 보냈습니다</source>
        <translation>Sent %1 to %2</translation>
    </message>
    <message>
        <source>%1(으)로 보내지 못했습니다</source>
        <translation>Could not send to %1</translation>
    </message>
    <message>
        <source>인쇄할 쪽이 없어 보내지 않았습니다</source>
        <translation>Nothing sent: no pages to print</translation>
    </message>
    <message>
        <source>인쇄를 취소했습니다</source>
        <translation>Printing cancelled</translation>
    </message>
    <message>
        <source>인쇄 중… %1/%2 쪽</source>
        <translation>Printing… page %1 of %2</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>앞면을 모두 인쇄했습니다. 종이를 넣은 뒤 확인을 누르면 뒷면을 인쇄합니다.</source>
        <translation>All fronts are printed. Put the paper back, then press OK to print the backs.</translation>
    </message>
    <message>
        <source>앞면이 인쇄된 종이 묶음을 나온 그대로 긴 쪽 가장자리로 뒤집어 다시 넣으세요.</source>
        <translation>Take the printed stack as it came out, turn it over its long edge and put it back in the tray.</translation>
    </message>
    <message>
        <source>앞면이 인쇄된 종이 묶음을 나온 그대로 짧은 쪽 가장자리로 뒤집어 다시 넣으세요.</source>
        <translation>Take the printed stack as it came out, turn it over its short edge and put it back in the tray.</translation>
    </message>
    <message>
        <source>어느 면에 인쇄되는지는 프린터마다 달라 알 수 없으니, 보정 용지로 먼저 확인하세요.</source>
        <translation>Which side a tray prints on differs from printer to printer and cannot be known here: check it first with the calibration sheet.</translation>
    </message>
    <message>
        <source>%1을 %2에 저장했습니다</source>
        <translation>Saved %1 to %2</translation>
    </message>
    <message>
        <source>%1에 저장하지 못했습니다</source>
        <translation>Could not save to %1</translation>
    </message>
    <message>
        <source>메모리가 부족하여 파일을 읽지 못했습니다</source>
        <translation>Not enough memory to read the file</translation>
    </message>
    <message>
        <source>메모리가 부족하여 인쇄를 끝내지 못했습니다</source>
        <translation>Not enough memory to finish printing</translation>
    </message>
    <message>
        <source>파일 열기 실패</source>
        <translation>Could not open the file</translation>
    </message>
    <message>
        <source>데이타 읽기 실패(1)</source>
        <translation>Could not read the data (1)</translation>
    </message>
    <message>
        <source>데이타 읽기 실패(2)</source>
        <translation>Could not read the data (2)</translation>
    </message>
    <message>
        <source>파일이 비어 있습니다. 첫 줄에 [data], 그 아래에 “天 하늘 천”처럼 적어 주세요.</source>
        <translation>The file is empty. Write [data] on its first line, and below it a Hanja, a space and its reading a line.</translation>
    </message>
    <message>
        <source>텍스트 파일이 아닙니다. UTF-8 텍스트로 저장해 주세요.</source>
        <translation>The file is not text. Save it as UTF-8 text.</translation>
    </message>
    <message>
        <source>[data] 줄이 없습니다. 단어들 위에 [data] 한 줄을 넣어 주세요.</source>
        <translation>There is no [data] line. Put a line [data] above the words.</translation>
    </message>
    <message>
        <source>[data] 아래에 단어가 없습니다. “天 하늘 천”처럼 한 줄에 한 자씩 적어 주세요.</source>
        <translation>There are no words below [data]. Write a Hanja, a space and its reading a line.</translation>
    </message>
    <message>
        <source>읽기가 있는 줄이 없습니다. 한자 뒤에 한 칸 띄우고 “天 하늘 천”처럼 읽기를 적어 주세요.</source>
        <translation>No line has a reading. Write it after the Hanja and a space.</translation>
    </message>
    <message>
        <source>인쇄할 페이지를 준비하지 못했습니다</source>
        <translation>Could not prepare a page to print</translation>
    </message>
    <message>
        <source>프린터가 멈춰 있어 인쇄를 기다리고 있습니다</source>
        <translation>The printer is paused; the job is waiting</translation>
    </message>
    <message>
        <source>새김틀</source>
        <translation>Saegimteul</translation>
    </message>
</context>
</TS>
