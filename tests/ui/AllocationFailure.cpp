#include "AllocationFailure.h"

#include <cstdlib>
#include <new>

// The program's operator new and delete, replaced for the whole test binary: malloc and free,
// with the one failure armed by CAllocationFailure. Every form that the sanitizers provide is
// replaced, so that memory from these is never released by theirs.

namespace {

thread_local size_t t_failFrom = 0; // 0: nothing armed
thread_local bool t_failed = false;

void* Allocate(size_t bytes)
{
    if (t_failFrom != 0 && bytes >= t_failFrom) {
        t_failFrom = 0;
        t_failed = true;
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

CAllocationFailure::CAllocationFailure(size_t bytes)
{
    t_failFrom = bytes;
    t_failed = false;
}

CAllocationFailure::~CAllocationFailure()
{
    t_failFrom = 0;
}

bool CAllocationFailure::Failed() const
{
    return t_failed;
}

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
