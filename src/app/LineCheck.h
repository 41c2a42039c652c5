// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/GlyphCheck.h"
#include "wordlist/NumberedLines.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace saegimteul {

// Tells what on a line of a word list will not print as written: "LINE<TAB>kind<TAB>text" for
// a line that begins with "[" but has no "]" (header: a broken section header, most likely; the
// text is the trimmed line), for an entry that makes no card (single), and for each character of
// a card that no installed face draws (noglyph) or that another face draws in place of its own
// (fallback): the Hanja against the Hanja face, the reading against kHangulFace. The header
// comes first, then the Hanja, then the reading's characters in order, each character once a
// line.
class CLineCheck
{
public:
    explicit CLineCheck(const QString& hanjaFace);

    // Appends the problems of `line` to `out`.
    void Check(const NumberedLine& line, QByteArray& out);

private:
    CGlyphCheck m_hanja;
    CGlyphCheck m_hangul;
    std::vector<char32_t> m_told; // the characters of the line told of so far
};

} // namespace saegimteul
