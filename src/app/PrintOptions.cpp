#include "PrintOptions.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <limits>

const char* const kPrintUsage =
    "usage: saegimteul-print --list [--shuffle N] FILE\n"
    "       saegimteul-print --check [--font FACE] FILE\n"
    "       saegimteul-print --make-list OUT.txt [--force] [TEXT]\n"
    "       saegimteul-print --png OUT.png [--page P] [--dpi D] [--content hanja|hangul|both]"
    " [--font FACE] [--shuffle N] [--thick-lines] [--fit-readings] FILE\n"
    "       saegimteul-print [--printer NAME | --pdf OUT.pdf | --pdf-raster OUT.pdf] [--copies N]"
    " [--dpi D] [--timeout S]"
    " [--content hanja|hangul|both] [--font FACE] [--shuffle N] [--thick-lines] [--fit-readings]"
    " FILE\n";

namespace {

// A whole decimal number in [low, high], nothing before or after it.
template<typename T>
std::optional<T> ParseNumber(const std::string& text, T low, T high)
{
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<double> ParseDpi(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Up to 2400 dpi: a page there is already about 2 GB of pixels.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0 ||
        value > 2400)
        return std::nullopt;
    return value;
}

std::optional<PrintContent> ParseContent(const std::string& text)
{
    if (text == "hanja")
        return PrintContent::HanjaOnly;
    if (text == "hangul")
        return PrintContent::HangulOnly;
    if (text == "both")
        return PrintContent::HanjaAndHangul;
    return std::nullopt;
}

} // namespace

std::optional<PrintOptions> ParsePrintOptions(const std::vector<std::string>& args,
                                              std::string& error)
{
    PrintOptions options;
    bool modeGiven = false;
    auto setMode = [&](PrintOptions::Mode mode) {
        if (modeGiven) {
            error = "choose one of --list, --check, --make-list, --png, --pdf, --pdf-raster and "
                    "--printer";
            return false;
        }
        modeGiven = true;
        options.mode = mode;
        return true;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg[0] != '-' || arg == "--") {
            const size_t first = arg == "--" ? i + 1 : i;
            if (args.size() - first > 1) {
                error = options.mode == PrintOptions::Mode::MakeList
                            ? "at most one TEXT, after the options"
                            : "exactly one word-list FILE, after the options";
                return std::nullopt;
            }
            if (first < args.size())
                options.file = args[first];
            break;
        }
        if (arg == "--list" || arg == "--check") {
            if (!setMode(arg == "--list" ? PrintOptions::Mode::List : PrintOptions::Mode::Check))
                return std::nullopt;
            continue;
        }
        if (arg == "--force") {
            options.force = true;
            continue;
        }
        if (arg == "--thick-lines") {
            options.thickLines = true;
            continue;
        }
        if (arg == "--fit-readings") {
            options.fitReadings = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (arg == "--png") {
            ok = setMode(PrintOptions::Mode::Png);
            options.output = value;
        } else if (arg == "--make-list") {
            ok = setMode(PrintOptions::Mode::MakeList);
            options.output = value;
        } else if (arg == "--pdf" || arg == "--pdf-raster") {
            ok = setMode(PrintOptions::Mode::Pdf);
            options.output = value;
            options.pdfRaster = arg == "--pdf-raster";
        } else if (arg == "--printer") {
            ok = setMode(PrintOptions::Mode::Printer);
            options.printer = value;
        } else if (arg == "--page") {
            auto page = ParseNumber<int32_t>(value, 1, std::numeric_limits<int32_t>::max());
            ok = page.has_value();
            options.page = page.value_or(1);
        } else if (arg == "--timeout") {
            auto seconds = ParseNumber<int32_t>(value, 1, 3600);
            ok = seconds.has_value();
            options.timeoutSeconds = seconds.value_or(30);
        } else if (arg == "--copies") {
            auto copies = ParseNumber<int32_t>(value, 1, 100);
            ok = copies.has_value();
            options.copies = copies.value_or(1);
        } else if (arg == "--shuffle") {
            options.shuffle = ParseNumber<uint32_t>(value, 0, std::numeric_limits<uint32_t>::max());
            ok = options.shuffle.has_value();
        } else if (arg == "--dpi") {
            options.dpi = ParseDpi(value);
            ok = options.dpi.has_value();
        } else if (arg == "--content") {
            options.content = ParseContent(value);
            ok = options.content.has_value();
        } else if (arg == "--font") {
            options.font =
                QString::fromUtf8(value.data(), qsizetype(value.size())).toStdU16String();
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        if (!ok) {
            if (error.empty())
                error = "bad value for " + arg + ": " + value;
            return std::nullopt;
        }
    }
    const bool makeList = options.mode == PrintOptions::Mode::MakeList;
    if (options.file.empty() && !makeList) {
        error = "no word-list FILE given";
        return std::nullopt;
    }
    if (options.force && !makeList) {
        error = "--force goes with --make-list only";
        return std::nullopt;
    }
    if ((options.mode == PrintOptions::Mode::Png || makeList) && options.output.empty()) {
        error = makeList ? "--make-list needs an output file" : "--png needs an output file";
        return std::nullopt;
    }
    return options;
}
