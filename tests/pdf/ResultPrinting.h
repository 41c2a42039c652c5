#pragma once

// The pdf layer's results as gtest prints them when an assertion fails: by name, not as the bytes
// of an enum class.

#include <iosfwd>

namespace saegimteul {

enum class SheetImagesResult;

void PrintTo(SheetImagesResult result, std::ostream* out);

} // namespace saegimteul
