#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the repository (code, build files, scripts, manual pages) says its licence
# in an SPDX line near its top, so that a file copied out of the tree still says it.
#   licence_lines.sh SOURCE_DIR
# Exits 77 (skipped) outside a git checkout, where the tracked files cannot be listed.
set -euo pipefail
source_dir=$1
if ! files=$(git -C "$source_dir" ls-files 2>/dev/null); then
    echo "SKIP: $source_dir is not a git checkout"
    exit 77
fi
missing=0
while IFS= read -r file; do
    case $file in
    fuzz/corpus/* | tests/data/*) continue ;;
    *.h | *.cpp | *.cmake | *CMakeLists.txt | *.sh | *.1 | tools/* | .ci/run | res/completion/*) ;;
    *) continue ;;
    esac
    if ! head -n 3 "$source_dir/$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
        echo "no licence line: $file"
        missing=1
    fi
done <<<"$files"
exit "$missing"
