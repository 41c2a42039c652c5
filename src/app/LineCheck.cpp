// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LineCheck.h"

#include "app/Utf8Bytes.h"
#include "settings/Names.h"
#include "toolkit/CodePoints.h"

#include <algorithm>

namespace saegimteul {

// Appends one tab-separated line per problem to the caller's buffer, which is never emptied here.
// A line without a card stops after its header and single reports; a card goes on to glyph and
// table lookups. The two vectors are scratch that each card empties.
CLineCheck::CLineCheck(const QString& hanjaFace, const CUnihanTable& unihan)
    : m_hanja(hanjaFace), m_hangul(QString::fromUtf16(kHangulFace)), m_unihan(unihan)
{
}

void CLineCheck::Check(const NumberedLine& line, QByteArray& out)
{
    const QByteArray number = QByteArray::number(line.number);
    // A "[" without a "]" reads as an entry, though it was most likely meant as a header.
    if (line.text.starts_with(u'[') && line.text.find(u']') == std::u16string_view::npos)
        out += number + "\theader\t" + Utf8(line.text) + '\n';
    if (!line.card) {
        out += number + "\tsingle\t" + Utf8(line.single) + '\n';
        return;
    }
    // Emptied per card, not between the two face checks: a character told of in the Hanja is not
    // repeated for the reading, even if the other face would give another kind.
    m_told.clear();
    const auto check = [&](CGlyphCheck& face, std::u16string_view text) {
        ForEachCodePoint(text, [&](char32_t c) {
            const GlyphSource source = face.SourceOf(c);
            if (source == GlyphSource::Face ||
                std::find(m_told.begin(), m_told.end(), c) != m_told.end())
                return;
            m_told.push_back(c);
            out += number + (source == GlyphSource::Missing ? "\tnoglyph\t" : "\tfallback\t") +
                   Utf8(c) + '\n';
        });
    };
    check(m_hanja, line.card->hanja);
    // Separate from m_told, so one Hanja can get both a noglyph and a nodata line.
    m_noData.clear();
    ForEachCodePoint(line.card->hanja, [&](char32_t c) {
        if (!IsHanja(c) || m_unihan.Find(c) ||
            std::find(m_noData.begin(), m_noData.end(), c) != m_noData.end())
            return;
        m_noData.push_back(c);
        out += number + "\tnodata\t" + Utf8(c) + '\n';
    });
    check(m_hangul, line.card->hangul);
}

} // namespace saegimteul
