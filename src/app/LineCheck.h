// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/GlyphCheck.h"
#include "wordlist/NumberedLines.h"
#include "wordlist/UnihanTable.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace saegimteul {

// Tells what on a line of a word list will not print as written: "LINE<TAB>kind<TAB>text" for
// a line that begins with "[" but has no "]" (header: a broken section header, most likely; the
// text is the trimmed line), for an entry that makes no card (single), and for each character of
// a card that no installed face draws (noglyph) or that another face draws in place of its own
// (fallback): the Hanja against the Hanja face, the reading against kHangulFace; and for each
// Hanja of a card that the Unihan table knows nothing of, no stroke count, radical or reading
// (nodata). The header comes first, then the Hanja's faces, then their data, then the reading's
// characters in order, each character once a line of each kind.
class CLineCheck
{
public:
    // `unihan` is kept by reference.
    CLineCheck(const QString& hanjaFace, const CUnihanTable& unihan);

    // Appends the problems of `line` to `out`.
    void Check(const NumberedLine& line, QByteArray& out);

private:
    CGlyphCheck m_hanja;
    CGlyphCheck m_hangul;
    const CUnihanTable& m_unihan;
    std::vector<char32_t> m_told;   // the characters of the line told of so far
    std::vector<char32_t> m_noData; // its Hanja told of as unknown to the table
};

} // namespace saegimteul
