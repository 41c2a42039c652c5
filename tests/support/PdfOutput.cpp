// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PdfOutput.h"

#include "pdf/PdfMending.h"
#include "pdf/RasterPdf.h"
#include "pdf/SheetImages.h"

#include <ostream>

namespace saegimteul {

// Writes the results of PDF mending, PDF writing and sheet imaging to a stream by name, so that a
// failed GoogleTest comparison shows a word. GoogleTest picks the PrintTo overload by the type of
// the value, looking in that type's namespace. The overloads share no state.
void PrintTo(MendResult result, std::ostream* out)
{
    // With no default case, compilers can warn when an enumerator is added but not named here. A
    // value outside the enumerators falls out of the switch and prints its number, such as
    // MendResult(7).
    switch (result) {
    case MendResult::Mended:
        *out << "Mended";
        return;
    case MendResult::Unreadable:
        *out << "Unreadable";
        return;
    case MendResult::WriteFailed:
        *out << "WriteFailed";
        return;
    }
    *out << "MendResult(" << int(result) << ')';
}

void PrintTo(PdfWriteResult result, std::ostream* out)
{
    switch (result) {
    case PdfWriteResult::Written:
        *out << "Written";
        return;
    case PdfWriteResult::OpenFailed:
        *out << "OpenFailed";
        return;
    case PdfWriteResult::WriteFailed:
        *out << "WriteFailed";
        return;
    case PdfWriteResult::NoSheets:
        *out << "NoSheets";
        return;
    case PdfWriteResult::NotTaken:
        *out << "NotTaken";
        return;
    }
    *out << "PdfWriteResult(" << int(result) << ')';
}

void PrintTo(SheetImagesResult result, std::ostream* out)
{
    // Each case returns, so the numbered form below is reached by unnamed values alone.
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
