// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace saegimteul {

enum class PageRangeResult
{
    Ok,
    Malformed,  // not a list of page numbers from 1 and ranges "first-last" apart by commas
    BeyondList, // well formed, but a page lies beyond the list's last
};

// The pages of a list a job prints: every page, or those a text such as "2, 5-7" names, each
// once and in the list's order however the text orders them.
class CPageRange
{
public:
    // Every page.
    CPageRange() = default;

    // Whether every page named lies among the first `pageCount`.
    bool Within(int32_t pageCount) const;
    // The pages chosen of a list of `pageCount` pages, which they lie within.
    int32_t Count(int32_t pageCount) const;
    // The list's page (from 0) that prints as the range's page `index` (from 0, below Count).
    int32_t PageAt(int32_t index) const;

    bool operator==(const CPageRange&) const = default;

private:
    friend PageRangeResult ReadPageRange(std::u16string_view text, int32_t pageCount,
                                         CPageRange& range);
    // Pages from 0, inclusive, ascending, neither overlapping nor touching.
    struct Span
    {
        int32_t first;
        int32_t last;
        bool operator==(const Span&) const = default;
    };
    std::vector<Span> m_spans;
    // The pages chosen up to the end of each span.
    std::vector<int32_t> m_ends;
};

// Reads the pages `text` names of a list of `pageCount` pages: page numbers from 1 and ranges
// "first-last" (first ≤ last), apart by commas, spaces around them allowed; an empty text, or
// spaces alone, is every page. Ok sets `range`; any other result leaves it as it was.
PageRangeResult ReadPageRange(std::u16string_view text, int32_t pageCount, CPageRange& range);

} // namespace saegimteul
