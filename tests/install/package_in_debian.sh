#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack, checks it with lintian (package_lint.sh), installs it
# with apt-get, dependencies and all, into a clean Debian 12 root, and checks there that the
# dialog program is in the desktop's menu and on the PATH and opens its window on an X display,
# and that saegimteul-print, with the faces the package pulled in, renders and checks the
# bundled list exactly as the built tool does on this machine.
#   package_in_debian.sh BUILD_DIR VERSION BUILT_TOOL CACHE_DIR WORK_DIR
# The clean root, made once with debootstrap, and the downloaded packages are kept in CACHE_DIR
# for later runs; each run installs into a copy of the root in WORK_DIR. Exits 77 (skipped)
# without root, without the right to mount, or without deb.debian.org.
set -euo pipefail
mirror=http://deb.debian.org/debian
suite=bookworm

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

skip() {
    echo "SKIP: $*"
    exit 77
}

# In a mount namespace of its own, so that nothing stays mounted when it ends, and beside a
# virtual X server whose socket the root shares.
if [[ "${1:-}" == --inside ]]; then
    root=$2 cache=$3
    mount -t proc proc "$root/proc"
    mount --bind "$cache/archives" "$root/var/cache/apt/archives"
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    cp "$XAUTHORITY" "$root/tmp/Xauthority"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    install -d -m 700 "$root/tmp/runtime"
    in_root() {
        chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root \
            XDG_CONFIG_HOME=/tmp/config XDG_RUNTIME_DIR=/tmp/runtime DEBIAN_FRONTEND=noninteractive \
            DISPLAY="$DISPLAY" XAUTHORITY=/tmp/Xauthority "$@"
    }
    in_root sh -c 'apt-get update -q && apt-get install -y -q /tmp/saegimteul_*.deb' \
        >"$root.apt.log" 2>&1 || { tail -n 30 "$root.apt.log" >&2; fail "apt-get install failed"; }
    # Drops the downloaded packages that the archive no longer has.
    in_root apt-get autoclean -q >/dev/null
    list=$(in_root sh -c 'ls /usr/share/saegimteul/Data/*.txt | head -n 1')
    { in_root saegimteul-print --check "$list" && in_root saegimteul-print --check --font 궁서 "$list"; } \
        >"$root.check" || fail "saegimteul-print --check failed"
    in_root saegimteul-print --png /tmp/page1.png "$list" || fail "saegimteul-print --png failed"
    exec_line=$(grep '^Exec=' "$root/usr/share/applications/saegimteul.desktop") ||
        fail "no desktop entry in /usr/share/applications"
    found=$(in_root sh -c "command -v ${exec_line#Exec=}") ||
        fail "the desktop entry's $exec_line is not on the PATH"
    [[ "$(readlink -f "$root$found")" == "$root/usr/bin/saegimteul" ]] ||
        fail "$found is not the dialog program"
    in_root "$found" &
    pid=$!
    timeout 60 xdotool search --sync --onlyvisible --name '^새김틀$' >/dev/null ||
        { kill "$pid"; fail "the installed dialog program showed no window titled 새김틀"; }
    xdotool key Escape
    wait "$pid" || fail "the installed dialog program ended with $?"
    exit 0
fi

build=$1 version=$2 tool=$3 cache=$4 work=$5
[[ $(id -u) -eq 0 ]] || skip "building a Debian root and changing into it need root"
unshare --mount true 2>/dev/null || skip "no right to mount (a mount namespace is needed)"
wget -q --spider --timeout=15 --tries=1 "$mirror/dists/$suite/Release" ||
    skip "$mirror cannot be reached"
for program in debootstrap xvfb-run xdotool compare; do
    command -v "$program" >/dev/null || fail "$program is not installed (tools/setup installs it)"
done

rm -rf "$work"
mkdir -p "$work" "$cache/archives/partial"
arch=$(dpkg --print-architecture)
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { tail -n 30 "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/package/saegimteul_${version}_$arch.deb
[[ -f "$deb" ]] || fail "cpack made no $(basename "$deb")"
bash "$(dirname "$0")/package_lint.sh" "$deb" >"$work/lint.log" ||
    { cat "$work/lint.log" >&2; fail "lintian does not accept $(basename "$deb")"; }
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6gui6 libcups2 fonts-noto-cjk; do
    tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | grep -qx "$needed" ||
        fail "the package does not depend on $needed: $depends"
done

# One run at a time makes the cached root and fills the cache of packages.
exec 9>"$cache/lock"
flock 9
pristine=$cache/$suite-$arch
if [[ ! -d "$pristine" ]]; then
    echo "making a clean $suite root in $pristine"
    rm -rf "$pristine.new"
    debootstrap --variant=minbase "$suite" "$pristine.new" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -n 30 "$work/debootstrap.log" >&2; fail "debootstrap failed"; }
    mv "$pristine.new" "$pristine"
fi
root=$work/root
cp -a "$pristine" "$root"

cp "$deb" "$root/tmp/"
status=0
xvfb-run -a -n 170 -s "-screen 0 1280x1024x24" \
    unshare --mount --propagation private bash "$0" --inside "$root" "$cache" || status=$?
# The namespace is gone with its mounts; only then is the copy removed.
if ((status == 0)); then
    list=$(ls "$root"/usr/share/saegimteul/Data/*.txt | head -n 1)
    "$tool" --png "$work/page1.png" "$list"
    differ=$(compare -metric AE "$root/tmp/page1.png" "$work/page1.png" null: 2>&1) || true
    [[ "$differ" == 0 ]] ||
        { status=1; echo "FAIL: the installed tool's page 1 differs from the built one's ($differ pixels)" >&2; }
    { "$tool" --check "$list" && "$tool" --check --font 궁서 "$list"; } | diff - "$root.check" ||
        { status=1; echo "FAIL: the installed faces draw the bundled list otherwise" >&2; }
fi
findmnt -rn -o TARGET | grep -qF "$root/" && fail "$root still has mounts; left in place"
rm -rf "$root"
((status == 0)) || exit "$status"
echo "PASS: $(basename "$deb") installed into a clean $suite root"
