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
#    device's pixels, not an enlarged bitmap);
#  - on a 1920 × 1080 screen "크게 보기" opens a window of its own, framed, which is resized both
#    ways and shows the page where it has grown, and which Escape closes, leaving the dialog; a
#    list of 60 sheets asks before it prints and its "아니요" prints nothing; and the page range
#    "2" prints that page alone into a PDF file named in the save dialog (when poppler's
#    pdfinfo is there).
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
    for screen in 1366x768 1280x1024 2560x2048 1920x1080; do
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

# The window's client area once placed: the window manager has framed it, and two looks in a
# row find it in the same place (whether it is painted is each check's own condition). Prints
# "x y width height", xwininfo's client position; xdotool's is off by the frame under a window
# manager.
placed() {
    local info last=
    for _ in $(seq 100); do
        if xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            info=$(xwininfo -id "$1" | grep -E 'Absolute upper-left|^ *(Width|Height):')
            [[ -n "$last" && "$info" == "$last" ]] && break
            last=$info
        fi
        sleep 0.1
    done
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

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
    read -r X Y WIDTH HEIGHT < <(placed "$wid")
    echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT on $screen"
}

# Waits for a visible window titled $1 and sets found to its id; fails naming what was done ($2)
# when none shows.
await_window() {
    found=
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [[ -n "$found" ]] && return 0
        sleep 0.1
    done
    fail "no window titled $1 $2"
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
1920x1080)
    rm -f "$data"/*.txt
    # 60 pages of cards: a job of 60 sheets, more than a click prints unasked.
    cards=()
    for _ in $(seq 3000); do cards+=("一 한 일"); done
    list_file 1.txt "${cards[@]}"
    # No print server answers: the printer choice holds its PDF entry alone.
    CUPS_SERVER=$scratch/no-cups.sock start
    read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
    # The dialog is not scaled here: a point in dialog units is 6/4 pixel across, 13/8 down.
    at() { echo $((X + $1 * 6 / 4)) $((Y + $2 * 13 / 8)); }
    # The ink of the preview's first cell, and of the printer box's text: the box is filled once
    # the print server has been asked, and "인쇄" prints nothing before.
    first() { ink $((X + 65)) $((Y + 323)) $((X + 129)) $((Y + 380)); }
    printers() { ink $((X + 130)) $((Y + 72)) $((X + 330)) $((Y + 88)); }
    settle '(($(first) >= 100 && $(printers) >= 20))' ||
        fail "no page in the preview or no printer choice (screenshot in $shot)"
    # How many pixels of the rectangle are the page's white paper, not a window's grey.
    paper() {
        convert "$shot" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage -colorspace Gray \
            -threshold 98% -format '%[fx:int(w*h*mean+0.5)]' info:
    }

    # "크게 보기" (591 units across, 300 down) opens a window of its own, which the window
    # manager frames and lets the user resize.
    xdotool mousemove --sync $(at 621 309) click 1
    await_window '크게 보기' "after a click on 크게 보기"
    zid=$found
    [[ "$zid" != "$wid" ]] || fail "크게 보기 is the dialog's own window"
    read -r zx zy zw zh < <(placed "$zid")
    xprop -id "$zid" _NET_FRAME_EXTENTS | grep -q '=' || fail "the window manager did not frame 크게 보기"
    xprop -id "$zid" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_RESIZE ||
        fail "the window manager does not offer to resize 크게 보기"
    for size in 800x500 1880x1000; do
        xdotool windowsize "$zid" "${size%x*}" "${size#*x}"
        for _ in $(seq 100); do
            read -r zx zy zw zh < <(placed "$zid")
            [[ "${zw}x$zh" == "$size" ]] && break
            sleep 0.1
        done
        [[ "${zw}x$zh" == "$size" ]] || fail "크게 보기 is ${zw}x$zh, not resized to $size"
    done
    # Grown over the screen's bare background right of the dialog, it draws the page there: white
    # paper and the last column of cards (left of its scroll bar, below its buttons).
    x0=$((X + WIDTH + right + 10)) x1=$((zx + zw - 40))
    ((x1 - x0 >= 100)) || fail "크게 보기 at $zx,$zy ${zw}x$zh leaves no room right of the dialog"
    settle '(($(paper "$x0" $((zy + 80)) "$x1" $((zy + zh - 40))) >= 5000 &&
              $(ink "$x0" $((zy + 80)) "$x1" $((zy + zh - 40))) >= 100))' ||
        fail "크게 보기 does not show the page after the resize (screenshot in $shot)"
    # Escape closes it; the dialog stays.
    xdotool windowactivate --sync "$zid" key Escape
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^크게 보기$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^크게 보기$' >/dev/null 2>&1 && fail "Escape did not close 크게 보기"
    kill -0 "$pid" 2>/dev/null || fail "Escape in 크게 보기 ended the program"
    (($(titled | wc -l) == 1)) || fail "the dialog is not the one window titled 새김틀 after 크게 보기"

    # "인쇄" (528 units across, 42 down) asks first about 60 sheets; "아니요" (its key, N) prints
    # nothing: the print button takes clicks again, and no save dialog shows.
    # The dark pixels of the button's text: black while it takes a click, grey while held.
    print_text() {
        convert "$shot" -crop "60x20+$((X + 812))+$((Y + 82))" +repage -colorspace Gray \
            -threshold 50% -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
    }
    settle '(($(print_text) >= 20))' || fail "the print button does not take a click (screenshot in $shot)"
    xdotool mousemove --sync $(at 561 57) click 1
    for _ in $(seq 100); do
        (($(titled | wc -l) == 2)) && break
        sleep 0.1
    done
    question=$(titled | grep -vx "$wid" | head -n 1 || true)
    [[ -n "$question" ]] || fail "no question box titled 새김틀 before 60 sheets"
    settle '(($(print_text) == 0))' || fail "the print button takes clicks while the question is open"
    xdotool windowactivate --sync "$question" key n
    for _ in $(seq 100); do
        (($(titled | wc -l) == 1)) && break
        sleep 0.1
    done
    (($(titled | wc -l) == 1)) || fail "N did not close the question box"
    settle '(($(print_text) >= 20))' ||
        fail "the print button does not take clicks after 아니요 (screenshot in $shot)"
    xdotool search --onlyvisible --name '^PDF 파일로 저장$' >/dev/null 2>&1 &&
        fail "a save dialog showed after 아니요"

    # The page range "2" (578 units across, 366 down) prints the second page of the 60 alone
    # into the file typed into the save dialog.
    if command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null; then
        pdf=$scratch/out-$screen/page2.pdf
        mkdir -p "${pdf%/*}"
        xdotool mousemove --sync $(at 614 373) click 1 key ctrl+a type 2
        xdotool mousemove --sync $(at 561 57) click 1
        await_window 'PDF 파일로 저장' "after a click on 인쇄 with the page range 2"
        save=$found
        xdotool windowactivate --sync "$save" key ctrl+a type "$pdf"
        # The name box's completion may take a Return.
        for _ in $(seq 5); do
            xdotool search --onlyvisible --name '^PDF 파일로 저장$' >/dev/null 2>&1 || break
            xdotool key Return
            for _ in $(seq 30); do
                xdotool search --onlyvisible --name '^PDF 파일로 저장$' >/dev/null 2>&1 || break
                sleep 0.1
            done
        done
        pages=
        for _ in $(seq 200); do
            pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }' || true)
            [[ -n "$pages" ]] && break
            sleep 0.1
        done
        [[ "$pages" == 1 ]] || fail "$pdf has ${pages:-no} pages, not the one of the range 2"
        pdftotext "$pdf" - | grep -qF '2/60' || fail "$pdf does not hold the page 2/60"
    else
        echo "the page range's print is not checked: poppler's pdfinfo is not installed"
    fi
    import -window root "$shot"
    close
    ;;
esac
echo "PASS ($screen)"
