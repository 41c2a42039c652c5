#pragma once

// The two faces the pages are drawn in, by the names the program has always used for them.
inline constexpr char16_t kHangulFace[] = u"맑은 고딕"; // readings and the header
inline constexpr char16_t kHanjaFace[] = u"궁서";       // Hanja when no face is chosen

// Makes "맑은 고딕" and "궁서" draw in the Korean faces installed here (NanumGothic, Noto Sans
// CJK KR or UnDotum; UnGungseo, NanumMyeongjo or UnBatang), first found first. Call once at
// start, before any font is matched.
void RegisterFontSubstitutions();
