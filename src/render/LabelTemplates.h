// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The label-template files of the field's label designers (glabels' XML format): a sheet's
// paper and the grid of its labels, read as card layouts.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace saegimteul {

// A paper size as a template file gives it, width × height in millimetres as the sheet lies.
struct PaperSize
{
    double widthMm;
    double heightMm;
};

// Paper sizes by their ids ("A4", "US-Letter", "A5", …).
using PaperSizes = std::map<std::string, PaperSize, std::less<>>;

// One template of a file: a rectangular label in one grid, "Brand Part" by name, or the name of
// another part of the same brand it is the same as.
struct LabelTemplate
{
    std::string brand;
    std::string part;
    std::string equivalent; // a part of `brand` this one copies; then nothing below is read
    std::string stock;      // what the stock is, in the file's words ("Business cards")
    std::string paperId;    // "A4", "US-Letter", or another id of the paper sizes
    PaperSize paper{};      // the sheet as the layout's numbers lie on it
    int32_t columns = 0;
    int32_t rows = 0;
    double cardWidthMm = 0;
    double cardHeightMm = 0;
    double leftMm = 0;
    double topMm = 0;
    double pitchXMm = 0;
    double pitchYMm = 0;
    double marginMm = 0;
    bool outlines = false; // our own files' saegimteul-outlines="true"; label stock has none

    // A layout saved under one word has that word as its brand and no part.
    std::string Name() const { return part.empty() ? brand : brand + ' ' + part; }
};

// More labels than a sheet has room for, even of the smallest: a template with more is at fault.
inline constexpr int64_t kMostTemplateLabels = 10000;

enum class TemplateRead
{
    Ok,         // every template of the file that is a rectangle in one grid is read
    Unreadable, // the file could not be opened; none is read
    Malformed,  // the file is no well-formed XML; none is read
    Incomplete, // one template or more had a value that is not one; the others are read
};

// What is wrong with a file that is not read through, for a line that names it.
struct TemplateFault
{
    int64_t line = 0; // 0 where the file as a whole is at fault
    std::string what;
};

// Reads the templates of `file` into `templates`, the papers named through `papers` (A4 and
// US-Letter are always known). Templates that are no single grid of rectangles (round labels,
// CDs, several grids on one sheet) are passed over. On anything but Ok, `fault` tells the first
// thing wrong.
TemplateRead ReadLabelTemplates(const std::filesystem::path& file, const PaperSizes& papers,
                                std::vector<LabelTemplate>& templates, TemplateFault& fault);

// The paper sizes of a `paper-sizes.xml` file, added to `papers`; a file that cannot be read adds
// none and says so as ReadLabelTemplates does.
TemplateRead ReadPaperSizes(const std::filesystem::path& file, PaperSizes& papers,
                            TemplateFault& fault);

} // namespace saegimteul
