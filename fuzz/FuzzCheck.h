// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way a harness reports a broken property: say which, and abort, so that libFuzzer
// keeps the input as a crash and a corpus replay fails.

#include <cstdio>
#include <cstdlib>

namespace saegimteul {

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

} // namespace saegimteul
