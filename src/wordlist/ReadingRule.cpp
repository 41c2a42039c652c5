// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/ReadingRule.h"

#include "toolkit/Trim.h"
#include "wordlist/ListMaker.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace saegimteul {

namespace {

// Whether `meaning` ("성 금": a gloss, then the sound) says no more than that the character is
// a surname.
bool IsSurnameOnly(std::string_view meaning)
{
    // Only the last space splits off the sound, so a gloss may itself hold spaces. A meaning
    // without a space has an empty gloss here and does not count as a surname.
    const size_t space = meaning.rfind(' ');
    const std::string_view gloss =
        space == meaning.npos ? std::string_view() : TrimIf(meaning.substr(0, space), IsAsciiSpace);
    return gloss == "성" || gloss == "성씨" || gloss == "사람의 성";
}

// Whether `meaning` only sends the reader to another character ("撃과 同字", "牀의 俗字").
bool IsCrossReference(std::string_view meaning)
{
    // One Hanja anywhere in the meaning is enough, whatever the words around it say.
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
        // The min turns npos into the length of the rest, so the last meaning needs no comma after
        // it; the second min keeps remove_prefix within the text, and the emptied rest ends the
        // loop.
        const size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view meaning = TrimIf(rest.substr(0, comma), IsAsciiSpace);
        rest.remove_prefix(std::min(comma + 1, rest.size()));
        if (meaning.empty())
            continue;
        if (!IsSurnameOnly(meaning) && !IsCrossReference(meaning))
            return meaning;
        // The first surname or cross-reference is kept as a fallback, returned only when nothing
        // better follows: "성 금, 쇠 금" gives "쇠 금", while "성 금" alone gives itself.
        if (first.empty())
            first = meaning;
    }
    return first;
}

// `meaning` as a card reads it: followed by `sound` when it does not end in it ("강할" reads
// "강할 강"); the sound alone for no meaning.
std::string WithSound(std::string_view meaning, std::string_view sound)
{
    std::string part(meaning);
    if (part.empty())
        part = sound;
    else if (!sound.empty() && part != sound && !part.ends_with(" " + std::string(sound)))
        part += " " + std::string(sound);
    return part;
}

void AddOnce(std::vector<std::string>& parts, std::string part)
{
    if (!part.empty() && std::find(parts.begin(), parts.end(), part) == parts.end())
        parts.push_back(std::move(part));
}

} // namespace

// Sounds marked for education win; without any, all sounds of the entry are used, in the entry's
// order.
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
    // Reached when there is no entry or it yields no sound. Only the first line's sound is taken,
    // even if further lines have others.
    if (sounds.empty() && !lines.empty())
        sounds.push_back(lines.front().sound);
    return sounds;
}

// Makes one part for each sound from ReadingSounds, in that order, and joins them with commas. A
// sound without a usable meaning stands as its own part, and the result is empty when there are no
// sounds.
std::string HanjaReading(char32_t hanja, const CUnihanTable& unihan, const CHanjaReadings& readings)
{
    const std::vector<HanjaLine>& lines = readings.LinesOf(hanja);
    std::vector<std::string> parts;
    for (const std::string_view sound : ReadingSounds(hanja, unihan, readings))
        AddOnce(parts, WithSound(MeaningUnder(lines, sound), sound));
    std::string reading;
    for (const std::string& part : parts) {
        if (!reading.empty())
            reading += ", ";
        reading += part;
    }
    return reading;
}

std::vector<std::string> ReadingChoices(char32_t hanja, const CUnihanTable& unihan,
                                        const CHanjaReadings& readings)
{
    std::vector<std::string> choices;
    // Goes in first so that the default reading leads the choices; AddOnce then drops a later
    // meaning equal to it, and adds nothing if the default is empty.
    AddOnce(choices, HanjaReading(hanja, unihan, readings));
    const std::vector<HanjaLine>& lines = readings.LinesOf(hanja);
    for (const HanjaLine& line : lines) {
        // Unlike MeaningUnder, this keeps surnames and cross-references and goes through every
        // line, so meanings passed over for the default can still be chosen.
        for (std::string_view rest = line.meanings; !rest.empty();) {
            const size_t comma = std::min(rest.find(','), rest.size());
            const std::string_view meaning = TrimIf(rest.substr(0, comma), IsAsciiSpace);
            rest.remove_prefix(std::min(comma + 1, rest.size()));
            if (!meaning.empty())
                AddOnce(choices, WithSound(meaning, line.sound));
        }
    }
    if (const UnihanEntry* entry = unihan.Find(hanja)) {
        for (const HangulSound& sound : HangulSounds(entry->hangul)) {
            // Only a sound that no line carries is added bare, whether or not it is marked for
            // education.
            if (std::none_of(lines.begin(), lines.end(),
                             [&](const HanjaLine& l) { return l.sound == sound.sound; }))
                AddOnce(choices, std::string(sound.sound));
        }
    }
    return choices;
}

} // namespace saegimteul
