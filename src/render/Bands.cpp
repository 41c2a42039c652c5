// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Bands.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace saegimteul {

namespace {

// A page's pass is over in milliseconds, and fresh memory is zeroed by the kernel on whichever
// thread first touches it, so a pass gains from every core up to about this many; beyond it,
// threads only wait for memory.
constexpr int32_t kMaxThreads = 16;

// The bands of one call, each taken by whoever asks first: the caller or a thread of the pool
// that came to help. A helper that starts once every band is taken leaves without touching the
// work, so the caller only ever waits for bands already begun, never for a thread the pool has
// yet to start: calls nest, and calls from several threads at once share the pool, without
// deadlock.
class CBands
{
public:
    CBands(int32_t count, int64_t bandRows, const std::function<void(int32_t, int32_t)>& work)
        : m_count(count), m_bandRows(bandRows), m_bands((count + bandRows - 1) / bandRows),
          m_work(work)
    {
    }

    // Works the bands not yet taken, then returns.
    void Work()
    {
        for (int64_t band = m_next++; band < m_bands; band = m_next++) {
            const int64_t first = band * m_bandRows;
            try {
                m_work(int32_t(first), int32_t(std::min<int64_t>(m_count, first + m_bandRows)));
            } catch (...) {
                const std::lock_guard lock(m_mutex);
                if (!m_failure)
                    m_failure = std::current_exception();
            }
            const std::lock_guard lock(m_mutex);
            if (++m_done == m_bands)
                m_finished.notify_all();
        }
    }

    // Waits for every band, then throws what the first failing one threw.
    void Wait()
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done == m_bands; });
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    const int32_t m_count;
    const int64_t m_bandRows;
    const int64_t m_bands;
    // Valid until Wait returns, and only reached by whoever has taken a band before that.
    const std::function<void(int32_t, int32_t)>& m_work;
    std::atomic<int64_t> m_next = 0;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    int64_t m_done = 0;
    std::exception_ptr m_failure;
};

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
    const int64_t bandCount = (count + bandRows - 1) / bandRows;
    QThreadPool* const pool = QThreadPool::globalInstance(); // none once the program is ending
    if (bandCount == 1 || !pool) {
        work(0, count);
        return;
    }
    // The pool's threads live on between calls: starting threads afresh costs a quarter of a
    // millisecond a call, as much as a pass over a preview's page.
    const auto bands = std::make_shared<CBands>(count, bandRows, work);
    try {
        for (int64_t helper = 1; helper < bandCount; ++helper)
            pool->start([bands] { bands->Work(); });
    } catch (const std::bad_alloc&) {
        // No helper to be had: the rest is done here, so the pass itself never fails for them.
    }
    bands->Work();
    bands->Wait();
}

} // namespace saegimteul
