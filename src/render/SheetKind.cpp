// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SheetKind.h"

#include <array>
#include <utility>

namespace saegimteul {

namespace {

// Converts sheet kinds from their stored number and to and from their command line names. One
// table serves both name directions; SheetKindName indexes it by the enum's value, so entries must
// keep the enum's order.
constexpr std::array kNames{std::pair{SheetKind::Cards, std::string_view("cards")},
                            std::pair{SheetKind::Practice, std::string_view("practice")},
                            std::pair{SheetKind::Quiz, std::string_view("quiz")}};

} // namespace

SheetKind SheetKindFromSetting(uint32_t sheetKind)
{
    // Relies on the kinds being numbered from 0 without gaps and Quiz being the last; 3 gives the
    // cards.
    return sheetKind <= uint32_t(SheetKind::Quiz) ? SheetKind(sheetKind) : SheetKind::Cards;
}

std::string_view SheetKindName(SheetKind kind)
{
    return kNames[size_t(kind)].second;
}

std::optional<SheetKind> SheetKindNamed(std::string_view name)
{
    for (const auto& [kind, kindName] : kNames) {
        if (kindName == name)
            return kind;
    }
    return std::nullopt;
}

} // namespace saegimteul
