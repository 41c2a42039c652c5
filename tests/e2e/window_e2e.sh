#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real dialog program under a window manager (openbox) in virtual X servers:
#  - on a 1366 × 768 screen the whole window, frame included, fits on the screen, scaled down
#    in proportion;
#  - on a 1280 × 1024 screen a drag in the file list from the first row across two broken lists
#    to a good one loads only the last (no message box pops up on the way), and a list saved
#    while another window is active appears when the dialog is active again, with the loaded
#    file still the selected one, and the loaded list saved anew by a rename is read again;
#  - at QT_SCALE_FACTOR=2 the preview's outlines are one device pixel wide (drawn at the
#    device's pixels, not an enlarged bitmap).
#   window_e2e.sh PROGRAM OUT_DIR      (screenshots are left in OUT_DIR)
# Exits 77 (skipped) when the X tools are missing.
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
    for tool in Xvfb xdotool import convert openbox xprop xwininfo xmessage; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    program=$1 out=$2
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/app/Data" "$out"
    cp "$program" "$scratch/app/saegimteul"
    source "$(dirname "$0")/virtual_display.sh"
    for screen in 1366x768 1280x1024 2560x2048; do
        # A virtual X server that never answered is started again once.
        for _ in 1 2; do
            status=0
            run_on_virtual_display "$screen" bash "$0" --inside "$scratch" "$out" "$screen" ||
                status=$?
            ((status == 75)) || break
        done
        ((status == 0)) || exit "$status"
    done
    echo "PASS: screenshots in $out"
    exit 0
fi

scratch=$2 out=$3 screen=$4
data=$scratch/app/Data
# Lists and settings of its own: a list in the user's data folder would come first and be loaded.
export XDG_CONFIG_HOME=$scratch/config-$screen XDG_DATA_HOME=$scratch/share-$screen
export QT_QPA_PLATFORM=xcb
shot=$out/window-$screen.png
pid= wm= other=

fail() {
    echo "FAIL ($screen): $*" >&2
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
    exit 1
}
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; [[ -n "$other" ]] && kill "$other" 2>/dev/null;
      [[ -n "$wm" ]] && kill "$wm" 2>/dev/null; true' EXIT

for _ in $(seq 100); do
    xprop -root >/dev/null 2>&1 && break
    sleep 0.1
done
if ! xprop -root >/dev/null 2>&1; then
    echo "the virtual X server on $DISPLAY does not answer" >&2
    exit 75
fi
openbox --sm-disable &
wm=$!
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"

# The visible windows titled 새김틀: the dialog, and any message box it shows.
titled() { xdotool search --onlyvisible --name '^새김틀$' 2>/dev/null || true; }

# Starts the program and waits for its window: sets pid, wid, X, Y, WIDTH and HEIGHT.
start() {
    "$scratch/app/saegimteul" &
    pid=$!
    wid=
    for _ in $(seq 100); do
        wid=$(titled | head -n 1)
        [[ -n "$wid" ]] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.1
    done
    [[ -n "$wid" ]] || fail "no window titled 새김틀"
    # Placed: the window manager has framed the window, and two looks in a row find it in the
    # same place. (Whether it is painted is each check's own condition.)
    local info placed=
    for _ in $(seq 100); do
        if xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            info=$(xwininfo -id "$wid" | grep -E 'Absolute upper-left|^ *(Width|Height):')
            [[ -n "$placed" && "$info" == "$placed" ]] && break
            placed=$info
        fi
        sleep 0.1
    done
    # xwininfo's client position; xdotool's is off by the frame under a window manager.
    info=$(xwininfo -id "$wid")
    X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    WIDTH=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
    HEIGHT=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
    echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT on $screen"
}

close() {
    xdotool windowactivate --sync "$wid" key Escape
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Escape did not end the program"
    wait "$pid" || fail "exit code $?"
    pid=
}

# "r,g,b" of the screen point x,y in the last screenshot.
pixel() {
    convert "$shot" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# How many pixels of the rectangle left, top, right, bottom (exclusive) are not near white.
ink() {
    convert "$shot" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage -colorspace Gray \
        -threshold 90% -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}

# The rows top..bottom of the highlighted (selected) row of the file list, scanned down the
# column x from y0 to y1: prints "top bottom", or nothing.
highlighted_rows() {
    convert "$shot" -crop "1x$(($3 - $2))+$1+$2" +repage -depth 8 txt:- |
        awk -F'[(),:]+' -v y0="$2" 'NR > 1 && $4 + 0 < 150 && $6 + 0 > 150 {
            y = y0 + $2; if (top == "") top = y; bottom = y }
            END { if (top != "") print top, bottom }'
}

# Takes screenshots until the shell condition holds, for a while (the window may still be
# painting, the more so on a busy machine); false when it never does.
settle() {
    for _ in $(seq 50); do
        import -window root "$shot"
        eval "$1" && return 0
        sleep 0.2
    done
    return 1
}

list_file() { # name, then its [data] lines
    local name=$1
    shift
    { echo "[data]"; printf '%s\n' "$@"; } >"$data/$name"
}

case $screen in
1366x768)
    list_file 1.txt "一 한 일"
    start
    read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS |
        sed 's/.*= //; s/,/ /g')
    ((WIDTH < 985 && HEIGHT < 812)) || fail "the window is ${WIDTH}x$HEIGHT, not scaled down"
    ((X - left >= 0 && Y - top >= 0 && X + WIDTH + right <= 1366 && Y + HEIGHT + bottom <= 768)) ||
        fail "the framed window ($((X - left)),$((Y - top)) to $((X + WIDTH + right)),$((Y + HEIGHT + bottom))) is not all on the screen"
    # In proportion: the width and height keep the ratio 985 : 812 within a pixel or two.
    awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { d = w * 812 - h * 985; exit !(d < 2500 && d > -2500) }' ||
        fail "${WIDTH}x$HEIGHT is not in the proportion of 985x812"
    import -window root "$shot"
    close
    ;;
