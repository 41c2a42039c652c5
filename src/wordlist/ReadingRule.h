// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wordlist/HanjaReadings.h"
#include "wordlist/UnihanTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace saegimteul {

// The reading (훈음) a card of `hanja` is given, in UTF-8, as Korean textbooks teach it: its
// sounds that Unihan's kHangul marks as taught (E), else all of its sounds there in their order,
// else the sound of its first line in libhangul's table. Each sound reads as the first meaning of
// the table's first line under it, up to its first comma, passing over one that only says the
// character is a surname ("성 금", "사람의 성 김") or sends to another character ("撃과 同字")
// when the line has another, and followed by the sound when it does not end in it ("강할" reads
// "강할 강"); a sound without a meaning reads as itself ("측"). Several are joined with ", ",
// each once. Empty when neither table gives a sound.
std::string HanjaReading(char32_t hanja, const CUnihanTable& unihan,
                         const CHanjaReadings& readings);

// Every reading the tables give `hanja`, each once, for a user to choose from: its HanjaReading
// first, then each meaning of each of its lines in libhangul's table, in their order and followed
// by the line's sound as HanjaReading does, then the sounds of Unihan that no line is under.
std::vector<std::string> ReadingChoices(char32_t hanja, const CUnihanTable& unihan,
                                        const CHanjaReadings& readings);

// The sounds HanjaReading reads `hanja` in, in their order (views into the tables).
std::vector<std::string_view> ReadingSounds(char32_t hanja, const CUnihanTable& unihan,
                                            const CHanjaReadings& readings);

} // namespace saegimteul
