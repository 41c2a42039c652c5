// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageStyle.h"
#include "render/SheetKind.h"
#include "settings/PrinterOffsets.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saegimteul {

// What one run of saegimteul-print is asked to do. Options left out take the saved settings.
struct PrintOptions
{
    enum class Mode
    {
        List,     // the cards in print order, then the page count
        Check,    // what in the list makes no card or cannot be drawn in its face, by line
        MakeList, // a word list made from the Hanja of a text
        Png,      // one page as a PNG image
        Pdf,      // the whole job into a PDF file: as vector graphics, or images with pdfRaster
        Printer,  // the whole job to a CUPS printer
        Layouts,  // the layouts --layout takes, one a line, on standard output
        Help,     // the usage and every option, on standard output
        Version,  // the program's version, on standard output
    };

    Mode mode = Mode::Printer;
    std::string file;              // the word list; for MakeList the text's file, "-" for stdin
    std::string output;            // the PNG, PDF or made word-list file
    bool pdfRaster = false;        // the PDF holds the images a printer is sent (--pdf-raster)
    bool calibrationSheet = false; // Printer or Pdf: the calibration sheet, not a word list
    bool force = false;            // MakeList replaces an existing file
    bool thickLines = false;       // outlines 0.2 mm wide; else as saved
    bool fitReadings = false;      // long readings shrunk and wrapped to fit; else as saved
    bool noFitReadings = false;    // long readings on one line, cut at their box, this run
    bool strokeInfo = false;       // strokes and radicals under the backs' readings; else as saved
    std::string printer;           // empty: the default printer
    int32_t page = 1;              // counted from 1
    std::optional<double> dpi;     // PNG and PDF resolution
    int32_t copies = 1;
    std::string pages; // the pages to print, as ReadPageRange reads them; empty: every page
    int32_t timeoutSeconds = 30; // a print server silent this long ends the tool
    std::optional<PrintContent> content;
    std::optional<std::u16string> font;    // face of the Hanja text
    std::optional<std::string> text;       // MakeList: the text itself (--text), not a file
    std::optional<uint32_t> shuffle;       // seed; 0 keeps the file order
    std::optional<FlipEdge> flip;          // how two-sided sheets are turned
    std::optional<PrinterOffsets> offsets; // in place of the printer's saved ones
    std::optional<std::string> layout;     // the name of a layout of the catalog
    std::optional<SheetKind> sheet;        // the cards or a sheet of the list's items
    bool noWriting = false;                // the quiz asks for no Hanja; else as saved
    bool noAnswers = false;                // the quiz has no answer pages; else as saved

    bool operator==(const PrintOptions&) const = default;
};

// Reads the arguments after the program name. The file names come out byte for byte as given,
// whatever their encoding. With --help or --version nothing else given is looked at, as long as
// every option is known and has its value. On a usage error returns nothing and sets `error` to
// the reason, which names the option or the value at fault.
std::optional<PrintOptions> ParsePrintOptions(const std::vector<std::string>& args,
                                              std::string& error);

// The usage lines shown with exit code 2.
extern const char* const kPrintUsage;

// What --help shows: the usage lines, then every option on a line of its own.
std::string PrintHelp();

} // namespace saegimteul
