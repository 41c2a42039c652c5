// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace saegimteul {

void AdviseHugePages(void* data, size_t bytes)
{
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    constexpr size_t kWorthIt = 8 * kHugePage;
    if (bytes < kWorthIt)
        return;
    // Only the whole huge pages inside the block; its ends stay as they are.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace saegimteul
