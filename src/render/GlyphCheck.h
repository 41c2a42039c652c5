// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace saegimteul {

class CWordList;
struct PageStyle;

// Who draws a character on the page in a face.
enum class GlyphSource
{
    Face,     // the face itself
    Fallback, // another installed face in its place
    Missing,  // no installed face: the page shows the missing-glyph box
};

// Tells for the characters of one face, as the page fonts draw it (PageFont), who draws them.
// Remembers each answer, so that asking again is cheap.
class CGlyphCheck
{
public:
    explicit CGlyphCheck(const QString& face);

    GlyphSource SourceOf(char32_t c);

private:
    QFont m_font;
    QRawFont m_face; // the installed face the font stands for, first found first
    bool m_faceInstalled;
    std::unordered_map<char32_t, GlyphSource> m_known;
};

// What the cards of a list ask of the installed faces: the Hanja that the style's Hanja face
// lacks and another face draws in its place, and the characters, Hanja and readings alike, that
// no installed face draws, with the line of that first card in the file (as NumberLines counts
// them), where the user can mend it. Each character once, in the order of the first card (in the
// file's order) that holds it.
struct GlyphReport
{
    std::vector<char32_t> fallbackHanja;
    std::vector<char32_t> missing;
    std::vector<uint32_t> missingLines; // of each character of `missing`

    bool operator==(const GlyphReport&) const = default;
};

GlyphReport CheckGlyphs(const CWordList& list, const PageStyle& style);

} // namespace saegimteul
