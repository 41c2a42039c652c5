// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Names.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace saegimteul {

// The remembered choices: the three of the dialog's steps, the two options beside the preview,
// how two-sided cards are printed and what their backs show, and where a list was last opened
// from. Read once at start and
// written once after the dialog has ended, from and to the per-user store `Saegimteul/settings.reg`
// in the configuration folder. Values outside the dialog's ranges are kept as they are and written
// back unchanged.
struct AppSettings
{
    // What the cards show (render's ContentFromSetting reads it): 0 the Hanja, 1 the Hangul, 2
    // both, 3 two-sided (the Hanja on the fronts, the readings on the backs); any other value
    // shows no card text.
    uint32_t toPrint = 0;
    uint32_t shuffle = 0; // 0: the file's order; otherwise the seed of a repeatable shuffle
    std::u16string fontName = kHangulFace; // face of the Hanja
    uint32_t thickLines = 0;               // not 0: the outlines are drawn 0.2 mm wide on paper
    uint32_t fitReadings = 1; // not 0: a reading wider than its box shrinks and wraps to fit it
    uint32_t flipEdge = 0; // how two-sided sheets turn: 0 over the long edge, 1 over the short one
    // Not 0: a printer without a duplex unit, which prints all the fronts and then all the backs,
    // is given the backs last sheet first.
    uint32_t backsReversed = 0;
    // Not 0: a two-sided back shows each Hanja's stroke count and radical under its reading.
    uint32_t strokeInfo = 0;
    // The folder the last list opened from outside the folders of lists came from, where the
    // next one is looked for; empty until one has been.
    std::u16string otherListFolder = {};
    // The name of the layout the cards are laid out in; empty until one is chosen, which is the
    // default page (render's StyleFromSettings reads it).
    std::u16string layout = {};
    // What a job prints (render's SheetKindFromSetting reads it): 0 the cards, 1 the writing
    // practice sheet, 2 the quiz.
    uint32_t sheetKind = 0;
    uint32_t noWriting = 0; // not 0: the quiz asks for no Hanja to be written
    uint32_t noAnswers = 0; // not 0: the quiz is printed without its answers

    // Reads every value that the store holds in an accepted type and size; a missing or
    // unreadable value leaves its field as it was.
    void Load();
    // Writes the three values (the numbers as dword, the name up to its first null as a REG_SZ
    // without terminator), the other eight as dwords once each is not its default or in the
    // store, and the folder of lists opened elsewhere and the layout as REG_SZ values once each is
    // not empty or in the store, so that a store never written with them stays as it was; keeps everything else
    // in the store as it was. Replaces the file atomically (see UpdateStoreFile); when the folder
    // cannot be written nothing changes and nothing is said.
    void Save() const;

    // $XDG_CONFIG_HOME/Saegimteul/settings.reg, else ~/.config/Saegimteul/settings.reg (a
    // relative XDG_CONFIG_HOME or HOME is ignored); empty when there is no home folder.
    static std::filesystem::path StorePath();
};

} // namespace saegimteul
