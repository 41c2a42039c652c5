// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace saegimteul {

// Entry q is the index of the card shown at layout position q; a permutation of 0 … n − 1.
using PrintOrder = std::vector<int32_t>;

// The repeatable generator behind the shuffle (a 32-bit linear congruential generator).
class CShuffleRandom
{
public:
    void SeedRandom(uint32_t seed) { m_state = seed; }
    // The next draw, 0 … 32767.
    int32_t NextRandom();

private:
    uint32_t m_state = 0;
};

// The order of n cards: file order for seed 0, otherwise the exchange shuffle seeded with it.
PrintOrder MakePrintOrder(int32_t n, uint32_t seed);

} // namespace saegimteul
