// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the arguments of saegimteul-print, split at each zero byte (no argument can hold
// one). Parsing needs no application object and must never crash; a parse that fails says why;
// one that succeeds gives options in their ranges, whose names of files and printers are byte for
// byte what the arguments said, and which, written back as arguments, parse to the very same
// options.

#include "FuzzCheck.h"
#include "app/PrintOptions.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace saegimteul;

namespace {

// More arguments than this only repeat what fewer show.
constexpr size_t kMaxArguments = 64;

using Mode = PrintOptions::Mode;

// Consecutive zero bytes give empty arguments, while one at the very end adds none: "a\0\0b"
// splits into "a", "" and "b", and "a\0" into "a" alone. Empty input gives no arguments, and bytes
// left over once the limit is reached are dropped.
std::vector<std::string> SplitArguments(std::string_view bytes)
{
    std::vector<std::string> args;
    while (!bytes.empty() && args.size() < kMaxArguments) {
        const size_t end = std::min(bytes.find('\0'), bytes.size());
        args.emplace_back(bytes.substr(0, end));
        // The last argument may have no zero byte after it; then end + 1 lies past the view, and
        // the cap keeps remove_prefix within its bounds.
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return args;
}

// Whether `value` is an argument as it stands, or the value of an "--option=value" one.
bool GivenAsIs(const std::string& value, const std::vector<std::string>& args)
{
    return std::any_of(args.begin(), args.end(), [&](const std::string& arg) {
        // The first "=" divides option from value, so "--pdf=a=b" accounts for the value "a=b".
        const size_t equals = arg.find('=');
        return arg == value || (arg.starts_with("--") && equals != arg.npos &&
                                std::string_view(arg).substr(equals + 1) == value);
    });
}

// Aborts at the first rule that `options` breaks. ArgumentsFor relies on some of these rules, so
// this has to run before it. `args` serves only to trace the names and the text back to the input.
void CheckRanges(const PrintOptions& options, const std::vector<std::string>& args)
{
    if (options.mode == Mode::Help || options.mode == Mode::Version ||
        options.mode == Mode::Layouts) {
        // In these modes nothing but the mode may differ from a default PrintOptions. ArgumentsFor
        // writes a single flag for them, so any other setting kept here would be lost on the way
        // back.
        PrintOptions answer;
        answer.mode = options.mode;
        FUZZ_CHECK(options == answer);
        return;
    }
    const bool makeList = options.mode == Mode::MakeList;
    FUZZ_CHECK(options.page >= 1);
    FUZZ_CHECK(options.copies >= 1 && options.copies <= 999); // as the dialog takes them
    FUZZ_CHECK(options.timeoutSeconds >= 1 && options.timeoutSeconds <= 3600);
    FUZZ_CHECK(!options.dpi ||
               (std::isfinite(*options.dpi) && *options.dpi > 0 && *options.dpi <= 2400));
    FUZZ_CHECK(!options.content || *options.content == PrintContent::HanjaOnly ||
               *options.content == PrintContent::HangulOnly ||
               *options.content == PrintContent::HanjaAndHangul ||
               *options.content == PrintContent::TwoSided);
    FUZZ_CHECK(!options.sheet || *options.sheet == SheetKind::Cards ||
               *options.sheet == SheetKind::Practice || *options.sheet == SheetKind::Quiz);
    for (const size_t which : {0, 1, 2, 3})
        FUZZ_CHECK(!options.offsets ||
                   std::abs(options.offsets->Tenths(PrinterOffsets::Offset(which))) <=
                       PrinterOffsets::kMaxTenths);
    // The calibration sheet stands in for a file: it excludes one here, and the next check excuses
    // it from the need for one.
    FUZZ_CHECK(
        !options.calibrationSheet ||
        ((options.mode == Mode::Printer || options.mode == Mode::Pdf) && options.file.empty()));
    FUZZ_CHECK(makeList || options.calibrationSheet || !options.file.empty());
    // Exactly one of text and file is given. An empty text still counts as given, because
    // has_value() is tested and not the content.
    FUZZ_CHECK(!makeList || options.text.has_value() != !options.file.empty());
    FUZZ_CHECK(!options.force || makeList);
    FUZZ_CHECK(!options.text || makeList);
    // Pdf is not among the modes that must name an output, so an empty one passes there and
    // ArgumentsFor writes it as an empty argument.
    FUZZ_CHECK(!(makeList || options.mode == Mode::Png) || !options.output.empty());
    FUZZ_CHECK(options.output.empty() ||
               (options.mode != Mode::List && options.mode != Mode::Check &&
                options.mode != Mode::Printer));
    FUZZ_CHECK(options.printer.empty() || options.mode == Mode::Printer);
    for (const std::string* name : {&options.file, &options.output, &options.printer})
        FUZZ_CHECK(name->empty() || GivenAsIs(*name, args));
    FUZZ_CHECK(!options.text || options.text->empty() || GivenAsIs(*options.text, args));
}

// Without a precision, to_chars writes a floating-point number in the shortest form that reads
// back to the same value, which lets the resolution and the offsets be compared exactly after the
// second parse. It adds no terminating zero, hence the string built up to `end`.
std::string Decimal(auto number)
{
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, number);
    FUZZ_CHECK(ec == std::errc());
    return std::string(text, end);
}

// Arguments that ask for `options` in the tool's own terms: each option once, in its "--option
// value" form, then the FILE or TEXT after "--".
std::vector<std::string> ArgumentsFor(const PrintOptions& options)
{
    switch (options.mode) {
    case Mode::Help:
        return {"--help"};
    case Mode::Version:
        return {"--version"};
    case Mode::Layouts:
        return {"--list-layouts"};
    default:
        break;
    }
    std::vector<std::string> args;
    // A value that is present but empty is still pushed, as an argument of its own; only a missing
    // one leaves the option bare.
    const auto add = [&](const char* option, std::optional<std::string> value = {}) {
        args.push_back(option);
        if (value)
            args.push_back(*value);
    };
    switch (options.mode) {
    case Mode::List:
        add("--list");
        break;
    case Mode::Check:
        add("--check");
        break;
    case Mode::MakeList:
        add("--make-list", options.output);
        break;
    case Mode::Png:
        add("--png", options.output);
        break;
    case Mode::Pdf:
        add(options.pdfRaster ? "--pdf-raster" : "--pdf", options.output);
        break;
    // Printer mode has no flag of its own: with no printer named, nothing is written, and the
    // second parse must arrive at this mode by default.
    default:
        if (!options.printer.empty())
            add("--printer", options.printer);
        break;
    }
    if (options.force)
        add("--force");
    if (options.text)
        add("--text", *options.text);
    if (options.thickLines)
        add("--thick-lines");
    if (options.fitReadings)
        add("--fit-readings");
    if (options.noFitReadings)
        add("--no-fit-readings");
    if (options.strokeInfo)
        add("--stroke-info");
    // These three are written even at their default values, so each mode that gets this far must
    // accept them.
    add("--page", Decimal(options.page));
    add("--copies", Decimal(options.copies));
    add("--timeout", Decimal(options.timeoutSeconds));
    if (options.dpi)
        add("--dpi", Decimal(*options.dpi));
    if (options.shuffle)
        add("--shuffle", Decimal(*options.shuffle));
    if (options.content) {
        // The last arm stands for TwoSided alone, since CheckRanges has already ruled out values
        // beyond the four.
        add("--content", *options.content == PrintContent::HanjaOnly        ? "hanja"
                         : *options.content == PrintContent::HangulOnly     ? "hangul"
                         : *options.content == PrintContent::HanjaAndHangul ? "both"
                                                                            : "duplex");
    }
    if (options.calibrationSheet)
        add("--calibration-sheet");
    if (options.flip)
        add("--flip", *options.flip == FlipEdge::Short ? "short" : "long");
    // The four offsets become one argument in index order, with a comma before each but the first:
    // 0.5, 0, -1 and 2.5 mm give "0.5,0,-1,2.5".
    if (options.offsets) {
        std::string offsets;
        for (const size_t which : {0, 1, 2, 3})
            offsets += (which ? "," : "") +
                       Decimal(options.offsets->Millimetres(PrinterOffsets::Offset(which)));
        add("--offset", offsets);
    }
    // The font is held as UTF-16 and the arguments as bytes, so it is converted to UTF-8.
    // CheckRanges does not look at it; only the comparison after the second parse covers it.
    if (options.font)
        add("--font", QString::fromStdU16String(*options.font).toStdString());
    if (!options.pages.empty())
        add("--pages", options.pages);
    if (options.layout)
        add("--layout", *options.layout);
    if (options.sheet)
        add("--sheet", std::string(SheetKindName(*options.sheet)));
    if (options.noWriting)
        add("--no-writing");
    if (options.noAnswers)
        add("--no-answers");
    // Behind "--" a file named "--list" is taken as a name and not as an option, so this pair has
    // to come last.
    if (!options.file.empty()) {
        args.push_back("--");
        args.push_back(options.file);
    }
    return args;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> args =
        SplitArguments(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    const std::optional<PrintOptions> options = ParsePrintOptions(args, error);
    if (!options) {
        // Together with the check after this block, this ties the message to the outcome: it is
        // filled exactly when the parse fails.
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(error.empty());
    CheckRanges(*options, args);

    // The options are compared, not the arguments, because the spelling may change: "--copies=2"
    // comes back as "--copies" and "2".
    const std::vector<std::string> again = ArgumentsFor(*options);
    const std::optional<PrintOptions> reparsed = ParsePrintOptions(again, error);
    FUZZ_CHECK(reparsed.has_value());
    FUZZ_CHECK(*reparsed == *options);
    return 0;
}
