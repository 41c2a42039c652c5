// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

class QFont;

namespace saegimteul {

struct PageStyle;

// Makes kHangulFace and kHanjaFace draw in the Korean faces installed here: a sans face (Noto Sans
// CJK KR, then NanumGothic or UnDotum) and a brush or serif face (UnGungseo, then Noto Serif CJK
// KR, NanumMyeongjo or UnBatang), first found first. Call once at start, before any font is
// matched.
void RegisterFontSubstitutions();

// Whether a face is a sans face or a brush or serif one: a character a face lacks is drawn from a
// face of the same kind.
enum class FaceKind
{
    Sans,
    Serif,
};

// The kind of `face`: the two program faces by their names, any other by the words of its name
// (Myeongjo, Batang, Serif, Gothic, Sans …) and else by the classification the font file gives
// itself (its PANOSE numbers); sans when nothing tells.
FaceKind KindOfFace(const QString& face);

// Whether a family of that name is installed (a program face counts only as such a family).
bool IsInstalled(const QString& family);

// Whether `face` is kHangulFace or kHanjaFace, the names the program's own faces go by.
bool IsProgramFace(const QString& face);

// The family a page draws in instead of `face` when no family of that name is installed; none
// when one is, and for a program face when one of the Korean faces of its kind stands in for it.
// Needs the application's font database (a QGuiApplication).
std::optional<QString> FaceInstead(const QString& face);

// The face the Hanja are drawn in: the style's, or kHanjaFace when it names none.
QString HanjaFace(const PageStyle& style);

// The font a page draws `face` in at `emHeight` pixels (at least 1): normal weight, upright,
// glyphs on whole pixels, grey antialiasing. A character the face lacks comes from the nearest
// installed Korean face of its kind, and only then from whatever Qt finds.
QFont PageFont(const QString& face, int32_t emHeight);

} // namespace saegimteul
