// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace saegimteul {

// The names the program goes by: its own, in the window title, the page header and the print
// queue's document name, and its two faces by the names it has always used for them. The
// readings and the header are drawn in kHangulFace, which is also the Hanja's face until the user
// picks another; the Hanja are drawn in kHanjaFace when no face is named at all.
inline constexpr char16_t kProgramName[] = u"새김틀";
inline constexpr char16_t kHangulFace[] = u"맑은 고딕";
inline constexpr char16_t kHanjaFace[] = u"궁서";

// The program's key in the settings store, as a registry export names it; per-printer values are
// in subkeys of it (PrinterKeyPath).
inline constexpr std::string_view kProgramKey = "HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul";

} // namespace saegimteul
