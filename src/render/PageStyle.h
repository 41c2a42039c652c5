// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"
#include "render/SheetKind.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace saegimteul {

struct AppSettings;

// What each card shows. The first four are the values of the stored setting `toPrint`, which
// are also the places of the content choices in the dialog.
enum class PrintContent : uint32_t
{
    HanjaOnly = 0,
    HangulOnly = 1,
    HanjaAndHangul = 2,
    TwoSided = 3, // "양면": the Hanja on the front of each sheet, the readings on its back
    NoText = 0xFFFF'FFFF, // a stored value the program does not know: outlines and header only
};

// The content that the stored `toPrint` stands for; NoText for any value but the first four.
// The stored value itself is kept as it is, so a foreign one goes back to the file unchanged.
PrintContent ContentFromSetting(uint32_t toPrint);

// How a two-sided sheet is turned over to read its back, the values of the stored `flipEdge`.
enum class FlipEdge : uint32_t
{
    // Over the sheet's long edge: a landscape page's rows mirror, a portrait page's columns.
    Long = 0,
    Short = 1, // over its short edge: the other way round
};

// The edge the stored `flipEdge` stands for; the long one for any value it does not know.
FlipEdge FlipEdgeFromSetting(uint32_t flipEdge);

// What the page drawing takes from the remembered settings.
struct PageStyle
{
    PrintContent content = PrintContent::HanjaOnly;
    std::u16string fontName; // face of the Hanja text; empty means kHanjaFace
    bool thickLines = false; // outlines kThickLineMm wide (at least one pixel), else one pixel
    // A reading wider than its box shrinks, down to half its height, then wraps at its spaces.
    bool fitReadings = true;
    FlipEdge flipEdge = FlipEdge::Long; // where a back's readings lie behind their cards
    // Under a back's reading, its Hanja's stroke count and radical as the list looked them up
    // (CWordList::LookUpStrokes).
    bool strokeInfo = false;
    CardLayout layout = DefaultLayout(); // where the cards lie on the page
    SheetKind sheet = SheetKind::Cards;  // the cards, or a sheet of the list's items
    bool noWriting = false;              // a quiz asks for no Hanja to be written
    bool noAnswers = false;              // a quiz leaves its answer pages out
};

// How wide thick outlines are, centred on the one-pixel ones.
inline constexpr double kThickLineMm = 0.2;

// The layout the stored `layout` names, a built-in's or a template's; the default for an empty
// or unknown name.
const CardLayout& LayoutFromSetting(std::u16string_view name);

// The style of the remembered settings.
PageStyle StyleFromSettings(const AppSettings& settings);

} // namespace saegimteul
