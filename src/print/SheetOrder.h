// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageRenderer.h"

#include <cstdint>

namespace saegimteul {

// The order in which a job prints the sides of its sheets.
enum class SideOrder
{
    FrontsOnly,      // one-sided: every page of a copy before the next copy
    Interleaved,     // front 1, back 1, front 2, back 2, … of each copy: a PDF, a duplex unit
    FrontsThenBacks, // every front of every copy, then (the stack turned over) every back
};

// One side of the job: page `page` (from 0), its front or back (`pageSide`), and `key`, its place
// among the sides of one copy (the same for every copy of it), from 0 without a gap in the order
// of the first copy as long as the sides come in order.
struct SheetSide
{
    int32_t page = 0;
    PageSide pageSide = PageSide::Front;
    int64_t key = 0;
    bool firstCopy = true;

    bool operator==(const SheetSide&) const = default;
};

// The sides of `copies` copies of `pages` pages in an order, counted from 0, computed for each
// index so that a job of millions of pages needs no list of them. With FrontsThenBacks and
// `backsReversed` the backs come in the reverse order of the fronts, so that the stack of fronts
// turned over gives each back its own sheet when the printer stacks its sheets the other way.
class CSheetOrder
{
public:
    CSheetOrder(int32_t pages, int32_t copies, SideOrder order, bool backsReversed);

    SideOrder Order() const { return m_order; }
    // The sides in all.
    int64_t Count() const;
    // The sides of one copy.
    int64_t SidesPerCopy() const;
    // The sides before the first back with FrontsThenBacks: those of the first document. Count()
    // in the other orders, which go out in one document.
    int64_t FirstDocument() const;
    // Side i, for 0 ≤ i < Count().
    SheetSide At(int64_t i) const;

private:
    int64_t m_pages;
    int64_t m_copies;
    SideOrder m_order;
    bool m_backsReversed;
};

} // namespace saegimteul
