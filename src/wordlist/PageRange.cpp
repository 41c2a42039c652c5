// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/PageRange.h"

#include <algorithm>
#include <optional>

namespace saegimteul {

namespace {

// Turns a typed page selection into sorted, merged spans of zero-based pages and answers questions
// about them. ReadPageRange drives a Reader over the text, collects spans, and moves a finished
// CPageRange into the caller's only on success. m_spans and m_ends run in parallel, the second
// holding running totals that PageAt searches. An empty m_spans stands for every page, so the
// queries test for that first.
bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// The text read so far and what is left of it.
struct Reader
{
    std::u16string_view text;
    size_t at = 0;

    void SkipSpaces()
    {
        while (at < text.size() && IsSpace(text[at]))
            ++at;
    }
    bool Take(char16_t c)
    {
        SkipSpaces();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool AtEnd()
    {
        SkipSpaces();
        return at == text.size();
    }
    // A page number from 1, saturated far beyond any list; none where no digit stands.
    std::optional<int64_t> Number()
    {
        SkipSpaces();
        const size_t start = at;
        int64_t value = 0;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            // Capping after each digit keeps the multiplication within int64_t however many digits
            // are typed, and 2^40 still lies above any int32_t page count.
            value = std::min<int64_t>(value * 10 + (text[at] - u'0'), int64_t(1) << 40);
            ++at;
        }
        if (at == start || value == 0)
            return std::nullopt;
        return value;
    }
};

} // namespace

bool CPageRange::Within(int32_t pageCount) const
{
    return m_spans.empty() ? pageCount > 0 : m_spans.back().last < pageCount;
}

int32_t CPageRange::Count(int32_t pageCount) const
{
    return m_spans.empty() ? pageCount : m_ends.back();
}

int32_t CPageRange::PageAt(int32_t index) const
{
    if (m_spans.empty())
        return index;
    // The first span that ends beyond the index holds it.
    const size_t span =
        size_t(std::upper_bound(m_ends.begin(), m_ends.end(), index) - m_ends.begin());
    // For "2, 5-7" the spans are {1,1} and {4,6} and m_ends is {1, 4}. Index 2 falls in the second
    // span, before is 1, and the page is 4 + (2 - 1) = 5.
    const int32_t before = span == 0 ? 0 : m_ends[span - 1];
    return m_spans[span].first + (index - before);
}

PageRangeResult ReadPageRange(std::u16string_view text, int32_t pageCount, CPageRange& range)
{
    Reader reader{text};
    std::vector<CPageRange::Span> spans;
    bool beyond = false;
    if (!reader.AtEnd()) {
        do {
            const std::optional<int64_t> first = reader.Number();
            if (!first)
                return PageRangeResult::Malformed;
            std::optional<int64_t> last = first;
            if (reader.Take(u'-')) {
                last = reader.Number();
                if (!last || *last < *first)
                    return PageRangeResult::Malformed;
            }
            // Reading goes on past a page beyond the list, so a later syntax error still gives
            // Malformed. No span is stored from then on, which keeps the casts to int32_t in
            // range.
            beyond = beyond || *last > pageCount;
            if (!beyond)
                spans.push_back({int32_t(*first - 1), int32_t(*last - 1)});
        } while (reader.Take(u','));
        if (!reader.AtEnd())
            return PageRangeResult::Malformed;
    }
    if (beyond)
        return PageRangeResult::BeyondList;
    // In the list's order, each page once.
    std::sort(spans.begin(), spans.end(), [](const CPageRange::Span& a, const CPageRange::Span& b) {
        return a.first < b.first;
    });
    CPageRange read;
    for (const CPageRange::Span& span : spans) {
        // The + 1 joins touching spans too: "1-3, 4" gives {0,2} and {3,3}, which become {0,3}.
        // The max matters when one span lies inside another, as in "1-9, 2-3".
        if (!read.m_spans.empty() && span.first <= read.m_spans.back().last + 1) {
            read.m_spans.back().last = std::max(read.m_spans.back().last, span.last);
        } else {
            read.m_spans.push_back(span);
        }
    }
    int32_t chosen = 0;
    for (const CPageRange::Span& span : read.m_spans) {
        chosen += span.last - span.first + 1;
        read.m_ends.push_back(chosen);
    }
    range = std::move(read);
    return PageRangeResult::Ok;
}

} // namespace saegimteul
