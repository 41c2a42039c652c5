// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wordlist/HanjaReadings.h"
#include "wordlist/UnihanTable.h"

#include <cstddef>
#include <string>
#include <vector>

namespace saegimteul {

// How many Hanja each part of the whole list holds.
inline constexpr size_t kEducationPartSize = 100;

// A word list the program ships: its file name and its bytes, both UTF-8.
struct BundledList
{
    std::string name;
    std::string bytes;
};

// The lists of the basic Hanja for education (kKoreanEducationHanja) with their HanjaReading,
// as teachers use them: in the order of their first sound (가나다), then of their stroke count,
// then of their code point. First the whole list, "교육용 기초한자 N.txt" for N Hanja, then its
// parts of `partSize` in the same order, "교육용 기초한자 0001-0100.txt" and so on, each opening
// with comment lines that name the sources.
std::vector<BundledList> MakeEducationLists(const CUnihanTable& unihan,
                                            const CHanjaReadings& readings,
                                            size_t partSize = kEducationPartSize);

} // namespace saegimteul
