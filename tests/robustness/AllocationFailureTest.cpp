// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the N-th allocation of a word-list load fail, for N = 1, 2, … until a load gets through
// without reaching it. Every time the load must end as a failure it reports or with
// std::bad_alloc, leave the list either as a failed load leaves it or fully loaded, leak
// nothing, and let the next load succeed.
//
// This program replaces operator new and delete; the layer's calls of malloc, realloc and free
// reach the counter through the linker's --wrap.

#include "support/Process.h"
#include "support/TestOutput.h"
#include "support/WordListOutput.h"
#include "toolkit/Utf8.h"
#include "wordlist/WordList.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iconv.h>
#include <new>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace saegimteul;

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void __real_free(void* block);
}

namespace {

// Which allocation fails, and the count of blocks alive, for the leak check.
struct AllocationCounter
{
    bool armed = false;
    long failAt = 0; // the armed allocation that fails, counting from 1
    long count = 0;  // armed allocations so far
    bool failed = false;
    long live = 0;

    void Arm(long n)
    {
        armed = true;
        failAt = n;
        count = 0;
        failed = false;
    }
    // True when this allocation is the one to fail.
    bool Fails()
    {
        if (!armed || ++count != failAt)
            return false;
        failed = true;
        return true;
    }
};

AllocationCounter counter;

void* Allocate(size_t size, std::align_val_t alignment = std::align_val_t(0)) noexcept
{
    if (counter.Fails())
        return nullptr;
    const auto align = size_t(alignment);
    void* block =
        align > alignof(std::max_align_t)
            ? std::aligned_alloc(align, (std::max<size_t>(size, 1) + align - 1) / align * align)
            : __real_malloc(std::max<size_t>(size, 1));
    if (block)
        ++counter.live;
    return block;
}

void Release(void* block) noexcept
{
    if (!block)
        return;
    --counter.live;
    __real_free(block);
}

void* AllocateOrThrow(size_t size, std::align_val_t alignment = std::align_val_t(0))
{
    void* block = Allocate(size, alignment);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

extern "C" {
void* __wrap_malloc(size_t size)
{
    return Allocate(size);
}

void* __wrap_calloc(size_t count, size_t size)
{
    if (counter.Fails())
        return nullptr;
    void* block = __real_calloc(count, size);
    if (block)
        ++counter.live;
    return block;
}

void* __wrap_realloc(void* block, size_t size)
{
    if (!block)
        return Allocate(size);
    if (counter.Fails())
        return nullptr; // the block stays as it was
    return __real_realloc(block, std::max<size_t>(size, 1));
}

void __wrap_free(void* block)
{
    Release(block);
}
}

void* operator new(size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new[](size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new(size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, alignment);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, alignment);
}
void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
void operator delete(void* block, size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, size_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}

namespace {

namespace fs = std::filesystem;

// A card as values, so that it outlives the list it came from.
struct Card
{
    std::u16string hangul;
    std::u16string hanja;
    bool operator==(const Card&) const = default;
};

std::vector<Card> CardsOf(const CWordList& list)
{
    std::vector<Card> cards;
    for (const WordEntry& word : list.Words())
        cards.push_back({std::u16string(word.hangul), std::u16string(word.hanja)});
    return cards;
}

// Every step of the reader and the loader: more than ten sections (the index), a section
// continued after another one (the regrouping), CR LF, comments, key=value lines, an entry that
// makes no card, and more than one page of cards.
std::string ListText()
{
    std::string text = "; 새김틀 시험\r\n";
    for (char name = 'a'; name < 'a' + 12; ++name)
        text += std::string("[s") + name + "]\r\nx 값\r\n";
    text += "[data]\r\n天 하늘\r\n地땅 = 풀이\r\n人\r\n";
    text += "[other]\r\n; remark\r\n[DATA]\r\n";
    for (int i = 0; i < 60; ++i)
        text += "水물" + std::to_string(i % 10) + "\r\n";
    return text;
}

std::string Utf16LeBytes(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    return bytes;
}

// The CP949 of UTF-8 text, through the C library: a list that is read as UTF-8 first and then,
// from its start again, as CP949.
std::string Cp949Bytes(const std::string& utf8)
{
    const iconv_t converter = iconv_open("CP949", "UTF-8");
    std::string bytes(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* out = bytes.data();
    size_t outLeft = bytes.size();
    const bool converted = converter != reinterpret_cast<iconv_t>(-1) &&
                           iconv(converter, &in, &inLeft, &out, &outLeft) == 0;
    if (converter != reinterpret_cast<iconv_t>(-1))
        iconv_close(converter);
    bytes.resize(converted ? size_t(out - bytes.data()) : 0);
    return bytes;
}

// Over the probe threshold, by comments after the cards: the probe runs first, and the file is
// read in several pieces.
std::string LargeListBytes(const std::string& list)
{
    std::string bytes = list;
    const std::string comment = "; " + std::string(97, '-') + "\n";
    while (bytes.size() <= size_t(CIniFile::kProbeThreshold))
        bytes += comment;
    return bytes;
}

struct Case
{
    const char* name;
    std::string bytes;
    uint32_t shuffle;
};

void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

class AllocationFailureTest : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_scratch.Path().empty());
        m_folder = m_scratch.Path();
        std::string previous = "[data]\n";
        for (int i = 0; i < 120; ++i)
            previous += "月달" + std::to_string(i) + "\n";
        WriteFile(m_folder / "previous.txt", previous);
        WriteFile(m_folder / "list.txt", GetParam().bytes);
    }

    CScratchFolder m_scratch;
    fs::path m_folder;
};

TEST_P(AllocationFailureTest, EveryFailedAllocationLeavesADefinedState)
{
    const Case& row = GetParam();
    const fs::path path = m_folder / "list.txt";
    const fs::path previous = m_folder / "previous.txt";

    std::vector<Card> expected;
    PrintOrder expectedOrder;
    {
        CWordList list;
        ASSERT_EQ(list.LoadWordList(path, row.shuffle), LoadResult::Ok);
        expected = CardsOf(list);
        expectedOrder = list.Order();
        ASSERT_EQ(expected.size(), 62u);
    }

    long n = 1;
    for (;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const long liveBefore = counter.live;
        {
            CWordList list;
            ASSERT_EQ(list.LoadWordList(previous, 3), LoadResult::Ok);
            const int32_t pageCountBefore = list.PageCount();
            const PrintOrder orderBefore = list.Order();
            const std::u16string titleBefore = list.FileTitle();

            bool outOfMemory = false;
            LoadResult result = LoadResult::Ok;
            counter.Arm(n);
            try {
                result = list.LoadWordList(path, row.shuffle);
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            }
            counter.armed = false;
            if (!counter.failed) {
                // The load needed fewer than n allocations and got through.
                ASSERT_FALSE(outOfMemory);
                ASSERT_EQ(result, LoadResult::Ok);
                EXPECT_EQ(CardsOf(list), expected);
                break;
            }

            const bool failedState = list.Words().empty() && list.PageCount() == pageCountBefore &&
                                     list.Order() == orderBefore;
            const bool loadedState =
                CardsOf(list) == expected && list.PageCount() == 2 && list.Order() == expectedOrder;
            EXPECT_TRUE(failedState || loadedState)
                << (outOfMemory ? "std::bad_alloc" : "failure " + std::to_string(int(result)))
                << " left " << list.Words().size() << " cards, page count " << list.PageCount()
                << " and an order of " << list.Order().size();
            EXPECT_TRUE(outOfMemory || result == LoadResult::Ok || failedState);
            EXPECT_TRUE(list.FileTitle() == u"list" || list.FileTitle() == titleBefore);
            if (failedState || loadedState) {
                for (size_t q = 0; q < list.Words().size(); ++q)
                    ASSERT_TRUE(list.CardAt(int32_t(q)));
            }

            ASSERT_EQ(list.LoadWordList(path, row.shuffle), LoadResult::Ok);
            EXPECT_EQ(CardsOf(list), expected);
            EXPECT_EQ(list.Order(), expectedOrder);
        }
        // A failed expectation keeps its message, which would count as a leak.
        if (!HasFailure()) {
            EXPECT_EQ(counter.live, liveBefore) << "blocks leaked";
        }
    }
    std::printf("%s: %ld allocation points tried\n", row.name, n);
    RecordProperty("allocationPoints", std::to_string(n));
}

INSTANTIATE_TEST_SUITE_P(
    WordList, AllocationFailureTest,
    testing::Values(Case{"Utf8FileOrder", ListText(), 0}, Case{"Utf8Shuffled", ListText(), 7},
                    Case{"Utf16Shuffled", Utf16LeBytes(DecodeUtf8Lenient(ListText())), 7},
                    Case{"ProbedAndReadInPieces", LargeListBytes(ListText()), 7},
                    Case{"Cp949Shuffled", Cp949Bytes(ListText()), 7},
                    Case{"Cp949ProbedAndReadInPieces", LargeListBytes(Cp949Bytes(ListText())), 7}),
    RowName());

} // namespace
