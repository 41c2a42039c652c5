# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts: a virtual X server of the script's own. Xvfb picks a free
# display number itself (-displayfd), so that runs side by side on one machine (several build
# trees, a developer's and CI's) never race for a number or end up on another run's server.

# run_on_virtual_display WIDTHxHEIGHT COMMAND...: runs COMMAND with DISPLAY naming a fresh
# server of that screen size, which goes when it ends; COMMAND's exit status, or 75 when the
# server never started. -noreset: a server that resets when its last client leaves (the check
# that it answers) refuses the next one, the window manager, for a moment.
run_on_virtual_display() {
    local screen=$1
    shift
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
    local server=$!
    for _ in $(seq 300); do
        [[ -s "$number_file" ]] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    local status=0
    if [[ -s "$number_file" ]]; then
        DISPLAY=:$(head -n 1 "$number_file") "$@" || status=$?
    else
        echo "the virtual X server did not start" >&2
        status=75
    fi
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -f "$number_file"
    return "$status"
}
