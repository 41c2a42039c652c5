#!/usr/bin/env bash
# Installs the build tree into a fresh prefix and checks what lands there: the programs in a
# folder of their own with their Data folder, relative links to them in bin/, the desktop
# entry, the icon in three sizes and the AppStream metainfo, nothing else, and no run path
# into the build tree. Then runs both installed programs through their links.
#   installed_tree.sh BUILD_DIR BUILT_TOOL BUNDLED_LISTS_DIR PREFIX
set -euo pipefail
build=$1 tool=$2 lists=$3 prefix=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

expected='bin/saegimteul -> ../lib/saegimteul/saegimteul
bin/saegimteul-print -> ../lib/saegimteul/saegimteul-print
lib/saegimteul/saegimteul
lib/saegimteul/saegimteul-print
share/applications/saegimteul.desktop
share/icons/hicolor/128x128/apps/saegimteul.png
share/icons/hicolor/256x256/apps/saegimteul.png
share/icons/hicolor/48x48/apps/saegimteul.png
share/metainfo/io.github.saegimteul.Saegimteul.metainfo.xml'
got=$(cd "$prefix" && find . -path ./lib/saegimteul/Data -prune -o -type l -printf '%P -> %l\n' \
    -o ! -type d -printf '%P\n' | LC_ALL=C sort)
[[ "$got" == "$expected" ]] || fail "the installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$got"))"
diff -r "$lists" "$prefix/lib/saegimteul/Data" || fail "Data/ does not hold the bundled lists"

for size in 48 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/saegimteul.png
    [[ "$(identify -format '%m %wx%h' "$icon")" == "PNG ${size}x$size" ]] ||
        fail "$icon is not a $size px PNG"
done

for program in saegimteul saegimteul-print; do
    ! readelf -d "$prefix/lib/saegimteul/$program" | grep -E 'R(UN)?PATH' ||
        fail "$program keeps a run path"
done

# Through the link, as from the desktop's PATH; the same cards as the build tree's tool lists.
list=$(ls "$prefix"/lib/saegimteul/Data/*.txt | head -n 1)
installed=$("$prefix/bin/saegimteul-print" --list "$list") || fail "the installed saegimteul-print failed"
built=$("$tool" --list "$list")
[[ -n "$installed" && "$installed" == "$built" ]] ||
    fail "the installed saegimteul-print lists other cards than the built one"

# Without a display the dialog program says so and ends well: it starts, its libraries found.
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/saegimteul" 2>&1) ||
    fail "the installed saegimteul failed: $said"
[[ "$said" == *"no display can be opened"* ]] || fail "the installed saegimteul said: $said"
echo "PASS: installed into $prefix"
