// SPDX-License-Identifier: GPL-3.0-or-later
// saegimteul-datagen, run by the build: makes the program's Hanja data from Debian's tables.
// Reads Unihan's text (the Unihan_*.txt files one after another) on standard input, and writes
// the program's table of it (CompactUnihan) into TABLE and the word lists of the basic Hanja for
// education into the folder LISTS ("교육용 기초한자 *.txt").

#include "toolkit/PosixFile.h"
#include "wordlist/EducationLists.h"
#include "wordlist/HanjaReadings.h"
#include "wordlist/UnihanTable.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

using namespace saegimteul;

namespace {

constexpr size_t kMaxInputBytes = size_t(1) << 30;

// What Unihan.txt says of itself before its lines.
// The Unicode licence asks a modified data file to say so.
constexpr char kUnihanHeader[] =
    "# Modified from the Unicode Han database (Unihan) as Debian's unicode-data ships it, for\n"
    "# Saegimteul's readings, stroke counts and radicals: of its fields only kTotalStrokes (the\n"
    "# last count), kRSUnicode (the first radical, as its ideograph from CJKRadicals.txt),\n"
    "# kKoreanEducationHanja (as E) and kHangul are kept, a line a character:\n"
    "# code point, strokes, radical, E, kHangul, separated by tabs.\n"
    "# Unicode licence: https://www.unicode.org/license.txt\n";

int Fail(const std::string& what, const std::error_code& cause)
{
    std::fprintf(stderr, "saegimteul-datagen: %s: %s\n", what.c_str(),
                 cause ? std::strerror(cause.value()) : "too large");
    return 1;
}

bool WriteFile(const std::filesystem::path& path, std::string_view bytes, std::error_code& cause)
{
    CFileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0) {
        cause = SystemCause();
        return false;
    }
    return WriteAll(file.Get(), bytes, cause) && file.Close(cause);
}

// The copyright and version lines of Unihan's own headers, each once.
std::string UnihanNotices(std::string_view unihan)
{
    std::string notices;
    for (size_t start = 0; start < unihan.size();) {
        const size_t end = std::min(unihan.find('\n', start), unihan.size());
        const std::string_view line = unihan.substr(start, end - start);
        start = end + 1;
        if (line.starts_with('#') &&
            (line.find("©") != line.npos || line.find("Unicode version") != line.npos) &&
            notices.find(line) == notices.npos) {
            notices += line;
            notices += '\n';
        }
    }
    return notices;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("usage: bzcat Unihan_*.txt.bz2 | saegimteul-datagen CJKRadicals.txt hanja.txt"
                   " TABLE LISTS\n",
                   stderr);
        return 2;
    }
    const std::filesystem::path radicals = argv[1];
    const std::filesystem::path hanjaTable = argv[2];
    const std::filesystem::path table = argv[3];
    const std::filesystem::path lists = argv[4];
    std::error_code cause;
    const std::optional<std::string> unihan = ReadToEnd(STDIN_FILENO, kMaxInputBytes, cause);
    if (!unihan)
        return Fail("standard input", cause);
    const std::optional<std::string> radicalText = ReadWholeFile(radicals.c_str(), 1 << 20, cause);
    if (!radicalText)
        return Fail(radicals, cause);

    std::filesystem::create_directories(table.parent_path(), cause);
    std::filesystem::create_directories(lists, cause);
    if (!WriteFile(table,
                   kUnihanHeader + UnihanNotices(*unihan) + CompactUnihan(*unihan, *radicalText),
                   cause))
        return Fail(table, cause);

    // Read back as the program reads it.
    CUnihanTable unihanTable;
    if (!unihanTable.Load(table, cause))
        return Fail(table, cause);
    CHanjaReadings readings;
    if (!readings.Load(hanjaTable, cause))
        return Fail(hanjaTable, cause);
    for (const BundledList& list : MakeEducationLists(unihanTable, readings)) {
        const std::filesystem::path path = lists / list.name;
        if (!WriteFile(path, list.bytes, cause))
            return Fail(path, cause);
    }
    return 0;
}
