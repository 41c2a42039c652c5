// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/KeptSheets.h"

#include "pdf/SheetImages.h"

namespace saegimteul {

// A sheet's index in the vector is its page number, so lookup is a bounds check and appending in
// page order keeps it true.
std::shared_ptr<const SheetImages> CKeptSheets::Find(int32_t page) const
{
    return page >= 0 && size_t(page) < m_sheets.size() ? m_sheets[size_t(page)] : nullptr;
}

void CKeptSheets::Offer(int32_t page, const std::shared_ptr<const SheetImages>& sheet)
{
    // m_bytes stays within m_budget, so the unsigned subtraction cannot wrap; with pages 0 and 1
    // kept, refusing page 2 for its size also refuses page 3.
    if (page < 0 || size_t(page) != m_sheets.size() || sheet->Bytes() > m_budget - m_bytes) {
        return;
    }
    m_bytes += sheet->Bytes();
    m_sheets.push_back(sheet);
}

} // namespace saegimteul
