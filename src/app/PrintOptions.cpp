// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PrintOptions.h"

#include "print/PrintJob.h"
#include "render/LayoutCatalog.h"
#include "wordlist/PageRange.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace saegimteul {

// Turns the command line into a PrintOptions, driven by the table kOptions: each row carries a
// function that checks a value and stores it. ParsePrintOptions registers the rows with Qt's
// parser, answers --help and its like at once, refuses a second job, runs the functions of the
// rows given, and only then checks how the options go together. JobNames and PrintHelp read the
// same table, so a new row reaches the parser, the messages and the option list by itself. The
// usage text below is written by hand and has to be kept in step.
const char* const kPrintUsage =
    "usage: saegimteul-print --list [--shuffle N] FILE\n"
    "       saegimteul-print --check [--font FACE] FILE\n"
    "       saegimteul-print --make-list OUT.txt [--force] (FILE | - | --text TEXT)\n"
    "       saegimteul-print --png OUT.png [--page P] [--dpi D] [--content "
    "hanja|hangul|both|duplex]"
    " [--layout NAME] [--sheet cards|practice|quiz] [--no-writing] [--no-answers] [--font FACE]"
    " [--shuffle N] [--thick-lines] [--[no-]fit-readings] FILE\n"
    "       saegimteul-print [--printer NAME | --pdf OUT.pdf | --pdf-raster OUT.pdf] [--copies N]"
    " [--pages RANGE] [--dpi D] [--timeout S]"
    " [--content hanja|hangul|both|duplex] [--flip long|short] [--offset FX,FY,BX,BY]"
    " [--layout NAME] [--sheet cards|practice|quiz] [--no-writing] [--no-answers] [--font FACE]"
    " [--shuffle N] [--thick-lines] [--[no-]fit-readings] [--stroke-info] FILE\n"
    "       saegimteul-print --calibration-sheet [--printer NAME | --pdf OUT.pdf] [--flip "
    "long|short]"
    " [--offset FX,FY,BX,BY] [--dpi D]\n"
    "       saegimteul-print --list-layouts | --help | --version\n";

