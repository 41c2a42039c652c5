// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the text a word list is made from, and, before a first F8 byte (never part of
// UTF-8), as the Hanja table that gives the readings; without one, libhangul's table gives them.
// The maker must find the Hanja a model of UTF-8 of its own finds, each once in order of first
// appearance, across its pieces too; without Unihan's sounds, the reading rule must give each
// Hanja the reading of its first line in the table; and the list made must load back through the
// word-list reader to a card for each Hanja with a reading that a line of the list can hold, in
// order, with that reading, and to nothing else, the other Hanja counted as without a reading.

#include "FuzzCheck.h"
#include "MemoryFile.h"
#include "toolkit/CodePoints.h"
#include "toolkit/Trim.h"
#include "toolkit/Utf8.h"
#include "wordlist/HanjaReadings.h"
#include "wordlist/IniFile.h"
#include "wordlist/ListMaker.h"
#include "wordlist/ReadingRule.h"
#include "wordlist/UnihanTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace saegimteul;

namespace {

// The maker decodes its text in pieces of this many bytes.
constexpr size_t kPieceBytes = 64 * 1024;

// No sounds of Unihan's: the readings are the Hanja table's alone.
const CUnihanTable kNoUnihan{};

// The code point of the one well-formed UTF-8 sequence at the start of `bytes`, with its length;
// none when the first byte begins none.
std::optional<std::pair<char32_t, size_t>> FirstCodePoint(std::string_view bytes)
{
    if (!bytes.empty() && uint8_t(bytes[0]) < 0x80)
        return std::pair{char32_t(uint8_t(bytes[0])), size_t(1)};
    for (size_t n = 2; n <= 4 && n <= bytes.size(); ++n) {
        const std::optional<std::u16string> text = DecodeUtf8Strict(bytes.substr(0, n));
        if (text && CodePointUnits(*text, 0) == text->size())
            return std::pair{CodePointAt(*text, 0), n};
    }
    return std::nullopt;
}

// The model: the Hanja among the well-formed sequences of the whole text, a byte that begins
// none passed over, each Hanja once.
std::vector<char32_t> ModelHanja(std::string_view text)
{
    std::vector<char32_t> hanja;
    std::unordered_set<char32_t> seen;
    while (!text.empty()) {
        const auto first = FirstCodePoint(text);
        if (first && IsHanja(first->first) && seen.insert(first->first).second)
            hanja.push_back(first->first);
        text.remove_prefix(first ? first->second : 1);
    }
    return hanja;
}

constexpr bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether a meaning trimmed of ASCII white space says only "surname" before its last space.
bool ModelSurnameOnly(std::string_view meaning)
{
    const size_t space = meaning.rfind(' ');
    if (space == meaning.npos)
        return false;
    const std::string_view gloss = TrimIf(meaning.substr(0, space), IsAsciiSpace);
    return gloss == "성" || gloss == "성씨" || gloss == "사람의 성";
}

// The model of the table without Unihan's sounds: of the lines "sound:hanja:meanings" not
// starting with "#" whose second field is one Hanja alone, the first for each Hanja gives its
// reading: the first of its meanings between commas, each without ASCII white space at its
// ends, that is not empty, not only a surname and holds no Hanja, else the first not empty,
// followed by the sound where it does not end in it; else its sound.
std::unordered_map<char32_t, std::string> ModelReadings(std::string_view table)
{
    std::unordered_map<char32_t, std::string> readings;
    while (!table.empty()) {
        const size_t end = std::min(table.find('\n'), table.size());
        const std::string_view line = table.substr(0, end);
        table.remove_prefix(std::min(end + 1, table.size()));
        const size_t first = line.find(':');
        const size_t second = first == line.npos ? line.npos : line.find(':', first + 1);
        if (line.starts_with('#') || second == line.npos)
            continue;
        const std::string_view field = line.substr(first + 1, second - first - 1);
        const auto hanja = FirstCodePoint(field);
        if (!hanja || hanja->second != field.size() || !IsHanja(hanja->first))
            continue;
        if (readings.contains(hanja->first))
            continue;
        std::string_view reading;
        std::string_view firstMeaning;
        for (std::string_view rest = line.substr(second + 1); !rest.empty() && reading.empty();) {
            const size_t comma = std::min(rest.find(','), rest.size());
            const std::string_view meaning = TrimIf(rest.substr(0, comma), IsAsciiSpace);
            rest.remove_prefix(std::min(comma + 1, rest.size()));
            if (!meaning.empty() && !ModelSurnameOnly(meaning) && ModelHanja(meaning).empty())
                reading = meaning;
            else if (firstMeaning.empty())
                firstMeaning = meaning;
        }
        if (reading.empty())
            reading = firstMeaning;
        const std::string sound(TrimIf(line.substr(0, first), IsAsciiSpace));
        std::string model(reading.empty() ? sound : reading);
        if (!reading.empty() && !sound.empty() && model != sound && !model.ends_with(' ' + sound))
            model += ' ' + sound;
        readings.emplace(hanja->first, model);
    }
    return readings;
}

std::u16string Utf16(char32_t c)
{
    std::string bytes;
    AppendUtf8(bytes, c);
    return DecodeUtf8Lenient(bytes);
}

// What a list of the one line "字 reading" reads back as the reading of a card of that Hanja, when
// it is the reading, trimmed as the reader trims, and valid UTF-8, so that a whole list of such
// lines is read as UTF-8; none otherwise.
std::optional<std::u16string> ReadBack(char32_t c, std::string_view reading)
{
    const std::optional<std::u16string> text = DecodeUtf8Strict(reading);
    if (!text)
        return std::nullopt;
    std::string line = "[data]\n";
    AppendUtf8(line, c);
    line += ' ';
    line += reading;
    CIniFile reader;
    FUZZ_CHECK(reader.LoadFromMemory(line));
    const IniSection* data = reader.FindSection(u"data");
    const std::u16string character = Utf16(c);
    const std::u16string_view trimmed = Trim(*text);
    if (trimmed.empty() || !data || data->entries().size() != 1 ||
        !data->entries()[0].key().starts_with(character) ||
        Trim(data->entries()[0].key().substr(character.size())) != trimmed)
        return std::nullopt;
    return std::u16string(trimmed);
}

// The list made of `text` with `readings` (and `model`, what the table must give): the Hanja of
// the text, and the cards and the comments of the list as its reader reads them. A Hanja is left
// as a comment only when its reading would not read back.
void CheckList(std::string_view text, const CHanjaReadings& readings,
               const std::unordered_map<char32_t, std::string>* model)
{
    const std::vector<char32_t> hanja = HanjaOfText(text);
    FUZZ_CHECK(hanja == ModelHanja(text));

    const MadeList made = MakeWordList(hanja, kNoUnihan, readings);
    FUZZ_CHECK(made.bytes.starts_with("[data]\n") && made.bytes.ends_with('\n'));
    FUZZ_CHECK(DecodeUtf8Strict(made.bytes).has_value());

    CIniFile reader;
    FUZZ_CHECK(reader.LoadFromMemory(made.bytes));
    FUZZ_CHECK(reader.Sections().size() == 1);
    const IniSection* data = reader.FindSection(u"data");
    FUZZ_CHECK(data != nullptr);
    size_t entry = 0;
    size_t withoutReading = 0;
    for (const char32_t c : hanja) {
        const std::string reading = HanjaReading(c, kNoUnihan, readings);
        if (model) {
            const auto it = model->find(c);
            FUZZ_CHECK(reading == (it == model->end() ? std::string() : it->second));
        }
        const std::optional<std::u16string> card = ReadBack(c, reading);
        if (!card) {
            ++withoutReading;
            continue;
        }
        FUZZ_CHECK(entry < data->entries().size());
        const std::u16string_view key = data->entries()[entry++].key();
        const std::u16string character = Utf16(c);
        FUZZ_CHECK(key.starts_with(character));
        FUZZ_CHECK(Trim(key.substr(character.size())) == *card);
    }
    FUZZ_CHECK(entry == data->entries().size());
    FUZZ_CHECK(made.withoutReading == withoutReading);
}

// The same text again behind ASCII that ends 1 to 4 bytes before the first piece does, so that
// its characters straddle the boundary between two pieces.
std::string AcrossPieceBoundary(std::string_view text)
{
    return std::string(kPieceBytes - 1 - text.size() % 4, 'a') + std::string(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CHanjaReadings libhangul;
    static const bool loaded = [] {
        std::error_code cause;
        return libhangul.Load(kHanjaTablePath, cause);
    }();
    FUZZ_CHECK(loaded);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\xF8');
    const std::string_view text = split == bytes.npos ? bytes : bytes.substr(split + 1);
    if (split == bytes.npos) {
        CheckList(text, libhangul, nullptr);
    } else {
        const std::string_view table = bytes.substr(0, split);
        static CMemoryFile file("hanja.txt");
        CHanjaReadings readings;
        std::error_code cause;
        FUZZ_CHECK(readings.Load(file.Write(table), cause));
        const std::unordered_map<char32_t, std::string> model = ModelReadings(table);
        CheckList(text, readings, &model);
    }
    // One input in eight again across a piece boundary, for the Hanja alone.
    if (size % 8 == 0) {
        const std::string across = AcrossPieceBoundary(text);
        FUZZ_CHECK(HanjaOfText(across) == ModelHanja(across));
    }
    return 0;
}
