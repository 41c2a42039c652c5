// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/ReadingRule.h"

#include "toolkit/Trim.h"
#include "wordlist/ListMaker.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace saegimteul {

namespace {

constexpr bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether `meaning` ("성 금": a gloss, then the sound) says no more than that the character is
// a surname.
bool IsSurnameOnly(std::string_view meaning)
{
    const size_t space = meaning.rfind(' ');
    const std::string_view gloss =
        space == meaning.npos ? std::string_view() : TrimIf(meaning.substr(0, space), IsAsciiSpace);
    return gloss == "성" || gloss == "성씨" || gloss == "사람의 성";
}

// Whether `meaning` only sends the reader to another character ("撃과 同字", "牀의 俗字").
bool IsCrossReference(std::string_view meaning)
{
    return !HanjaOfText(meaning).empty();
}

// The meaning the first of `lines` under `sound` gives; empty when none does.
std::string_view MeaningUnder(const std::vector<HanjaLine>& lines, std::string_view sound)
{
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const HanjaLine& l) { return l.sound == sound; });
    if (line == lines.end())
        return {};
    std::string_view first;
    for (std::string_view rest = line->meanings; !rest.empty();) {
        const size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view meaning = TrimIf(rest.substr(0, comma), IsAsciiSpace);
        rest.remove_prefix(std::min(comma + 1, rest.size()));
        if (meaning.empty())
            continue;
        if (!IsSurnameOnly(meaning) && !IsCrossReference(meaning))
            return meaning;
        if (first.empty())
            first = meaning;
    }
    return first;
}

} // namespace

std::vector<std::string_view> ReadingSounds(char32_t hanja, const CUnihanTable& unihan,
                                            const CHanjaReadings& readings)
{
    const std::vector<HanjaLine>& lines = readings.LinesOf(hanja);
    std::vector<std::string_view> sounds;
    if (const UnihanEntry* entry = unihan.Find(hanja)) {
        const std::vector<HangulSound> all = HangulSounds(entry->hangul);
        for (const HangulSound& sound : all) {
            if (sound.education)
                sounds.push_back(sound.sound);
        }
        if (sounds.empty()) {
            for (const HangulSound& sound : all)
                sounds.push_back(sound.sound);
        }
    }
    if (sounds.empty() && !lines.empty())
        sounds.push_back(lines.front().sound);
    return sounds;
}

std::string HanjaReading(char32_t hanja, const CUnihanTable& unihan, const CHanjaReadings& readings)
{
    const std::vector<HanjaLine>& lines = readings.LinesOf(hanja);
    std::vector<std::string> parts;
    for (const std::string_view sound : ReadingSounds(hanja, unihan, readings)) {
        std::string part(MeaningUnder(lines, sound));
        // "강할" is read as "강할 강".
        if (part.empty())
            part = sound;
        else if (!sound.empty() && part != sound && !part.ends_with(" " + std::string(sound)))
            part += " " + std::string(sound);
        if (!part.empty() && std::find(parts.begin(), parts.end(), part) == parts.end())
            parts.push_back(part);
    }
    std::string reading;
    for (const std::string& part : parts) {
        if (!reading.empty())
            reading += ", ";
        reading += part;
    }
    return reading;
}

} // namespace saegimteul
