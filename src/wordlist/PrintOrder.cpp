// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/PrintOrder.h"

#include "wordlist/HugePages.h"

#include <cstddef>
#include <utility>

namespace saegimteul {

int32_t CShuffleRandom::NextRandom()
{
    m_state = m_state * 214013u + 2531011u;
    return int32_t((m_state >> 16) & 0x7FFF);
}

PrintOrder MakePrintOrder(int32_t n, uint32_t seed)
{
    if (n <= 0)
        return {};
    PrintOrder order;
    order.reserve(size_t(n));
    AdviseHugePages(order.data(), size_t(n) * sizeof(int32_t));
    for (int32_t i = 0; i < n; ++i)
        order.push_back(i);
    if (seed == 0)
        return order;
    // Each position is exchanged with one drawn from the whole array, not only from the part
    // not yet visited: this exact order is what a seed stands for.
    CShuffleRandom random;
    random.SeedRandom(seed);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = random.NextRandom() % n;
        std::swap(order[size_t(i)], order[size_t(j)]);
    }
    return order;
}

} // namespace saegimteul
