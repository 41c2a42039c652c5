// SPDX-License-Identifier: GPL-3.0-or-later
// Prints DataFolder() as seen from wherever this program is put: installed_tree.sh puts it in an
// installed tree's bin/, and beside a Data folder, to see which folder of lists a program finds.

#include "wordlist/DataFolder.h"

#include <cstdio>

int main()
{
    return std::puts(saegimteul::DataFolder().c_str()) < 0 ? 1 : 0;
}
