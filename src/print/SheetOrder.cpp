// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/SheetOrder.h"

namespace saegimteul {

// The members hold both counts in 64 bits, so the products below cannot overflow for any int32_t
// arguments. Zero pages or copies make Count() 0, which leaves no valid index for At, where
// m_pages is a divisor.
CSheetOrder::CSheetOrder(int32_t pages, int32_t copies, SideOrder order, bool backsReversed)
    : m_pages(pages), m_copies(copies), m_order(order), m_backsReversed(backsReversed)
{
}

int64_t CSheetOrder::SidesPerCopy() const
{
    return m_pages * (m_order == SideOrder::FrontsOnly ? 1 : 2);
}

int64_t CSheetOrder::Count() const
{
    return SidesPerCopy() * m_copies;
}

int64_t CSheetOrder::FirstDocument() const
{
    return m_order == SideOrder::FrontsThenBacks ? m_pages * m_copies : Count();
}

SheetSide CSheetOrder::At(int64_t i) const
{
    switch (m_order) {
    case SideOrder::FrontsOnly:
        return {int32_t(i % m_pages), PageSide::Front, i % m_pages, i < m_pages};
    case SideOrder::Interleaved: {
        // With 3 pages, i = 7 gives inCopy 1: the back of page 0, in the second copy.
        const int64_t inCopy = i % (2 * m_pages);
        return {int32_t(inCopy / 2), inCopy % 2 == 0 ? PageSide::Front : PageSide::Back, inCopy,
                i < 2 * m_pages};
    }
    case SideOrder::FrontsThenBacks:
        break;
    }
    const int64_t fronts = m_pages * m_copies;
    if (i < fronts)
        return {int32_t(i % m_pages), PageSide::Front, i % m_pages, i < m_pages};
    // The back of the front that went out as number `front` (from 0).
    const int64_t front = m_backsReversed ? Count() - 1 - i : i - fronts;
    // Reversed, the last copy's backs come first, so those count as the first copy. With 3 pages
    // and 2 copies, i = 6 gives front 5: page 2, key 5, firstCopy true.
    return {int32_t(front % m_pages), PageSide::Back, m_pages + front % m_pages,
            m_backsReversed ? front >= fronts - m_pages : front < m_pages};
}

} // namespace saegimteul
