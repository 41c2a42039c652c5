// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace saegimteul {

// The program's operator new and delete, replaced for the whole test binary: malloc and free,
// with the one failure armed by CAllocationFailure. Every form that the sanitizers provide is
// replaced, so that memory from these is never released by theirs.

namespace {

thread_local size_t t_failFrom = 0; // 0: nothing armed
thread_local bool t_failed = false;
std::atomic<size_t> g_failFrom = 0; // the same for any thread
std::atomic<bool> g_failed = false;

// Whether the allocation is the one to fail, for a failure armed on any thread: only the thread
// that takes the arming away fails.
bool FailsOnAnyThread(size_t bytes)
{
    size_t armed = g_failFrom.load();
    while (armed != 0 && bytes >= armed) {
        if (g_failFrom.compare_exchange_weak(armed, 0)) {
            g_failed = true;
            return true;
        }
    }
    return false;
}

void* Allocate(size_t bytes)
{
    if (t_failFrom != 0 && bytes >= t_failFrom) {
        t_failFrom = 0;
        t_failed = true;
        throw std::bad_alloc();
    }
    if (FailsOnAnyThread(bytes)) {
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateOrNull(size_t bytes) noexcept
{
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

CAllocationFailure::CAllocationFailure(size_t bytes, Threads threads) : m_threads(threads)
{
    if (threads == AnyThread) {
        g_failed = false;
        g_failFrom = bytes;
    } else {
        t_failed = false;
        t_failFrom = bytes;
    }
}

CAllocationFailure::~CAllocationFailure()
{
    t_failFrom = 0;
    g_failFrom = 0;
}

bool CAllocationFailure::Failed() const
{
    return m_threads == AnyThread ? g_failed.load() : t_failed;
}

} // namespace saegimteul

using namespace saegimteul;

void* operator new(size_t bytes)
{
    return Allocate(bytes);
}
void* operator new[](size_t bytes)
{
    return Allocate(bytes);
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(bytes);
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(bytes);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
