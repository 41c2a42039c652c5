// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace saegimteul {

// What a job prints of a list: its cards, or a sheet of all its items. The values of the stored
// `sheetKind`, which are also the places of the choices in the dialog's combo.
enum class SheetKind : uint32_t
{
    Cards = 0,    // the cards of the layout
    Practice = 1, // "쓰기 연습": each Hanja to copy and to trace, a row each
    Quiz = 2,     // "시험지": the readings and the Hanja asked for, then the answers
};

// The kind the stored `sheetKind` stands for; the cards for any value it does not know.
SheetKind SheetKindFromSetting(uint32_t sheetKind);

// The command line's names of the kinds: "cards", "practice", "quiz".
std::string_view SheetKindName(SheetKind kind);
std::optional<SheetKind> SheetKindNamed(std::string_view name);

// The page every sheet is drawn on, A4 upright; its grid is the practice sheet's rows.
inline constexpr int32_t kPracticeRowsPerPage = 10;
inline constexpr CardLayout kSheetPage{
    "sheet", kA4, Orientation::Portrait, 1, kPracticeRowsPerPage, 180, 18, 15, 34, 0, 25, false};

} // namespace saegimteul
