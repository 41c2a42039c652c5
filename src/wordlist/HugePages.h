// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace saegimteul {

// Asks for transparent huge pages behind a large array of a load (the text, the entries, the
// cards, the print order) before it is first written: for a word list of 100 MB, faulting in
// 4 KiB pages one by one costs about as much as decoding it. Only a hint; without such pages,
// or for blocks under 16 MiB, nothing changes.
void AdviseHugePages(void* data, size_t bytes);

} // namespace saegimteul
