// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A failed expectation on the render layer's enums names the value instead of showing its bytes.

#include "render/LayoutCheck.h"
#include "render/LayoutTemplateFile.h"
#include "render/PageCanvas.h"
#include "render/PageStyle.h"

#include <ostream>

namespace saegimteul {

// Prints render enums by name in gtest's failure messages; gtest finds these PrintTo overloads by
// argument-dependent lookup. A value that matches no enumerator still prints, as the type's name
// with its number or a question mark, while SheetKind leaves its text to SheetKindName.
inline void PrintTo(CanvasError error, std::ostream* out)
{
    switch (error) {
    case CanvasError::None:
        *out << "None";
        return;
    case CanvasError::BadSize:
        *out << "BadSize";
        return;
    case CanvasError::NoBitmap:
        *out << "NoBitmap";
        return;
    case CanvasError::BadDepth:
        *out << "BadDepth";
        return;
    }
    *out << "CanvasError(" << int(error) << ')';
}

inline void PrintTo(PrintContent content, std::ostream* out)
{
    // Each case returns, so the line after the switch is reached only by a value without a case.
    // With no default label, compilers can warn when an enumerator is added but not handled.
    switch (content) {
    case PrintContent::HanjaOnly:
        *out << "HanjaOnly";
        return;
    case PrintContent::HangulOnly:
        *out << "HangulOnly";
        return;
    case PrintContent::HanjaAndHangul:
        *out << "HanjaAndHangul";
        return;
    case PrintContent::TwoSided:
        *out << "TwoSided";
        return;
    case PrintContent::NoText:
        *out << "NoText";
        return;
    }
    *out << "PrintContent(" << uint32_t(content) << ')';
}

// An unknown edge prints "FlipEdge(?)", without its number.
inline void PrintTo(FlipEdge edge, std::ostream* out)
{
    *out << (edge == FlipEdge::Long ? "Long" : edge == FlipEdge::Short ? "Short" : "FlipEdge(?)");
}

inline void PrintTo(LayoutFault fault, std::ostream* out)
{
    // A new fault needs its own case here, or it prints as a number.
    switch (fault) {
    case LayoutFault::None:
        *out << "None";
        return;
    case LayoutFault::OffPaper:
        *out << "OffPaper";
        return;
    case LayoutFault::Overlap:
        *out << "Overlap";
        return;
    }
    *out << "LayoutFault(" << int(fault) << ')';
}

// The last branch keeps an unknown value from passing as NotSaved.
inline void PrintTo(TemplateSaveResult result, std::ostream* out)
{
    *out << (result == TemplateSaveResult::Saved      ? "Saved"
             : result == TemplateSaveResult::NotSaved ? "NotSaved"
                                                      : "TemplateSaveResult(?)");
}

inline void PrintTo(SheetKind kind, std::ostream* out)
{
    *out << SheetKindName(kind);
}

} // namespace saegimteul
