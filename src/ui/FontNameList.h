// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace saegimteul {

// One font family as the font database reports it, under any of its foundries, reduced to what
// the list's filter reads.
struct FontFace
{
    std::u16string name; // the plain family name, without a foundry
    // True when some style of the family is an outline (scalable) font of a weight from Light to
    // Medium (300 to 500, "Book" among them); bitmap styles and other weights do not count.
    bool hasRegularScalableStyle = false;
    // True when the family covers a writing system for text and is not a symbol font.
    bool hasTextWritingSystem = false;
    // True when the family claims a writing system of Han characters and draws a sample Hanja
    // itself, not through a fallback.
    bool drawsHanja = false;
};

// The faces offered in the font combo box, built once per process from the installed fonts
// and kept until exit: first the faces that draw Hanja, then the rest, each group in ascending
// ordinal (UTF-16 code unit) order.
struct FontNameList
{
    std::vector<std::u16string> names;
    size_t hanjaFaces = 0; // how many of the names, from the first, draw Hanja
};

// The one list of the process, created empty on the first call.
FontNameList& GetFontNameList();

// Fills `list` from the installed font families, each once by its plain name whatever the
// foundries that make it, without Qt's own generic families ("Sans Serif", "Serif",
// "Monospace"), and with kHangulFace and kHanjaFace wherever a face that stands in for them is
// installed, those two among the faces that draw Hanja: every accepted face into its group, then
// the sort of each. Fonts installed or removed later are not seen.
void BuildFontNameList(FontNameList& list);

// Appends `face.name` to `list` when the face is offered: a regular scalable style, a text
// writing system, a name that does not begin with "@" (a vertical-writing variant) and that
// differs from the last name appended (from the empty string while the list is empty). Only
// the last name is compared, so a name repeated with others between is listed again.
void CollectFontFace(const FontFace& face, FontNameList& list);

// Sorts in place by exchange: for every position p and every later q, the names at p and q
// change places when the one at p compares greater, by UTF-16 code units (a prefix first).
void SortFontNames(std::vector<std::u16string>& names);

} // namespace saegimteul
