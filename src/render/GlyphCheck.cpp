// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/GlyphCheck.h"

#include "render/Fonts.h"
#include "render/PageStyle.h"
#include "settings/Names.h"
#include "toolkit/CodePoints.h"
#include "wordlist/NumberedLines.h"
#include "wordlist/WordList.h"

#include <QFontMetrics>
#include <unordered_map>
#include <vector>

namespace saegimteul {

namespace {

// The em height the faces are asked at; which glyphs a face has does not depend on it.
constexpr int kProbeEm = 32;

// Marks the code points seen so far, one bit each.
class CSeen
{
public:
    CSeen() : m_bits(0x110000) {}
    // True the first time `c` is seen.
    bool First(char32_t c)
    {
        if (c >= m_bits.size() || m_bits[c])
            return false;
        m_bits[c] = true;
        return true;
    }

private:
    std::vector<bool> m_bits;
};

// The line of the first card holding each of `characters`. The lines are numbered only for a
// list with characters to find, which few lists have.
std::vector<uint32_t> FirstLines(const CWordList& list, const std::vector<char32_t>& characters)
{
    std::vector<uint32_t> lines(characters.size(), 0);
    std::unordered_map<char32_t, size_t> unfound;
    for (size_t i = 0; i < characters.size(); ++i)
        unfound.emplace(characters[i], i);
    for (const NumberedLine& line : NumberLines(list)) {
        if (unfound.empty())
            break;
        if (!line.card)
            continue;
        const auto find = [&](char32_t c) {
            if (const auto it = unfound.find(c); it != unfound.end()) {
                lines[it->second] = line.number;
                unfound.erase(it);
            }
        };
        ForEachCodePoint(line.card->hanja, find);
        ForEachCodePoint(line.card->hangul, find);
    }
    return lines;
}

} // namespace

CGlyphCheck::CGlyphCheck(const QString& face)
    : m_font(PageFont(face, kProbeEm)), m_face(QRawFont::fromFont(m_font)),
      // A face that is not installed draws nothing itself: what Qt takes in its place does.
      m_faceInstalled(IsInstalled(face) || IsProgramFace(face))
{
}

GlyphSource CGlyphCheck::SourceOf(char32_t c)
{
    const auto [it, added] = m_known.try_emplace(c, GlyphSource::Face);
    if (added && !(m_faceInstalled && m_face.supportsCharacter(uint(c)))) {
        // The metrics look through the font's fallbacks too, as drawing does.
        it->second =
            QFontMetrics(m_font).inFontUcs4(uint(c)) ? GlyphSource::Fallback : GlyphSource::Missing;
    }
    return it->second;
}

GlyphReport CheckGlyphs(const CWordList& list, const PageStyle& style)
{
    GlyphReport report;
    CGlyphCheck hanja(HanjaFace(style));
    CGlyphCheck hangul(QString::fromUtf16(kHangulFace));
    CSeen seenHanja, seenHangul, seenMissing;
    const auto check = [&](CGlyphCheck& face, CSeen& seen, std::u16string_view text, bool isHanja) {
        ForEachCodePoint(text, [&](char32_t c) {
            if (!seen.First(c))
                return;
            const GlyphSource source = face.SourceOf(c);
            if (source == GlyphSource::Missing && seenMissing.First(c))
                report.missing.push_back(c);
            else if (source == GlyphSource::Fallback && isHanja)
                report.fallbackHanja.push_back(c);
        });
    };
    for (const WordEntry& card : list.Words()) {
        check(hanja, seenHanja, card.hanja, true);
        check(hangul, seenHangul, card.hangul, false);
    }
    if (!report.missing.empty())
        report.missingLines = FirstLines(list, report.missing);
    return report;
}

} // namespace saegimteul
