// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/EducationLists.h"

#include "support/IniFiles.h"
#include "support/WordListOutput.h"
#include "wordlist/DataFolder.h"
#include "wordlist/WordList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <system_error>
#include <vector>

using namespace saegimteul;

namespace {

// Tests the taught-Hanja lists from two sides. The fixture test makes the lists in memory from
// small tables and compares them byte for byte with stored files. The other test reads the list
// files of the real build back through CWordList and uses the built Unihan table as the measure of
// which Hanja are taught and how they sound. The data paths are macros set by the build, so its
// tables and lists must exist before the tests run.
const std::filesystem::path kFixture = SAEGIMTEUL_WORDLIST_DATA "/education";

// The fixture's ten taught Hanja in parts of four: in the order of their first sound, then of
// their strokes (可 5, 伽 8, 佳 8, 家 10), then of their code point (伽 before 佳).
TEST(EducationLists, FixtureGivesItsExpectedLists)
{
    CUnihanTable unihan;
    unihan.LoadFromText(
        CompactUnihan(ReadFile(kFixture / "Unihan.txt"), ReadFile(kFixture / "CJKRadicals.txt")));
    CHanjaReadings readings;
    std::error_code cause;
    ASSERT_TRUE(readings.Load(kFixture / "hanja.txt", cause));
    // Ten Hanja in parts of four give 1-4, 5-8 and a short 9-10; with the whole list in front that
    // makes four files.
    const std::vector<BundledList> lists = MakeEducationLists(unihan, readings, 4);
    const std::vector<std::string> names = {
        "교육용 기초한자 10.txt", "교육용 기초한자 0001-0004.txt", "교육용 기초한자 0005-0008.txt",
        "교육용 기초한자 0009-0010.txt"};
    // Must stop the test on a mismatch, because the loop indexes names by the position in lists.
    ASSERT_EQ(lists.size(), names.size());
    for (size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(lists[i].name, names[i]);
        EXPECT_EQ(lists[i].bytes, ReadFile(kFixture / "expected" / lists[i].name)) << names[i];
    }
}

// The cards of a list file, "字 reading" each.
std::vector<std::string> Cards(const std::filesystem::path& path)
{
    CWordList list;
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // vector cannot do.
    EXPECT_EQ(list.LoadWordList(path, 0), LoadResult::Ok) << path;
    std::vector<std::string> cards;
    for (const WordEntry& card : list.Words())
        cards.push_back(Utf8(card.hanja) + ' ' + Utf8(card.hangul));
    return cards;
}

// The lists the build made from Debian's tables.
TEST(EducationLists, BundledListsHoldThe1800TaughtHanja)
{
    CUnihanTable unihan;
    std::error_code cause;
    ASSERT_TRUE(unihan.Load(SAEGIMTEUL_BUILT_TABLE, cause)) << cause.message();
    const std::filesystem::path data = SAEGIMTEUL_BUILT_DATA;
    const std::vector<std::string> whole = Cards(data / "교육용 기초한자 1800.txt");
    ASSERT_EQ(whole.size(), 1800u);

    std::set<char32_t> distinct;
    for (const std::string& card : whole) {
        const std::u16string text = DecodeUtf8Lenient(card);
        const char32_t hanja = CodePointAt(text, 0);
        distinct.insert(hanja);
        const UnihanEntry* entry = unihan.Find(hanja);
        ASSERT_NE(entry, nullptr) << card;
        EXPECT_TRUE(entry->educationHanja) << card;
        const std::vector<HangulSound> sounds = HangulSounds(entry->hangul);
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [&](const HangulSound& sound) {
            // The space before the sound makes it match the whole last word: "加 더할 가" ends with "
            // 가". One matching sound is enough, as a Hanja may have several.
            return card.ends_with(' ' + std::string(sound.sound));
        })) << card;
    }
    // 1800 cards with 1800 distinct Hanja leave no room for a repeat. As each is marked as taught
    // and the table counts 1800 too, none is missing.
    EXPECT_EQ(distinct.size(), 1800u);
    EXPECT_EQ(unihan.EducationHanja().size(), 1800u);

    std::vector<std::string> parts;
    // Runs over 1, 101, ... 1701, so 18 parts, the last named 1701-1800.
    for (int first = 1; first <= 1701; first += 100) {
        char name[64];
        std::snprintf(name, sizeof name, "교육용 기초한자 %04d-%04d.txt", first, first + 99);
        const std::vector<std::string> part = Cards(data / name);
        EXPECT_EQ(part.size(), 100u) << name;
        parts.insert(parts.end(), part.begin(), part.end());
    }
    EXPECT_EQ(parts, whole);
    EXPECT_EQ(whole.front(), "加 더할 가");
    EXPECT_NE(std::find(whole.begin(), whole.end(), "樂 즐거울 락"), whole.end());
    EXPECT_NE(std::find(whole.begin(), whole.end(), "不 아닐 불"), whole.end());
}

} // namespace
