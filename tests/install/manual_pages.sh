#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the installed manual pages with man and groff, which must have nothing to say, and
# checks that saegimteul-print's page has an entry for every option its --help lists and none
# for an option it does not.
#   manual_pages.sh PREFIX
set -euo pipefail
prefix=$1
pages=$prefix/share/man/man1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for page in saegimteul saegimteul-print; do
    file=$pages/$page.1.gz
    [[ -f "$file" ]] || fail "$file is not installed"
    said=$(MANWIDTH=80 man -l --warnings "$file" 2>&1 >/dev/null) || fail "man cannot render $file"
    [[ -z "$said" ]] || fail "man warns about $page.1: $said"
    said=$(zcat "$file" | groff -man -ww -z 2>&1) || fail "groff cannot read $file"
    [[ -z "$said" ]] || fail "groff warns about $page.1: $said"
done

# An entry's tag begins a line at the first indent: "       --dpi D", "       --list Print …".
help=$("$prefix/bin/saegimteul-print" --help) || fail "saegimteul-print --help failed"
listed=$(sed -n 's/^  \(--[a-z0-9-]*\).*/\1/p' <<<"$help" | LC_ALL=C sort -u)
[[ -n "$listed" ]] || fail "saegimteul-print --help lists no options"
text=$(MANWIDTH=80 man -l "$pages/saegimteul-print.1.gz" 2>/dev/null | col -b)
entries=$(sed -n '/^OPTIONS$/,/^[A-Z]/s/^       \(--[a-z0-9-]*\).*/\1/p' <<<"$text" | LC_ALL=C sort -u)
[[ "$entries" == "$listed" ]] || fail "the options of saegimteul-print.1 are not those of --help:
$(diff <(echo "$listed") <(echo "$entries") | sed -n 's/^</only in --help:/p; s/^>/only in the page:/p')"
echo "PASS: both manual pages render, and saegimteul-print.1 has the $(wc -l <<<"$listed") options of --help"
