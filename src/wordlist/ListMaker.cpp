#include "ListMaker.h"

#include "CodePoints.h"
#include "Utf8.h"

namespace {

// The text is decoded in pieces of this many bytes, so that a long one takes no UTF-16 copy of
// its size.
constexpr size_t kPieceBytes = 64 * 1024;

} // namespace

std::vector<char32_t> HanjaOfText(std::string_view utf8)
{
    std::vector<char32_t> hanja;
    std::vector<bool> seen(kLastHanja + 1);
    std::u16string units(kPieceBytes, u'\0');
    while (!utf8.empty()) {
        // Leaves the end of a sequence cut by the piece for the next one.
        const bool more = utf8.size() > kPieceBytes;
        const DecodedPiece decoded =
            DecodeUtf8Lenient(utf8.substr(0, kPieceBytes), units.data(), more);
        ForEachCodePoint({units.data(), decoded.units}, [&](char32_t c) {
            if (IsHanja(c) && !seen[c]) {
                seen[c] = true;
                hanja.push_back(c);
            }
        });
        utf8.remove_prefix(decoded.consumed + (decoded.ended ? 1 : 0));
    }
    return hanja;
}

MadeList MakeWordList(const std::vector<char32_t>& hanja, const CHanjaReadings& readings)
{
    MadeList list;
    list.bytes = "[data]\n";
    for (const char32_t c : hanja) {
        const std::string_view reading = readings.ReadingOf(c);
        if (reading.empty()) {
            list.bytes += "; ";
            AppendUtf8(list.bytes, c);
            list.bytes += " (no reading)\n";
            ++list.withoutReading;
        } else {
            AppendUtf8(list.bytes, c);
            list.bytes += ' ';
            list.bytes += reading;
            list.bytes += '\n';
        }
    }
    return list;
}
