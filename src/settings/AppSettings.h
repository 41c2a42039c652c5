#pragma once

#include "Names.h"

#include <cstdint>
#include <filesystem>
#include <string>

// The three remembered choices. Read once at start and written once after the dialog has
// ended, from and to the per-user store `Saegimteul/settings.reg` in the configuration folder.
// Values outside the dialog's ranges are kept as they are and written back unchanged.
struct AppSettings
{
    uint32_t toPrint = 0; // what the cards show (render's ContentFromSetting reads it)
    uint32_t shuffle = 0; // 0: the file's order; otherwise the seed of a repeatable shuffle
    std::u16string fontName = kHangulFace; // face of the Hanja

    // Reads every value that the store holds in an accepted type and size; a missing or
    // unreadable value leaves its field as it was.
    void Load();
    // Writes the three values (the numbers as dword, the name up to its first null as a REG_SZ
    // without terminator) and keeps everything else in the store as it was. Replaces the file
    // atomically; when the folder cannot be written nothing changes and nothing is said.
    void Save() const;

    // $XDG_CONFIG_HOME/Saegimteul/settings.reg, else ~/.config/Saegimteul/settings.reg (a
    // relative XDG_CONFIG_HOME or HOME is ignored); empty when there is no home folder.
    static std::filesystem::path StorePath();
};
