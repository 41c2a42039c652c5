#pragma once

#include "Names.h"

#include <cstdint>
#include <filesystem>
#include <string>

// The remembered choices: the three of the dialog's steps and the two options beside the preview.
// Read once at start and written once after the dialog has ended, from and to the per-user store
// `Saegimteul/settings.reg` in the configuration folder. Values outside the dialog's ranges are
// kept as they are and written back unchanged.
struct AppSettings
{
    uint32_t toPrint = 0; // what the cards show (render's ContentFromSetting reads it)
    uint32_t shuffle = 0; // 0: the file's order; otherwise the seed of a repeatable shuffle
    std::u16string fontName = kHangulFace; // face of the Hanja
    uint32_t thickLines = 0;               // not 0: the outlines are drawn 0.2 mm wide on paper
    uint32_t fitReadings = 0;              // not 0: a reading wider than its box is shrunk to fit

    // Reads every value that the store holds in an accepted type and size; a missing or
    // unreadable value leaves its field as it was.
    void Load();
    // Writes the three values (the numbers as dword, the name up to its first null as a REG_SZ
    // without terminator), and the two options as dwords once either is on or in the store, so
    // that a store never written with them stays as it was; keeps everything else in the store
    // as it was. Replaces the file
    // atomically, first removing the temporary files that saves killed before their end left
    // beside it; when the folder cannot be written nothing changes and nothing is said.
    void Save() const;

    // $XDG_CONFIG_HOME/Saegimteul/settings.reg, else ~/.config/Saegimteul/settings.reg (a
    // relative XDG_CONFIG_HOME or HOME is ignored); empty when there is no home folder.
    static std::filesystem::path StorePath();
};
