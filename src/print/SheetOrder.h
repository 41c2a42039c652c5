#pragma once

#include "render/PageRenderer.h"

#include <cstdint>

namespace saegimteul {

// The order in which a job prints the faces of its sheets.
enum class FaceOrder
{
    FrontsOnly,      // one-sided: every page of a copy before the next copy
    Interleaved,     // front 1, back 1, front 2, back 2, … of each copy: a PDF, a duplex unit
    FrontsThenBacks, // every front of every copy, then (the stack turned over) every back
};

// One face of the job: page `page` (from 0), its front or back, and `key`, its place among the
// faces of one copy (the same for every copy of it), from 0 without a gap in the order of the
// first copy as long as the faces come in order.
struct SheetFace
{
    int32_t page = 0;
    PageSide side = PageSide::Front;
    int64_t key = 0;
    bool firstCopy = true;

    bool operator==(const SheetFace&) const = default;
};

// The faces of `copies` copies of `pages` pages in an order, counted from 0, computed for each
// index so that a job of millions of pages needs no list of them. With FrontsThenBacks and
// `backsReversed` the backs come in the reverse order of the fronts, so that the stack of fronts
// turned over gives each back its own sheet when the printer stacks its sheets the other way.
class CSheetOrder
{
public:
    CSheetOrder(int32_t pages, int32_t copies, FaceOrder order, bool backsReversed);

    FaceOrder Order() const { return m_order; }
    // The faces in all.
    int64_t Count() const;
    // The faces of one copy.
    int64_t FacesPerCopy() const;
    // The faces before the first back with FrontsThenBacks: those of the first document. Count()
    // in the other orders, which go out in one document.
    int64_t FirstDocument() const;
    // Face i, for 0 ≤ i < Count().
    SheetFace At(int64_t i) const;

private:
    int64_t m_pages;
    int64_t m_copies;
    FaceOrder m_order;
    bool m_backsReversed;
};

} // namespace saegimteul
