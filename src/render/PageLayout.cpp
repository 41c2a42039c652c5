// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace saegimteul {

namespace {

// One static table holds the built-in layouts, and the accessors below hand out views, references
// or pointers into it, so nothing is copied and results stay valid for the whole run. Entry order
// matters: the first is the default, and a lookup takes the first matching name.
constexpr CardLayout kBuiltIn[] = {
    {"a4-50", kA4, Orientation::Landscape, kCardColumns, kCardRows, kBoxWidthMm,
     kUpperBoxHeightMm + kLowerBoxHeightMm, kGridLeftMm, kGridTopMm, kColumnPitchMm, kRowPitchMm,
     true},
    // Large cards for young learners.
    {"a4-8", kA4, Orientation::Landscape, 4, 2, 68, 90, 11, 14.5, 69, 91, true},
    // Pre-cut business-card stock, 10-up.
    {"a4-10-85x54", kA4, Orientation::Portrait, 2, 5, 85, 54, 15, 13.5, 95, 54, false},
    {"a4-10-90x50", kA4, Orientation::Portrait, 2, 5, 90, 50, 15, 23.5, 90, 50, false},
    {"letter-10", kLetter, Orientation::Portrait, 2, 5, 88.9, 50.8, 19.05, 12.7, 88.9, 50.8, false},
    // 3 × 5 in index cards.
    {"letter-3x5", kLetter, Orientation::Portrait, 1, 3, 127, 76.2, 44.45, 25.4, 127, 76.2, false},
};

// Exact comparison of doubles works here because the 30 mm card divides evenly: 30 × 22 / 30 = 22,
// leaving 8, and the header top is 27 − 7 = 20.
static_assert(kBuiltIn[0].HanjaBoxHeightMm() == kUpperBoxHeightMm &&
              kBuiltIn[0].ReadingBoxHeightMm() == kLowerBoxHeightMm &&
              kBuiltIn[0].HanjaEmMm() == kHanjaEmMm && kBuiltIn[0].ReadingEmMm() == kHangulEmMm &&
              kBuiltIn[0].HeaderTopMm() == kHeaderTopMm);

} // namespace

std::span<const CardLayout> BuiltInLayouts()
{
    return kBuiltIn;
}

const CardLayout& DefaultLayout()
{
    return kBuiltIn[0];
}

std::string MmText(double mm)
{
    std::ostringstream out;
    // Rounding to hundredths turns 19.05 into 1905, then back. The stream's default six
    // significant digits drop trailing zeros and keep both places below 10000 mm.
    out << double(std::lround(mm * 100)) / 100;
    return out.str();
}

const CardLayout* FindLayout(std::string_view name)
{
    const auto found =
        std::find_if(std::begin(kBuiltIn), std::end(kBuiltIn),
                     [name](const CardLayout& layout) { return layout.name == name; });
    return found == std::end(kBuiltIn) ? nullptr : found;
}

} // namespace saegimteul
