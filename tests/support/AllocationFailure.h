// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace saegimteul {

// A machine running out of memory, for the tests of what the program does then. While an object
// lives, the first allocation through operator new of at least `bytes` bytes on its thread (or,
// for AnyThread, on whichever thread asks first) throws std::bad_alloc; every other allocation,
// before and after, is served as usual. The object can fail one allocation only, and at most one
// object lives at a time.
class CAllocationFailure
{
public:
    enum Threads
    {
        ThisThread,
        AnyThread, // for work that runs on threads of its own
    };
    explicit CAllocationFailure(size_t bytes, Threads threads = ThisThread);
    ~CAllocationFailure();
    CAllocationFailure(const CAllocationFailure&) = delete;
    CAllocationFailure& operator=(const CAllocationFailure&) = delete;

    // Whether the allocation has been failed.
    bool Failed() const;

private:
    Threads m_threads;
};

} // namespace saegimteul