namespace {

using Mode = PrintOptions::Mode;

// A whole decimal number in [low, high], nothing before or after it.
template<typename T>
std::optional<T> ParseNumber(const std::string& text, T low, T high)
{
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // For 1 to 999, "1000" parses but is above high, "5x" leaves ptr on the x, and a number too
    // big for T sets ec instead of wrapping. from_chars skips no spaces and takes no plus sign, so
    // " 5" and "+5" are refused too.
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<double> ParseDpi(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars also reads "inf" and "nan", hence the isfinite test: a NaN compares false with
    // both limits and would pass them. Fractions and exponents are fine, so "6e2" is 600.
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
    if (text == "duplex")
        return PrintContent::TwoSided;
    return std::nullopt;
}

// The ways an option takes its value (empty for a switch) into the options; false for a value it
// refuses.
using Take = bool (*)(PrintOptions& options, const std::string& value);

// The mode is a template argument, not a parameter, so that each instance is a plain function that
// fits Take and can stand in a constexpr row.
template<Mode mode>
bool Choose(PrintOptions& options, const std::string&)
{
    options.mode = mode;
    return true;
}

template<Mode mode, std::string PrintOptions::*into>
bool ChooseWith(PrintOptions& options, const std::string& value)
{
    options.mode = mode;
    options.*into = value;
    return true;
}

template<bool PrintOptions::*flag>
bool Switch(PrintOptions& options, const std::string&)
{
    options.*flag = true;
    return true;
}

// low and high must have the same type, since ParseNumber deduces one T from both; that is why the
// table writes int32_t(1) and not 1. A refused value leaves the member as it was.
template<auto member, auto low, auto high>
bool Number(PrintOptions& options, const std::string& value)
{
    const auto number = ParseNumber(value, low, high);
    if (number)
        options.*member = *number;
    return number.has_value();
}

// Shares Mode::Pdf and the output name with --pdf, so every later check on Mode::Pdf holds for
// both; only the flag tells them apart.
bool PdfRaster(PrintOptions& options, const std::string& value)
{
    options.pdfRaster = true;
    return ChooseWith<Mode::Pdf, &PrintOptions::output>(options, value);
}

bool Dpi(PrintOptions& options, const std::string& value)
{
    const std::optional<double> dpi = ParseDpi(value);
    if (dpi)
        options.dpi = dpi;
    return dpi.has_value();
}

bool Content(PrintOptions& options, const std::string& value)
{
    const std::optional<PrintContent> content = ParseContent(value);
    if (content)
        options.content = content;
    return content.has_value();
}

bool Flip(PrintOptions& options, const std::string& value)
{
    if (value == "long")
        options.flip = FlipEdge::Long;
    else if (value == "short")
        options.flip = FlipEdge::Short;
    // Neither branch above ran for another word, so flip is still unset when this returns false.
    return value == "long" || value == "short";
}

// Four millimetre offsets, each as PrinterOffsets takes them: within ±10.0 in steps of 0.1.
bool Offsets(PrintOptions& options, const std::string& value)
{
    // Filled apart from the options and copied only after all four numbers are accepted, so a bad
    // third number does not leave two new offsets behind.
    PrinterOffsets offsets;
    // split keeps empty parts: "1,,2,3" has four and fails on the empty one, while "1,2,3" has
    // three and fails on the count.
    const QStringList parts =
        QString::fromLatin1(value.data(), qsizetype(value.size())).split(u',');
    if (parts.size() != 4)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::string part = parts[i].toStdString();
        double mm = 0;
        const char* end = part.data() + part.size();
        // from_chars takes no plus sign, which the saved offsets may have.
        const bool plus = part.starts_with('+') && !part.starts_with("+-");
        // "+1.5" is read from the 1. "+-1.5" keeps its plus, so from_chars refuses it; with the
        // plus skipped it would pass as -1.5.
        const char* start = part.data() + (plus ? 1 : 0);
        auto [ptr, ec] = std::from_chars(start, end, mm);
        // Set comes last, so it is reached only with a number that fills the whole part. The
        // position i is cast to the enumerator, so the numbering of PrinterOffsets::Offset has to
        // follow the FX,FY,BX,BY order.
        if (part.empty() || ec != std::errc() || ptr != end ||
            offsets.Set(PrinterOffsets::Offset(i), mm) != PrinterOffsets::SetResult::Accepted)
            return false;
    }
    options.offsets = offsets;
    return true;
}

// Well formed, as far as can be told before the list is read: its pages are checked against the
// list's once it is loaded.
bool Pages(PrintOptions& options, const std::string& value)
{
    // Read only for the verdict: the range is dropped and the options keep the text. The largest
    // int32_t stands for the page count, which is not known yet.
    CPageRange range;
    if (ReadPageRange(QString::fromLatin1(value.data(), qsizetype(value.size())).toStdU16String(),
                      std::numeric_limits<int32_t>::max(), range) != PageRangeResult::Ok)
        return false;
    options.pages = value;
    return true;
}

bool Text(PrintOptions& options, const std::string& value)
{
    // An empty TEXT still sets the optional, so --text "" counts as given when ParsePrintOptions
    // weighs --text against FILE.
    options.text = value;
    return true;
}

bool Layout(PrintOptions& options, const std::string& value)
{
    options.layout = value; // looked up once the options are read, to name --list-layouts
    return true;
}

bool Sheet(PrintOptions& options, const std::string& value)
{
    // Stored before it is tested: an unknown name leaves sheet empty, and the false returned makes
    // ParsePrintOptions drop the options altogether.
    options.sheet = SheetKindNamed(value);
    return options.sheet.has_value();
}

bool Font(PrintOptions& options, const std::string& value)
{
    // The face name is decoded as UTF-8, unlike file names, which stay raw bytes. Bytes that are
    // not UTF-8 do not make the option fail.
    options.font = QString::fromUtf8(value.data(), qsizetype(value.size())).toStdU16String();
    return true;
}

// The role decides when ParsePrintOptions looks at a row: Answer rows first, then a count of the
// Job rows, then the values of all rows given. The calibration sheet is a Setting because it is
// combined with --printer or --pdf, which are jobs.
enum class Role
{
    Setting, // shapes the job
    Job,     // chooses the job: at most one is given
    Answer,  // answered at once, whatever else is given
};

// One option: its name without the dashes, the name of its value (empty for a switch), its line
// in --help, and how it takes its value.
struct OptionRow
{
    const char* name;
    // Never null: PrintHelp reads its first character, and an empty name is what tells Qt's parser
    // that the option takes no value.
    const char* value;
    Role role;
    Take take;
    const char* help;
};

// Typed to match the low limits they are paired with in the rows, as Number requires.
constexpr int32_t kMaxInt32 = std::numeric_limits<int32_t>::max();
constexpr uint32_t kMaxUint32 = std::numeric_limits<uint32_t>::max();

// Every option, in the order --help lists them.
constexpr OptionRow kOptions[] = {
    {"list", "", Role::Job, Choose<Mode::List>, "the cards in print order, then the page count"},
    {"check", "", Role::Job, Choose<Mode::Check>, "what will not print as written, by line"},
    {"make-list", "OUT.txt", Role::Job, ChooseWith<Mode::MakeList, &PrintOptions::output>,
     "a word list of the Hanja of FILE (-: stdin) or of --text"},
    {"png", "OUT.png", Role::Job, ChooseWith<Mode::Png, &PrintOptions::output>,
     "render one page as a PNG image"},
    {"pdf", "OUT.pdf", Role::Job, ChooseWith<Mode::Pdf, &PrintOptions::output>,
     "print every page into a PDF file, the cards as text"},
    {"pdf-raster", "OUT.pdf", Role::Job, PdfRaster,
     "print every page into a PDF file of the images a printer gets"},
    {"printer", "NAME", Role::Job, ChooseWith<Mode::Printer, &PrintOptions::printer>,
     "print on this CUPS printer, not the default one"},
    {"calibration-sheet", "", Role::Setting, Switch<&PrintOptions::calibrationSheet>,
     "print the sheet that shows a printer's offsets, both sides"},
    {"text", "TEXT", Role::Setting, Text, "the text --make-list takes the Hanja of"},
    {"force", "", Role::Setting, Switch<&PrintOptions::force>,
     "let --make-list replace an existing file"},
    {"page", "P", Role::Setting, Number<&PrintOptions::page, int32_t(1), kMaxInt32>,
     "the page --png renders, from 1 (1)"},
    {"dpi", "D", Role::Setting, Dpi, "dots per inch, to 2400 (PNG 2.6 px/mm, PDF 600)"},
    {"copies", "N", Role::Setting, Number<&PrintOptions::copies, int32_t(1), kMostCopies>,
     "copies of every page, 1 to 999 (1)"},
    {"pages", "RANGE", Role::Setting, Pages, "print these pages only, as 2,5-7 (every page)"},
    {"timeout", "S", Role::Setting,
     Number<&PrintOptions::timeoutSeconds, int32_t(1), int32_t(3600)>,
     "seconds to wait on a silent print server (30)"},
    {"content", "hanja|hangul|both|duplex", Role::Setting, Content,
     "what the cards show; duplex: the Hanja in front, the readings behind"},
    {"flip", "long|short", Role::Setting, Flip, "the edge two-sided sheets turn over"},
    {"offset", "FX,FY,BX,BY", Role::Setting, Offsets,
     "front and back offsets in mm, -10.0 to 10.0 (the printer's saved ones)"},
    {"layout", "NAME", Role::Setting, Layout,
     "how the cards lie on the paper: a4-50, or a label template"},
    {"font", "FACE", Role::Setting, Font, "the face of the Hanja"},
    {"sheet", "cards|practice|quiz", Role::Setting, Sheet,
     "what is printed: the cards, a writing practice sheet or a quiz"},
    {"no-writing", "", Role::Setting, Switch<&PrintOptions::noWriting>,
     "a quiz that asks for readings only, no Hanja to write"},
    {"no-answers", "", Role::Setting, Switch<&PrintOptions::noAnswers>,
     "a quiz without its answer page"},
    {"shuffle", "N", Role::Setting, Number<&PrintOptions::shuffle, uint32_t(0), kMaxUint32>,
     "the seed of a shuffle; 0 keeps the file's order"},
    {"thick-lines", "", Role::Setting, Switch<&PrintOptions::thickLines>,
     "draw the outlines 0.2 mm wide"},
    {"fit-readings", "", Role::Setting, Switch<&PrintOptions::fitReadings>,
     "shrink and wrap a reading wider than its box to fit (the default)"},
    {"no-fit-readings", "", Role::Setting, Switch<&PrintOptions::noFitReadings>,
     "draw each reading on one line, cut at its box's edges"},
    {"stroke-info", "", Role::Setting, Switch<&PrintOptions::strokeInfo>,
     "show each Hanja's strokes and radical under its reading on duplex backs"},
    {"list-layouts", "", Role::Answer, Choose<Mode::Layouts>,
     "the layouts: name, paper, columns x rows, card size in mm"},
    {"help", "", Role::Answer, Choose<Mode::Help>, "show this help"},
    {"version", "", Role::Answer, Choose<Mode::Version>, "show the version"},
};

// Arguments reach Qt's parser as Latin-1, one character a byte, so that every value comes back
// byte for byte, a file name that is not UTF-8 too.
QString FromBytes(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

std::string ToBytes(const QString& text)
{
    // Undoes FromBytes without loss, because text made there holds no character above U+00FF.
    // Other text could lose characters here.
    return text.toLatin1().toStdString();
}

std::string Dashed(const OptionRow& row)
{
    return std::string("--") + row.name;
}

// "--list, --check … and --printer"
std::string JobNames()
{
    std::vector<std::string> names;
    for (const OptionRow& row : kOptions) {
        if (row.role == Role::Job)
            names.push_back(Dashed(row));
    }
    std::string joined;
    // Nothing goes before the first name, " and " before the last, ", " before those between:
    // three names a, b, c give "a, b and c".
    for (size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? "" : i + 1 < names.size() ? ", " : " and ") + names[i];
    return joined;
}

// The pointer leads into kOptions and so stays valid for the whole run; it is null for a name no
// row has.
const OptionRow* FindRow(const QString& name)
{
    const auto found =
        std::find_if(std::begin(kOptions), std::end(kOptions),
                     [&](const OptionRow& row) { return name == QLatin1StringView(row.name); });
    return found == std::end(kOptions) ? nullptr : found;
}

} // namespace

std::optional<PrintOptions> ParsePrintOptions(const std::vector<std::string>& args,
                                              std::string& error)
{
    QCommandLineParser parser;
    // The options come first: whatever follows the first FILE or TEXT counts as one too.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // A row with a value name makes the parser demand a value. --help and --version are ordinary
    // rows as well, so that they are answered by the loop below and not by Qt.
    for (const OptionRow& row : kOptions)
        parser.addOption(
            {QString::fromLatin1(row.name), QString(), QString::fromLatin1(row.value)});
    QStringList arguments = {QString()}; // where the parser expects the program's name
    for (const std::string& arg : args)
        arguments += FromBytes(arg);
    // parse() only reports failure, where process() would print the message and end the program
    // itself. It fails on an unknown option or a missing value, and so comes before even --help.
    if (!parser.parse(arguments)) {
        // The message can quote an argument as FromBytes made it; ToBytes gives the user's own
        // bytes back.
        error = ToBytes(parser.errorText());
        return std::nullopt;
    }

    PrintOptions options;
    // Runs before any value is checked, so "--dpi 0 --help" shows the help. When several answers
    // are asked for, the first in the table wins: --help before --version.
    for (const OptionRow& row : kOptions) {
        if (row.role == Role::Answer && parser.isSet(QString::fromLatin1(row.name))) {
            row.take(options, {});
            return options;
        }
    }
    // A name is listed once for each time it was given, so "--pdf a.pdf --pdf b.pdf" counts as two
    // jobs and is refused, just as --pdf with --png is. FindRow cannot return null here, because
    // the parser knows only names from the table.
    const QStringList given = parser.optionNames();
    if (std::count_if(given.begin(), given.end(),
                      [](const QString& name) { return FindRow(name)->role == Role::Job; }) > 1) {
        error = "choose one of " + JobNames();
        return std::nullopt;
    }
    // Goes in table order, not in the order given, so with two bad values the error names the one
    // whose row comes first. The order does not affect the mode, since at most one job is left by
    // now.
    for (const OptionRow& row : kOptions) {
        const QString name = QString::fromLatin1(row.name);
        if (!parser.isSet(name))
            continue;
        // For an option given twice the parser returns the last value: "--copies 2 --copies 3"
        // makes 3 copies, and the 2 is never checked. A switch gets an empty string.
        const std::string value = ToBytes(parser.value(name));
        if (!row.take(options, value)) {
            error = "bad value for " + Dashed(row) + ": " + value;
            return std::nullopt;
        }
    }

    // With no job option the mode is still Printer, its default, so a bare FILE goes to the
    // printer.
    const bool makeList = options.mode == Mode::MakeList;
    const QStringList rest = parser.positionalArguments();
    // Options after FILE land here too: "words.txt --copies 2" gives three arguments, which is why
    // the messages say where the options belong.
    if (rest.size() > 1) {
        error = makeList ? "at most one FILE, after the options"
                         : "exactly one word-list FILE, after the options";
        return std::nullopt;
    }
    if (!rest.isEmpty())
        options.file = ToBytes(rest.front());
    // Stands before the calibration branch returns, so an unknown layout is refused there as well.
    if (options.layout && !CLayoutCatalog::Shared().Find(*options.layout)) {
        error = "no layout named " + *options.layout + "; --list-layouts lists them";
        return std::nullopt;
    }
    // Has to come before the demand for a FILE below, since this sheet is printed without a word
    // list. Given alone, --calibration-sheet passes the mode check because Printer is the default.
    if (options.calibrationSheet) {
        if (options.mode != Mode::Printer && options.mode != Mode::Pdf) {
            error = "--calibration-sheet goes to a printer or a PDF file only";
            return std::nullopt;
        }
        if (!options.file.empty()) {
            error = "--calibration-sheet takes no FILE";
            return std::nullopt;
        }
        if (!options.pages.empty()) {
            error = "--calibration-sheet takes no --pages";
            return std::nullopt;
        }
        return options;
    }
    // MakeList is let through because its text may come from --text; its own check follows below.
    if (options.file.empty() && !makeList) {
        error = "no word-list FILE given";
        return std::nullopt;
    }
    if (options.force && !makeList) {
        error = "--force goes with --make-list only";
        return std::nullopt;
    }
    if (!options.pages.empty() && options.mode != Mode::Printer && options.mode != Mode::Pdf) {
        error = "--pages goes to a printer or a PDF file only";
        return std::nullopt;
    }
    if (options.text && !makeList) {
        error = "--text goes with --make-list only";
        return std::nullopt;
    }
    // The two sides are equal when both sources are given or neither is. With --text alone it is
    // true == false, which passes; with neither it is false == false, an error. "-" is a FILE like
    // any other here.
    if (makeList && options.text.has_value() == !options.file.empty()) {
        error = options.text ? "--make-list takes --text or a FILE, not both"
                             : "--make-list needs a FILE, - for standard input, or --text";
        return std::nullopt;
    }
    // The parser has already made sure a value is there, so this catches an empty one, as in --png
    // "".
    if ((options.mode == Mode::Png || makeList) && options.output.empty()) {
        error = makeList ? "--make-list needs an output file" : "--png needs an output file";
        return std::nullopt;
    }
    return options;
}

std::string PrintHelp()
{
    const auto synopsis = [](const OptionRow& row) {
        return *row.value ? Dashed(row) + ' ' + row.value : Dashed(row);
    };
    // The widest left column is found first, so width + 2 - left.size() below cannot wrap around.
    // The widest is the --content row with 34 characters; "--list" has 6, gets 30 spaces, and its
    // help starts after 38 characters like every other.
    size_t width = 0;
    for (const OptionRow& row : kOptions)
        width = std::max(width, synopsis(row).size());
    std::string help = kPrintUsage;
    help += "\noptions (those left out take the saved settings):\n";
    for (const OptionRow& row : kOptions) {
        const std::string left = synopsis(row);
        help += "  " + left + std::string(width + 2 - left.size(), ' ') + row.help + '\n';
    }
    help += "\nexit codes: 0 done, 1 failed (the reason on standard error), 2 bad usage\n";
    return help;
}

} // namespace saegimteul