1280x1024)
    rm -f "$data"/*.txt
    list_file 1.txt "一 한 일"
    printf 'no section here\n' >"$data/2.txt"
    printf 'no section here either\n' >"$data/3.txt"
    list_file 4.txt "一 한 일" "二 두 이"
    start
    # The list's column, its top and bottom (12 + 10 dialog units across, 42 to 129 down).
    lx=$((X + 33)) ly0=$((Y + 68)) ly1=$((Y + 209))
    row_top=
    settle 'read -r row_top row_bottom < <(highlighted_rows "$lx" "$ly0" "$ly1")' ||
        fail "no highlighted row in the file list at start (screenshot in $shot)"
    pitch=$((row_bottom - row_top + 1))
    row_y() { echo $((row_top + pitch * $1 + pitch / 2)); }
    xdotool mousemove --sync "$lx" "$(row_y 0)" mousedown 1
    for row in 1 2 3; do
        xdotool mousemove --sync "$lx" "$(row_y "$row")"
        # The highlight follows the pointer once the list has taken the move; a load on the way
        # would have shown its message box by then.
        settle 'read -r moved_top _ < <(highlighted_rows "$lx" "$ly0" "$ly1") &&
                ((moved_top == row_top + row * pitch))' ||
            fail "the highlight did not follow the drag to row $((row + 1)) (screenshot in $shot)"
        (($(titled | wc -l) == 1)) || fail "a message box popped up during the drag, at row $((row + 1))"
    done
    xdotool mouseup 1
    # 4.txt holds two cards, 1.txt one: the preview's second cell shows a Hanja now.
    px() { awk -v m="$1" 'BEGIN { printf "%d", m * 2.6 }'; }
    ox=$((X + 18)) oy=$((Y + 253))
    second() { ink $((ox + $(px 45))) $((oy + $(px 28))) $((ox + $(px 69))) $((oy + $(px 49))); }
    settle '(($(second) >= 100))' || fail "the drag did not end with 4.txt loaded (screenshot in $shot)"
    # Loaded, the drag has ended: a message box of a list passed over would be up.
    (($(titled | wc -l) == 1)) || fail "a message box popped up after the drag"
    settle 'read -r dragged_top _ < <(highlighted_rows "$lx" "$ly0" "$ly1") &&
            ((dragged_top == row_top + 3 * pitch))' || fail "the highlighted row is not the fourth"

    # A list saved while another window is active appears when the dialog is active again; the
    # loaded list stays selected, one row further down.
    xmessage -name other -geometry 200x100+900+100 "other window" &
    other=$!
    for _ in $(seq 50); do
        owid=$(xdotool search --onlyvisible --name '^other$' 2>/dev/null | head -n 1 || true)
        [[ -n "$owid" ]] && break
        sleep 0.1
    done
    [[ -n "$owid" ]] || fail "the other window did not appear"
    xdotool windowactivate --sync "$owid"
    # Qt holds back a lost activation a moment, in case the window gets it straight back.
    sleep 1
    list_file 0.txt "三 석 삼"
    xdotool windowactivate --sync "$wid"
    settle 'read -r refreshed_top _ < <(highlighted_rows "$lx" "$ly0" "$ly1") &&
            ((refreshed_top == row_top + 4 * pitch))' ||
        fail "after the refresh the selection is not on 4.txt in the fifth row (screenshot in $shot)"
    (($(second) >= 100)) || fail "the refresh changed the loaded list"

    # The loaded list saved anew, a new file renamed over it as editors save, is read again: one
    # card is left, and the second cell is empty.
    list_file 4.txt.new "一 한 일"
    mv "$data/4.txt.new" "$data/4.txt"
    settle '(($(second) < 100))' || fail "the list saved anew was not read again (screenshot in $shot)"
    (($(titled | wc -l) == 1)) || fail "a message box popped up when the list was read again"
    kill "$other"
    other=
    close
    ;;
2560x2048)
    rm -f "$data"/*.txt
    list_file 1.txt "一 한 일"
    QT_SCALE_FACTOR=2 start
    # A row through the middle of the first row of upper boxes, right of the only card: every
    # dark run there is an outline, one device pixel wide (twice the page's 2.6 px/mm).
    s=5.2
    y=$((Y + $(awk -v s=$s 'BEGIN { printf "%d", 253 * 2 + 38 * s }')))
    x0=$((X + $(awk -v s=$s 'BEGIN { printf "%d", 18 * 2 + 44 * s }')))
    x1=$((X + $(awk -v s=$s 'BEGIN { printf "%d", 18 * 2 + 280 * s }')))
    dark_runs() {
        convert "$shot" -crop "$((x1 - x0))x1+$x0+$y" +repage -colorspace Gray -depth 8 txt:- |
            awk -F'[(),:]+' 'NR > 1 { dark = $4 + 0 < 128 }
                dark { n++ } !dark && n { print n; n = 0 } END { if (n) print n }'
    }
    settle '(($(dark_runs | wc -l) >= 16))' ||
        fail "fewer than 16 outlines across the preview at 2x (screenshot in $shot)"
    for run in $(dark_runs); do
        ((run == 1)) || fail "an outline $run device pixels wide at 2x: an enlarged bitmap (screenshot in $shot)"
    done
    close
    ;;
esac
echo "PASS ($screen)"
