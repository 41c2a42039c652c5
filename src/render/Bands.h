// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace saegimteul {

// Runs work(first, last) over the rows [0, count), cut into bands that each start on a multiple
// of `grain`, on as many threads as help (at most 16), and returns when every band is done. The
// bands are worked on the calling thread when no other thread can be started. Two bands must not
// write to the same memory. What a band throws is thrown here once every band is done (the first
// of it, when several throw).
void ForEachBand(int32_t count, int32_t grain, const std::function<void(int32_t, int32_t)>& work);

} // namespace saegimteul
