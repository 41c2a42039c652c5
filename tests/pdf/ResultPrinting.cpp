/*
 * Writes a sheet result's name to a stream; gtest finds PrintTo by argument-dependent lookup, so
 * it stays in the enum's namespace, and a value without a case prints as its number.
 */
#include "ResultPrinting.h"

#include "pdf/SheetImages.h"

#include <ostream>

namespace saegimteul {

void PrintTo(SheetImagesResult result, std::ostream* out)
{
    switch (result) {
    case SheetImagesResult::Made:
        *out << "Made";
        return;
    case SheetImagesResult::WrongDepth:
        *out << "WrongDepth";
        return;
    case SheetImagesResult::NoScan:
        *out << "NoScan";
        return;
    case SheetImagesResult::OutOfMemory:
        *out << "OutOfMemory";
        return;
    }
    *out << "SheetImagesResult(" << int(result) << ')';
}

} // namespace saegimteul
