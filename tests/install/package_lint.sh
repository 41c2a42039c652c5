#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package with lintian, which must report no error and no warning, nor any
# information but what follows from the compiler flags of the build tree it was made from;
# and checks that its changelog's latest entry is of the package's version.
#   package_lint.sh DEB
#   package_lint.sh --make BUILD_DIR WORK_DIR   makes the package with CPack first
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [[ "$1" == --make ]]; then
    build=$2 work=$3
    rm -rf "$work"
    mkdir -p "$work"
    cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
        { tail -n 30 "$work/cpack.log" >&2; fail "cpack failed"; }
    debs=("$work"/saegimteul_*.deb)
    [[ -f "${debs[0]}" ]] || fail "cpack made no package in $work"
    set -- "${debs[0]}"
fi
deb=$1
command -v lintian >/dev/null || fail "lintian is not installed (tools/setup installs it)"

# Hardening and the sections left after stripping follow from how the tree was compiled and
# CPack strips it (a Debian build has dpkg-buildflags and dh_strip), not from what it holds.
from_flags='^I: [^ ]+ (hardening-no-[a-z-]+|binary-has-unneeded-section) '
said=$(lintian --display-info --display-experimental --pedantic "$deb" 2>&1 | grep -v '^running with root privileges') || true
[[ -z "$said" ]] || echo "$said"
if grep -E '^[EW]: ' <<<"$said" >/dev/null; then
    fail "lintian reports errors or warnings on $(basename "$deb")"
fi
if grep -E '^I: ' <<<"$said" | grep -Ev "$from_flags" >/dev/null; then
    fail "lintian tells of $(basename "$deb") what does not follow from the compiler flags"
fi
if grep -vE '^[IPX]: |^N: ' <<<"$said" | grep . >/dev/null; then
    fail "lintian did not check $(basename "$deb")"
fi

version=$(dpkg-deb -f "$deb" Version)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
zcat "$scratch/usr/share/doc/saegimteul/changelog.gz" >"$scratch/changelog" ||
    fail "the package has no usr/share/doc/saegimteul/changelog.gz"
latest=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
[[ "$latest" == "$version" ]] ||
    fail "the changelog's latest entry is $latest, the package's version $version (res/debian/changelog)"
echo "PASS: lintian accepts $(basename "$deb")"
