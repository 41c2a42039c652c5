// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace saegimteul {

// Where a piece of a kept text lies: 8 bytes in place of a 16-byte view (the text is under 2^31
// units, so a length has a bit to spare for a mark of its own).
struct TextSpan
{
    uint32_t offset;
    uint32_t length;
};

// Walks stored spans and gives each as the value `Cut` makes of it in `text`, so that lists of
// many entries keep 8 bytes an entry and make the views only as they are read.
template <class Value, Value (*Cut)(const char16_t* text, TextSpan span)>
class CutSpanIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using reference = Value;

    CutSpanIterator() = default;
    CutSpanIterator(const char16_t* text, const TextSpan* at) : m_text(text), m_at(at) {}

    Value operator*() const { return Cut(m_text, *m_at); }
    CutSpanIterator& operator++()
    {
        ++m_at;
        return *this;
    }
    CutSpanIterator operator++(int)
    {
        CutSpanIterator was = *this;
        ++m_at;
        return was;
    }
    bool operator==(const CutSpanIterator& other) const { return m_at == other.m_at; }

private:
    const char16_t* m_text = nullptr;
    const TextSpan* m_at = nullptr;
};

} // namespace saegimteul
