// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace saegimteul {

struct SheetImages;

// The sheets of a job's first copy, kept for its later copies as far as a memory budget allows:
// drawn again, the same images become references to what the document holds already, so a
// later copy costs neither drawing nor encoding. Pages are kept from the first one on without a
// gap, so that the kept ones are always pages 0 … n − 1.
class CKeptSheets
{
public:
    explicit CKeptSheets(size_t budget) : m_budget(budget) {}

    // The kept sheet of page `page` (from 0); null when it was not kept.
    std::shared_ptr<const SheetImages> Find(int32_t page) const;
    // Keeps the sheet of page `page` when every page before it is kept and it fits in what is left.
    void Offer(int32_t page, const std::shared_ptr<const SheetImages>& sheet);

private:
    size_t m_budget;
    size_t m_bytes = 0;
    std::vector<std::shared_ptr<const SheetImages>> m_sheets;
};

} // namespace saegimteul
