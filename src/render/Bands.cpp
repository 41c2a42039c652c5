#include "Bands.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace {

// A page's pixels are passed over once, so more threads only wait for memory.
constexpr int32_t kMaxThreads = 8;

} // namespace

void ForEachBand(int32_t count, int32_t grain, const std::function<void(int32_t, int32_t)>& work)
{
    if (count <= 0 || grain <= 0) {
        return;
    }
    const int32_t grains = count / grain + (count % grain != 0);
    const int32_t threads =
        std::clamp(int32_t(std::thread::hardware_concurrency()), 1, std::min(kMaxThreads, grains));
    const int32_t bandRows = (grains / threads + (grains % threads != 0)) * grain;
    int32_t first = bandRows; // the first band is this thread's own
    {
        std::vector<std::jthread> helpers;
        try {
            helpers.reserve(size_t(threads));
            for (; first < count; first += bandRows) {
                helpers.emplace_back(std::cref(work), first, std::min(count, first + bandRows));
            }
        } catch (const std::exception&) {
            // No thread to be had (no memory, or the system's limit): the rest is done here.
        }
        for (; first < count; first += bandRows) {
            work(first, std::min(count, first + bandRows));
        }
        work(0, std::min(count, bandRows));
    } // the helpers are joined here
}
