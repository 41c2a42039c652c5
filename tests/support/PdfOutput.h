// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pdf layer's results as gtest prints them when an assertion fails: by name, not as the bytes
// of an enum class.

#include <iosfwd>

namespace saegimteul {

enum class MendResult;
enum class PdfWriteResult;
enum class SheetImagesResult;

void PrintTo(MendResult result, std::ostream* out);
void PrintTo(PdfWriteResult result, std::ostream* out);
void PrintTo(SheetImagesResult result, std::ostream* out);

} // namespace saegimteul
