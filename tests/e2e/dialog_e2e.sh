#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real dialog program in a virtual X server with a Data folder and a configuration
# folder of its own, checks in a screenshot that the preview shows the grid and the Hanja of
# the first page, closes it with Escape and checks the stored settings; then runs it again with
# the Hanja face "궁서" stored, which lacks 昃 of the bundled list, and checks that the glyph
# check's line right of the preview says so, pages the preview to page 2 and back with ▶ and ◀,
# chooses "양면" from the keyboard (Tab and arrows) and the short edge and reversed backs beside
# the preview, and checks that they are stored; and a third time with a list of the user's own in
# their data folder, which comes first and is loaded, pages to its back, and prints it two-sided
# with the printer choice's "PDF 파일로 저장" (no print server answers) into a file typed into Qt's
# save dialog; and a last time under an English locale with its translations beside it, when its
# window is the English one.
#   dialog_e2e.sh PROGRAM DATA_DIR TRANSLATIONS_DIR OUT_DIR
# (the screenshot is left in OUT_DIR/dialog.png)
# Exits 77 (skipped) when the X tools (or poppler's pdfinfo) are missing.
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
    for tool in Xvfb xdotool import convert pdfinfo; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    program=$1 data=$2 translations=$3 out=$4
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/app/Data" "$scratch/config" "$out"
    cp "$program" "$scratch/app/saegimteul"
    cp "$data"/*.txt "$scratch/app/Data/"
    cp -r "$translations" "$scratch/translations"
    source "$(dirname "$0")/virtual_display.sh"
    run_on_virtual_display 1280x1024 bash "$0" --inside "$scratch" "$out"
    exit
fi

scratch=$2 out=$3
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/share
# No print server listens here: the printer choice holds its PDF entry alone.
export CUPS_SERVER=$scratch/no-cups.sock
export QT_QPA_PLATFORM=xcb
# The Korean window, whatever the locale the tests run in.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
title=새김틀
shot=$out/dialog.png
rm -f "$shot"

fail() {
    echo "FAIL: $*" >&2
    [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
    exit 1
}

# Starts the program and waits for its window: sets pid, wid, X, Y, WIDTH and HEIGHT.
start() {
    "$scratch/app/saegimteul" &
    pid=$!
    wid=
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
        [[ -n "$wid" ]] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.1
    done
    [[ -n "$wid" ]] || fail "no window titled $title"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT"
    [[ "$WIDTH" == 985 && "$HEIGHT" == 812 ]] || fail "window is ${WIDTH}x$HEIGHT, not 985x812"
}

# Closes the program with Escape and checks that it exits with 0.
close() {
    xdotool windowfocus --sync "$wid"
    xdotool key Escape
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Escape did not end the program"
    status=0
    wait "$pid" || status=$?
    pid=
    ((status == 0)) || fail "exit code $status"
}

start

# The preview's top-left pixel: the window's corner plus the placeholder's offset.
ox=$((X + 18)) oy=$((Y + 253))
px() { awk -v m="$1" 'BEGIN { printf "%d", m * 2.6 }'; } # trunc(mm × 2.6)

# "r,g,b" of each screen point given as x,y
pixels() {
    local format=
    for point in "$@"; do
        format+="%[fx:int(255*p{$point}.r)],%[fx:int(255*p{$point}.g)],%[fx:int(255*p{$point}.b)] "
    done
    convert "$shot" -format "$format" info:
}

# How many pixels of the rectangle left, top, right, bottom (exclusive) are not near white.
ink() {
    convert "$shot" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage -colorspace Gray \
        -threshold 90% -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}

# The ink in the upper box of the preview's cell in row $1, column $2.
cell_ink() {
    local L R t0 t1
    L=$((ox + $(px $((18 + 26 * $2))))) R=$((ox + $(px $((43 + 26 * $2)))))
    t0=$((oy + $(px $((27 + 31 * $1))))) t1=$((oy + $(px $((49 + 31 * $1)))))
    ink $((L + 1)) $((t0 + 1)) "$R" "$t1"
}

# Whether a cell with $2 pixels of ink holds Hanja as $1 ("yes"/"no") tells.
holds() {
    [[ $1 == yes ]] && (($2 >= 100)) || [[ $1 == no && $2 == 0 ]]
}

# Looks, for a while, until the first and the last cell of the preview hold Hanja or not as
# told ("yes"/"no" each); fails naming `what` when they never do.
await_cells() {
    local what=$1 first=$2 last=$3 a b
    for _ in $(seq 50); do
        import -window root "$shot"
        a=$(cell_ink 0 0) b=$(cell_ink 4 9)
        holds "$first" "$a" && holds "$last" "$b" && return 0
        sleep 0.2
    done
    fail "$what: the first cell has $a, the last $b pixels of ink (screenshot in $shot)"
}

# What the preview must show; prints the first thing that is wrong.
check_preview() {
    # The card boxes of the four corner cells, outlines and contents (the bundled list fills
    # page 1, and the default content is the Hanja alone).
    local cell i j L R t0 t1 t2 midx midy got want upper lower header
    for cell in "0 0" "0 9" "4 0" "4 9"; do
        read -r i j <<<"$cell"
        L=$((ox + $(px $((18 + 26 * j))))) R=$((ox + $(px $((43 + 26 * j)))))
        t0=$((oy + $(px $((27 + 31 * i))))) t1=$((oy + $(px $((49 + 31 * i)))))
        t2=$((oy + $(px $((57 + 31 * i)))))
        midx=$(((L + R) / 2)) midy=$(((t0 + t1) / 2))
        got=$(pixels "$L,$midy" "$R,$midy" "$midx,$t0" "$midx,$t1" "$midx,$t2" "$((R + 1)),$midy")
        want="0,0,0 0,0,0 0,0,0 0,0,0 0,0,0 255,255,255 "
        [[ "$got" == "$want" ]] || { echo "cell $i,$j: outline pixels $got, expected $want"; return 1; }
        upper=$(ink $((L + 1)) $((t0 + 1)) "$R" "$t1")
        lower=$(ink $((L + 1)) $((t1 + 1)) "$R" "$t2")
        ((upper >= 100)) || { echo "cell $i,$j: no Hanja in the upper box ($upper pixels of ink)"; return 1; }
        ((lower == 0)) || { echo "cell $i,$j: the lower box should be empty ($lower pixels of ink)"; return 1; }
    done
    header=$(ink $((ox + $(px 18))) $((oy + $(px 20))) $((ox + $(px 120))) $((oy + $(px 24))))
    ((header >= 20)) || { echo "no header text ($header pixels of ink)"; return 1; }
    # Beyond the canvas the dialog's own background, and no glyph check to tell: the default
    # face draws every character of the bundled list.
    [[ "$(pixels "$((ox + 780)),$((oy + 100))")" != "255,255,255 " ]] ||
        { echo "the area right of the preview is painted white"; return 1; }
    glyphs=$(glyph_line_ink)
    ((glyphs == 0)) || { echo "a glyph check line where none belongs ($glyphs pixels of ink)"; return 1; }
}

# The ink of the glyph check's line, in the free column right of the preview (536 dialog units
# across, 156 down: 804 and 253 pixels).
glyph_line_ink() {
    ink $((X + 804)) $((Y + 253)) $((X + 976)) $((Y + 350))
}

# The window may still be settling (mapped, moved to the centre, painted) when it is first
# seen, the more so in a sanitizer build: look again until the preview is right, for a while.
problem="the preview never showed"
for _ in $(seq 50); do
    import -window root "$shot"
    problem=$(check_preview) && break
    sleep 0.2
done
[[ -z "$problem" ]] || fail "$problem (screenshot in $shot)"

close

store=$XDG_CONFIG_HOME/Saegimteul/settings.reg
[[ -f "$store" ]] || fail "no $store after exit"
for line in '"toPrint"=dword:00000000' '"shuffle"=dword:00000000' '"fontName"="맑은 고딕"'; do
    grep -qxF "$line" <(tr -d '\r' <"$store") || fail "$store lacks $line"
done

sed -i 's/"fontName"="맑은 고딕"/"fontName"="궁서"/' "$store"
start
glyphs=0
for _ in $(seq 50); do
    import -window root "$shot"
    glyphs=$(glyph_line_ink)
    ((glyphs >= 50)) && break
    sleep 0.2
done
((glyphs >= 50)) || fail "with 궁서 no glyph check line beside the preview ($glyphs pixels of ink; screenshot in $shot)"
# Page 2 of the bundled list's 80 cards fills three rows: its last cell is empty. ▶ and ◀ sit
# right of the preview (628 and 536 dialog units across, 246 down).
await_cells "page 1" yes yes
xdotool mousemove --sync $((X + 958)) $((Y + 413)) click 1
await_cells "page 2 after ▶" yes no
xdotool mousemove --sync $((X + 820)) $((Y + 413)) click 1
await_cells "page 1 after ◀" yes yes
# From the copies box Tab reaches the content choice at "한자"; three arrows down are "양면".
xdotool mousemove --sync $((X + 375)) $((Y + 78)) click 1
xdotool key Tab Down Down Down
# "짧은 쪽" with the wheel over the edge's box (588 dialog units across, 268 down), which opens
# no list to wait for, then the backs' box.
xdotool mousemove --sync $((X + 920)) $((Y + 445)) click 5
xdotool mousemove --sync $((X + 812)) $((Y + 472)) click 1
close
for line in '"toPrint"=dword:00000003' '"flipEdge"=dword:00000001' '"backsReversed"=dword:00000001'; do
    grep -qxF "$line" <(tr -d '\r' <"$store") || fail "$store lacks $line"
done

# The user's own list, 30 cards: one page (the bundled list has two).
user=$XDG_DATA_HOME/Saegimteul/Data
mkdir -p "$user"
{ echo '[data]'; grep -v '^[;[]' "$scratch/app/Data"/*.txt | head -n 30; } >"$user/내 목록.txt"
pdf=$scratch/out/cards.pdf
mkdir -p "$scratch/out"
start
# Two-sided cards, as chosen: ▶ turns the preview to the first page's back, which has no outlines.
outline="$((ox + $(px 18))),$((oy + $(px 38)))"
await_outline() {
    for _ in $(seq 50); do
        import -window root "$shot"
        [[ "$(pixels "$outline")" == "$1 " ]] && return 0
        sleep 0.2
    done
    fail "$2: the first card's left outline is $(pixels "$outline"), not $1 (screenshot in $shot)"
}
await_outline "0,0,0" "the front"
xdotool mousemove --sync $((X + 958)) $((Y + 413)) click 1
await_outline "255,255,255" "the back after ▶"
# Three copies, typed into the copies box (3 dialog units into it), then the print button.
xdotool mousemove --sync $((X + 375)) $((Y + 78)) click 1
xdotool key ctrl+a type 3
xdotool mousemove --sync $((X + 841)) $((Y + 92)) click 1
save=
for _ in $(seq 100); do
    save=$(xdotool search --onlyvisible --name '^PDF 파일로 저장$' 2>/dev/null | head -n 1 || true)
    [[ -n "$save" ]] && break
    sleep 0.1
done
[[ -n "$save" ]] || fail "no save dialog after the print button"
xdotool windowfocus --sync "$save"
xdotool key ctrl+a type "$pdf"
# The name box's completion may take the first Return.
for _ in $(seq 20); do
    xdotool search --onlyvisible --name '^PDF 파일로 저장$' >/dev/null 2>&1 || break
    xdotool key Return
    sleep 0.5
done
pages=
for _ in $(seq 100); do
    pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }' || true)
    [[ -n "$pages" ]] && break
    sleep 0.2
done
[[ "$pages" == 6 ]] || fail "$pdf has ${pages:-no} pages, not 1 page × 2 sides × 3 copies"
import -window root "$shot"
close

# English, with the translations found beside the program as in the build tree.
mv "$scratch/translations" "$scratch/app/translations"
LANG=en_US.UTF-8 title=Saegimteul start
close
echo "PASS: screenshot in $shot"
