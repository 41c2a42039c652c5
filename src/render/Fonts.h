#pragma once

#include <cstdint>

class QFont;
class QString;

// Makes kHangulFace and kHanjaFace draw in the Korean faces installed here (NanumGothic, Noto Sans
// CJK KR or UnDotum; UnGungseo, NanumMyeongjo or UnBatang), first found first. Call once at start,
// before any font is matched.
void RegisterFontSubstitutions();

// The font a page draws `face` in at `emHeight` pixels (at least 1): normal weight, upright,
// glyphs on whole pixels, grey antialiasing.
QFont PageFont(const QString& face, int32_t emHeight);
