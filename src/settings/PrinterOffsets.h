// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace saegimteul {

class CRegStore;

// One printer's calibration: how far the page is moved on the sheet, in millimetres across (x)
// and down (y), on the fronts of its sheets and on their backs, to make up for where the printer
// puts it. Each offset is from -10.0 to +10.0 in steps of 0.1, kept as whole tenths of a
// millimetre so that every step is exact; none can be set to anything else.
//
// In the settings store they are the REG_SZ values `frontOffsetX`, `frontOffsetY`, `backOffsetX`
// and `backOffsetY` of the printer's own key (PrinterKeyPath), each the millimetres with one
// decimal, as "-1.5": a text reads as it is meant in the file and in a registry editor alike and
// gives back exactly the tenths written, where a dword of tenths would show -0.1 as ffffffff.
// Reading takes them in the types and sizes a text setting is taken in (StoreValues.h), with a
// sign or not and any number of decimals past the first that are 0 ("+2", "0.30"). Saving one
// printer's offsets keeps every other key and value, the printer's own other values included;
// nothing removes a printer's key, so a printer that is gone keeps its offsets in the file.
struct PrinterOffsets
{
    enum Offset : size_t
    {
        FrontX,
        FrontY,
        BackX,
        BackY,
    };
    enum class SetResult
    {
        Accepted,
        OutOfRange,  // beyond ±10.0 mm, or not a number
        NotInTenths, // between two steps of 0.1 mm
    };
    enum class SaveResult
    {
        Saved,
        NameRefused, // no key can be named after it (PrinterKeyPath)
        NotWritten,  // the store could not be read or written; it is as it was
    };

    static constexpr int kMaxTenths = 100;

    // Sets one offset to `millimetres`, the nearest tenth within a rounding error of a double;
    // when refused, it stays as it was.
    SetResult Set(Offset which, double millimetres);
    int Tenths(Offset which) const { return m_tenths[which]; }
    double Millimetres(Offset which) const { return m_tenths[which] / 10.0; }

    // The printer's offsets from the store file of AppSettings::StorePath; each one the file does
    // not hold as an offset leaves its field as it was.
    void Load(std::u16string_view printerName);
    // The four offsets into the printer's key of that file, replaced as AppSettings::Save does it.
    SaveResult Save(std::u16string_view printerName) const;

    // The same with a store in memory. Write is false, changing nothing, for a refused name.
    void Read(const CRegStore& store, std::u16string_view printerName);
    bool Write(CRegStore& store, std::u16string_view printerName) const;

    bool operator==(const PrinterOffsets&) const = default;

private:
    std::array<int, 4> m_tenths{};
};

} // namespace saegimteul
