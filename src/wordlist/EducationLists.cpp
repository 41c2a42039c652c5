// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/EducationLists.h"

#include "wordlist/ListMaker.h"
#include "wordlist/ReadingRule.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <tuple>

namespace saegimteul {

namespace {

constexpr char kTitle[] = "교육용 기초한자";

// What the comment lines of every list say after its first line: what a line holds, in what
// order, and where it comes from.
constexpr char kAbout[] =
    "; 한 줄에 카드 한 장, 한자 한 글자 뒤에 뜻과 음. 음의 가나다순, 같은 음은 획수순.\n"
    "; 한자는 유니코드 Unihan 데이터베이스의 kKoreanEducationHanja(2007년), 음은 그 kHangul,\n"
    "; 뜻은 libhangul의 hanja.txt에서 왔습니다 (Unicode 라이선스, BSD 라이선스).\n"
    "; One card a line, a Hanja character followed by its meaning and sound, in the order of\n"
    "; the sounds, then of the stroke counts. The characters are the kKoreanEducationHanja\n"
    "; (2007) of the Unicode Han database (Unihan), the sounds its kHangul, the meanings from\n"
    "; libhangul's hanja.txt (Unicode licence; BSD licence).\n";

// Pads to at least four digits, so that file names sorted as text follow the numbers up to 9999; a
// larger number keeps all its digits.
std::string Numbered(size_t number)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04zu", number);
    return digits;
}

// `firstLine` must hold no line feed, as only its start gets the "; " that makes it a comment.
std::string ListFile(std::string_view firstLine, const std::vector<char32_t>& hanja,
                     const CUnihanTable& unihan, const CHanjaReadings& readings)
{
    return "; " + std::string(firstLine) + '\n' + kAbout +
           MakeWordList(hanja, unihan, readings).bytes;
}

} // namespace

// Sorts the characters once and cuts every list from that one order, so the parts joined together
// hold the same Hanja in the same sequence as the whole list.
std::vector<BundledList> MakeEducationLists(const CUnihanTable& unihan,
                                            const CHanjaReadings& readings, size_t partSize)
{
    std::vector<char32_t> hanja = unihan.EducationHanja();
    // A Hanja without a sound sorts before all others, and one without an entry counts as 0
    // strokes. The tuple holds a view, so the sound's text must outlive the vector it came in.
    const auto key = [&](char32_t c) {
        const std::vector<std::string_view> sounds = ReadingSounds(c, unihan, readings);
        const UnihanEntry* entry = unihan.Find(c);
        // UTF-8 keeps the order of code points, and so Hangul's 가나다.
        return std::make_tuple(sounds.empty() ? std::string_view() : sounds.front(),
                               entry ? entry->strokes : 0, c);
    };
    // The code point, last in the key, settles ties between different characters, so the order is
    // fixed although std::sort is not stable.
    std::sort(hanja.begin(), hanja.end(),
              [&](char32_t left, char32_t right) { return key(left) < key(right); });

    const std::string count = std::to_string(hanja.size());
    std::vector<BundledList> lists;
    lists.push_back({std::string(kTitle) + ' ' + count + ".txt",
                     ListFile(std::string(kTitle) + ' ' + count + "자", hanja, unihan, readings)});
    // A `partSize` of 0 gives the whole list alone; without that test `first` would never advance.
    // For 250 Hanja in parts of 100 the ranges are 0001-0100, 0101-0200 and 0201-0250.
    for (size_t first = 0; partSize > 0 && first < hanja.size(); first += partSize) {
        const size_t end = std::min(first + partSize, hanja.size());
        // `first` counts from 0 and `end` is exclusive, so only `first` needs 1 added to number
        // the Hanja from 1.
        const std::string range = Numbered(first + 1) + '-' + Numbered(end);
        const std::vector<char32_t> part(hanja.begin() + ptrdiff_t(first),
                                         hanja.begin() + ptrdiff_t(end));
        lists.push_back({std::string(kTitle) + ' ' + range + ".txt",
                         ListFile(std::string(kTitle) + ' ' + count + "자 중 " + range, part,
                                  unihan, readings)});
    }
    return lists;
}

} // namespace saegimteul
