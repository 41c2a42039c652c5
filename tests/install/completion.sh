#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sources the installed bash completion of saegimteul-print and completes with it as bash would:
# the options --help lists, the values it lists for --content and --flip, with or without "=",
# the faces after --font, and files.
#   completion.sh PREFIX
set -euo pipefail
prefix=$1
tool=$prefix/bin/saegimteul-print
script=$prefix/share/bash-completion/completions/saegimteul-print

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[[ -f "$script" ]] || fail "$script is not installed"
# shellcheck source=/dev/null
source "$script"
complete -p saegimteul-print | grep -q -- '-F _saegimteul_print' ||
    fail "the script does not set a completion for saegimteul-print"

# Completes the last of the words given, the offers sorted one a line in $offers.
offers=
offer() {
    COMP_WORDS=("$tool" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    # As bash calls it: without -e and -u, which a completion function need not keep.
    set +eu
    _saegimteul_print "$tool" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    set -eu
    offers=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort)
}
expect() {
    local words=$1 expected
    expected=$(printf '%s\n' "${@:2}" | LC_ALL=C sort)
    [[ "$offers" == "$expected" ]] || fail "after '$words' the offers are
$offers
not
$expected"
}

help=$("$tool" --help)
mapfile -t options < <(sed -n 's/^  \(--[a-z0-9-]*\).*/\1/p' <<<"$help")
((${#options[@]} > 10)) || fail "--help lists only ${#options[@]} options"
offer --
expect "--" "${options[@]}"
offer --fl
expect "--fl" --flip
offer --no
expect "--no" --no-answers --no-fit-readings --no-writing
offer --check --thick-lines --co
expect "--check --thick-lines --co" --content --copies

IFS='|' read -r -a contents < <(sed -n 's/^  --content \([^ ]*\) .*/\1/p' <<<"$help")
[[ "${contents[*]}" == *hanja*hangul*both* ]] || fail "--help lists no values of --content"
offer --content ''
expect "--content" "${contents[@]}"
offer --content h
expect "--content h" hanja hangul
offer --content = b
expect "--content=b" both
offer --content=b
expect "--content=b as one word" --content=both
offer --flip ''
expect "--flip" long short
offer --sheet ''
expect "--sheet" cards practice quiz
offer --copies ''
expect "--copies"
offer --pag
expect "--pag" --page --pages
offer --pages ''
expect "--pages"

# Each layout as one word: a label template's name ("Avery 5371") quoted as bash reads it back.
mapfile -t layouts < <("$tool" --list-layouts 2>/dev/null | cut -f1 |
    while IFS= read -r name; do printf '%q\n' "$name"; done)
offer --layout ''
expect "--layout" "${layouts[@]}"
offer --layout a4-1
expect "--layout a4-1" a4-10-85x54 a4-10-90x50
offer --layout=letter
expect "--layout=letter as one word" --layout=letter-10 --layout=letter-3x5

face=$(fc-list :lang=ko family | head -n 1 | cut -d, -f1)
[[ -n "$face" ]] || fail "no Korean face is installed"
offer --font ''
grep -qxF -- "$(printf '%q' "$face")" <<<"$offers" || fail "--font does not offer $face: $offers"
grep -qxF 궁서 <<<"$offers" || fail "--font does not offer the program's own 궁서"
offer --font "${face:0:3}"
grep -qxF -- "$(printf '%q' "$face")" <<<"$offers" || fail "--font ${face:0:3} does not offer $face"
! grep -qxF 궁서 <<<"$offers" || fail "--font ${face:0:3} offers 궁서"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/목록.txt" "$folder/other.txt"
offer --list "$folder/목"
expect "--list $folder/목" "$folder/목록.txt"
offer --png "$folder/o"
expect "--png $folder/o" "$folder/other.txt"
echo "PASS: the completion offers the ${#options[@]} options, their values, faces, layouts and files"
