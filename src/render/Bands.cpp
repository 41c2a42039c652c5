#include "Bands.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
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
    // Sums in 64 bits: the last band may end far beyond the largest int32_t.
    const int64_t grains = count / grain + (count % grain != 0);
    // Asked once: the system reads it from files each time.
    static const int64_t cores = std::thread::hardware_concurrency();
    const int64_t threads = std::clamp<int64_t>(cores, 1, std::min<int64_t>(kMaxThreads, grains));
    const int64_t bandRows = (grains / threads + (grains % threads != 0)) * grain;
    const auto band = [&](int64_t first) {
        return std::pair(int32_t(first), int32_t(std::min<int64_t>(count, first + bandRows)));
    };
    // What a band throws is thrown here once every band is done, the first of it.
    std::mutex mutex;
    std::exception_ptr failure;
    const auto guarded = [&](int32_t from, int32_t to) {
        try {
            work(from, to);
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    int64_t first = bandRows; // the first band is this thread's own
    {
        std::vector<std::jthread> helpers;
        try {
            helpers.reserve(size_t(threads));
            for (; first < count; first += bandRows) {
                const auto [from, to] = band(first);
                helpers.emplace_back(guarded, from, to);
            }
        } catch (const std::exception&) {
            // No thread to be had (no memory, or the system's limit): the rest is done here.
        }
        for (; first < count; first += bandRows) {
            const auto [from, to] = band(first);
            guarded(from, to);
        }
        const auto [from, to] = band(0);
        guarded(from, to);
    } // the helpers are joined here
    if (failure)
        std::rethrow_exception(failure);
}
