// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the whole-process figures: a program that parses a list with inih as a C/C++
// user would, keeping every entry it hands over, and exits.   bench_inih_parse FILE

#include <ini.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

int KeepEntry(void* user, const char* section, const char* name, const char* value)
{
    auto* entries = static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
    (void)section;
    entries->emplace_back(name ? name : "", value ? value : "");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_inih_parse FILE\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    if (ini_parse(argv[1], KeepEntry, &entries) < 0)
        return 1;
    std::printf("%zu\n", entries.size());
    return 0;
}
