#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree into a fresh prefix and checks what lands there: the programs in bin/,
# the lists the build put in its Data folder in share/saegimteul/Data, the Hanja table as the
# build made it in share/saegimteul/Unihan, the dialog's English translation as the build made
# it in share/saegimteul/translations, the desktop entry, the icon in three sizes, the
# AppStream metainfo, the manual pages, the bash completion, the copyright, the changelog and
# lintian's overrides, nothing else, and no run path into the build tree. Then runs both
# installed programs, the tool's list maker with the installed table too, and sees that a
# program in bin/ finds the installed lists, and a Data folder beside it before them.
#   installed_tree.sh BUILD_DIR BUILT_TOOL BUNDLED_LISTS_DIR PREFIX DATA_FOLDER_PROBE
set -euo pipefail
build=$1 tool=$2 lists=$3 prefix=$4 probe=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

expected='bin/saegimteul
bin/saegimteul-print
share/applications/saegimteul.desktop
share/bash-completion/completions/saegimteul-print
share/doc/saegimteul/changelog.gz
share/doc/saegimteul/copyright
share/icons/hicolor/128x128/apps/saegimteul.png
share/icons/hicolor/256x256/apps/saegimteul.png
share/icons/hicolor/48x48/apps/saegimteul.png
share/lintian/overrides/saegimteul
share/man/man1/saegimteul-print.1.gz
share/man/man1/saegimteul.1.gz
share/metainfo/io.github.saegimteul.Saegimteul.metainfo.xml
share/saegimteul/Unihan/HanjaTable.txt
share/saegimteul/translations/saegimteul_en.qm'
got=$(cd "$prefix" && find . -path ./share/saegimteul/Data -prune -o -type l -printf '%P -> %l\n' \
    -o ! -type d -printf '%P\n' | LC_ALL=C sort)
[[ "$got" == "$expected" ]] || fail "the installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$got"))"
data=$prefix/share/saegimteul/Data
diff -r "$lists" "$data" || fail "$data does not hold the bundled lists"
cmp "$build/translations/saegimteul_en.qm" "$prefix/share/saegimteul/translations/saegimteul_en.qm" ||
    fail "the installed English translation is not the built one"
diff -r "$build/Unihan" "$prefix/share/saegimteul/Unihan" || fail "the installed Hanja table is not the built one"

for size in 48 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/saegimteul.png
    [[ "$(identify -format '%m %wx%h' "$icon")" == "PNG ${size}x$size" ]] ||
        fail "$icon is not a $size px PNG"
done

for program in saegimteul saegimteul-print; do
    ! readelf -d "$prefix/bin/$program" | grep -E 'R(UN)?PATH' ||
        fail "$program keeps a run path"
done

# The same cards as the build tree's tool lists.
list=$(ls "$data"/*.txt | head -n 1)
installed=$("$prefix/bin/saegimteul-print" --list "$list") || fail "the installed saegimteul-print failed"
built=$("$tool" --list "$list")
[[ -n "$installed" && "$installed" == "$built" ]] ||
    fail "the installed saegimteul-print lists other cards than the built one"

# The installed tool reads the installed table: 樂 as it is taught.
made=$prefix.made.txt
rm -f "$made"
"$prefix/bin/saegimteul-print" --make-list "$made" --text 樂 || fail "the installed --make-list failed"
[[ "$(cat "$made")" == $'[data]\n樂 즐거울 락' ]] || fail "the installed --make-list made: $(cat "$made")"
rm -f "$made"

# Without a display the dialog program says so and ends well: it starts, its libraries found.
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/saegimteul" 2>&1) ||
    fail "the installed saegimteul failed: $said"
[[ "$said" == *"no display can be opened"* ]] || fail "the installed saegimteul said: $said"
# A program in bin/ finds the installed lists; one with a Data folder beside it, that folder,
# as in the build tree.
cp "$probe" "$prefix/bin/probe"
found=$("$prefix/bin/probe") || fail "the data folder probe failed"
rm "$prefix/bin/probe"
[[ "$(realpath -m "$found")" == "$(realpath "$data")" ]] ||
    fail "a program in $prefix/bin finds its lists in $found, not in $data"
beside=$prefix.beside
rm -rf "$beside"
mkdir -p "$beside/bin/Data" "$beside/share/saegimteul/Data"
cp "$probe" "$beside/bin/probe"
found=$("$beside/bin/probe") || fail "the data folder probe failed"
rm -rf "$beside"
[[ "$(realpath -m "$found")" == "$(realpath -m "$beside/bin/Data")" ]] ||
    fail "a program with a Data folder beside it finds its lists in $found"
echo "PASS: installed into $prefix"
