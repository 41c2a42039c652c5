// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlist/DataFolder.h"

#include "toolkit/AsciiCase.h"
#include "toolkit/Utf8.h"
#include "toolkit/XdgFolder.h"

#include <system_error>

namespace saegimteul {

namespace fs = std::filesystem;

namespace {

// Wildcard match, "*" as any run and "?" as any one unit, A to Z without case.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name)
{
    size_t patternAt = 0;
    size_t nameAt = 0;
    size_t star = std::u16string_view::npos; // the last "*" seen, to fall back to
    size_t resume = 0;                       // where the name goes on after that "*"
    while (nameAt < name.size()) {
        // The "*" is tested before the plain comparison, since a "*" in the name itself would
        // otherwise use up the wildcard as one ordinary unit.
        if (patternAt < pattern.size() && pattern[patternAt] == u'*') {
            star = patternAt++;
            resume = nameAt;
        } else if (patternAt < pattern.size() &&
                   (pattern[patternAt] == u'?' ||
                    LowerAsciiLetter(pattern[patternAt]) == LowerAsciiLetter(name[nameAt]))) {
            ++patternAt;
            ++nameAt;
        } else if (star != std::u16string_view::npos) {
            // On a mismatch the last "*" takes one more unit and the rest is tried again: with
            // "*.txt" and "a.b.txt", the "." at 1 fits, "t" fails on "b", and the retries reach
            // the "." at 3, from where all fits.
            patternAt = star + 1;
            nameAt = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so only "*" may be left over, each standing for an empty run.
    while (patternAt < pattern.size() && pattern[patternAt] == u'*')
        ++patternAt;
    return patternAt == pattern.size();
}

} // namespace

const fs::path& ProgramFolder()
{
    // A failure is kept too: later calls return the same empty path without another try.
    static const fs::path folder = [] {
        std::error_code error;
        const fs::path executable = fs::read_symlink("/proc/self/exe", error);
        return error ? fs::path() : executable.parent_path();
    }();
    return folder;
}

fs::path ProgramDataFolder(std::string_view name)
{
    const fs::path beside = ProgramFolder() / name;
    std::error_code error;
    // With an empty program folder `beside` is just the relative `name`, and no installed folder
    // can be worked out from it.
    if (ProgramFolder().empty() || fs::is_directory(beside, error))
        return beside;
    // A program in /usr/bin has the parent /usr, which gives /usr/share/saegimteul/Data for
    // "Data".
    const fs::path installed = ProgramFolder().parent_path() / "share" / "saegimteul" / name;
    return fs::is_directory(installed, error) ? installed : beside;
}

fs::path DataFolder()
{
    return ProgramDataFolder("Data");
}

fs::path UserDataFolder()
{
    const fs::path data = XdgFolder("XDG_DATA_HOME", ".local/share");
    // Appending to an empty path would give a folder relative to the working directory.
    return data.empty() ? fs::path() : data / "Saegimteul" / "Data";
}

std::vector<fs::path> ListFilesMatching(const fs::path& folder, std::u16string_view pattern)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // The entry has an error code of its own, so that one whose type cannot be read is
        // skipped, while `error` ends the loop.
        std::error_code typeError;
        if (it->is_regular_file(typeError) &&
            MatchesWildcard(pattern, DecodeUtf8Lenient(it->path().filename().native())))
            files.push_back(it->path());
    }
    return files;
}

std::u16string NameFromPath(std::u16string_view path)
{
    // A path ending in "/" gives an empty name.
    const size_t separator = path.rfind(u'/');
    return std::u16string(separator == path.npos ? path : path.substr(separator + 1));
}

} // namespace saegimteul
