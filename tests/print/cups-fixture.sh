#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A CUPS server of the tests' own, with one cups-pdf queue that writes its PDF files into a
# folder of the tests.
#
#   cups-fixture.sh start STATE QUEUE   start the server and add QUEUE as its default printer
#   cups-fixture.sh stop  STATE QUEUE   remove the queue, stop the server, delete STATE
#
# Everything lives under STATE: configuration, spool, logs, the socket STATE/cups.sock (clients
# reach it with CUPS_SERVER=STATE/cups.sock) and the printed files in STATE/out. The server
# listens on that socket only, so a system CUPS, running or not, is left alone. The one file
# outside STATE is /etc/cups/cups-pdf-QUEUE.conf, where cups-pdf looks for the settings of a
# queue whose device is cups-pdf:/QUEUE; it points the output into STATE/out.
#
# cups-pdf runs only under a server started as root. When that cannot be had (no cupsd, no
# cups-pdf, not root), start writes the reason into STATE/unavailable and succeeds, and the tests
# that print skip with that reason.
set -euo pipefail

if (($# != 3)) || [[ $1 != start && $1 != stop ]]; then
    echo "usage: $0 start|stop STATE QUEUE" >&2
    exit 2
fi
action=$1 state=$2 queue=$3
socket=$state/cups.sock
queue_conf=/etc/cups/cups-pdf-$queue.conf

log() { echo "cups-fixture: $*"; }

# The server this script started, if it still runs: its pid is recorded, and checked against
# the command line so that a recycled pid is never signalled.
server_pid() {
    local pid
    pid=$(cat "$state/cupsd.pid" 2>/dev/null) || return 1
    [[ -r /proc/$pid/cmdline ]] || return 1
    tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "-c $state/etc/cupsd.conf" || return 1
    echo "$pid"
}

stop_server() {
    local pid
    if pid=$(server_pid); then
        CUPS_SERVER=$socket lpadmin -x "$queue" 2>/dev/null || true
        kill "$pid"
        for _ in $(seq 50); do
            [[ -d /proc/$pid ]] || break
            sleep 0.1
        done
        if [[ -d /proc/$pid ]]; then
            kill -9 "$pid"
        fi
        log "stopped cupsd $pid"
    fi
    if [[ -w /etc/cups ]]; then
        rm -f "$queue_conf"
    fi
    rm -rf "$state"
}

unavailable() {
    echo "$1" >"$state/unavailable"
    log "printing tests will skip: $1"
    exit 0
}

start_server() {
    stop_server # whatever an interrupted run left behind
    mkdir -p "$state"

    command -v cupsd >/dev/null || unavailable "cupsd is not installed (package cups)"
    command -v lpadmin >/dev/null || unavailable "lpadmin is not installed (package cups-client)"
    [[ -e /usr/lib/cups/backend/cups-pdf ]] ||
        unavailable "the cups-pdf backend is not installed (package printer-driver-cups-pdf)"
    local ppd
    ppd=$(find /usr/share/ppd/cups-pdf -name 'CUPS-PDF*.ppd' 2>/dev/null | sort | tail -n 1)
    [[ -n $ppd ]] || unavailable "no cups-pdf PPD under /usr/share/ppd/cups-pdf"
    (($(id -u) == 0)) || unavailable "cups-pdf needs a CUPS server run as root"

    # The filters run as the user lp and must reach the spool.
    mkdir -p "$state"/{etc,spool/tmp,cache,state,log,out,pdf-spool,ssl}
    chmod 755 "$state" "$state"/*
    chmod 1777 "$state/spool/tmp"

    cat >"$state/etc/cups-files.conf" <<EOF
ServerRoot $state/etc
RequestRoot $state/spool
TempDir $state/spool/tmp
CacheDir $state/cache
StateDir $state/state
ServerKeychain $state/ssl
CreateSelfSignedCerts no
Printcap $state/printcap
AccessLog $state/log/access_log
ErrorLog $state/log/error_log
PageLog $state/log/page_log
SystemGroup root
EOF
    cat >"$state/etc/cupsd.conf" <<EOF
Listen $socket
Browsing No
WebInterface No
LogLevel info
DefaultAuthType None
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$queue_conf" <<EOF
Out $state/out
Spool $state/pdf-spool
Log $state/log
EOF

    setsid cupsd -f -c "$state/etc/cupsd.conf" -s "$state/etc/cups-files.conf" \
        </dev/null >>"$state/log/cupsd.out" 2>&1 &
    echo $! >"$state/cupsd.pid"

    export CUPS_SERVER=$socket
    # lpstat -r succeeds either way; only its answer tells.
    running() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }
    for _ in $(seq 100); do
        if running; then
            break
        fi
        sleep 0.1
    done
    if ! running; then
        cat "$state/log/cupsd.out" "$state/log/error_log" 2>/dev/null >&2 || true
        echo "cups-fixture: cupsd did not come up on $socket" >&2
        exit 1
    fi
    # lpadmin warns that PPD drivers are deprecated even when it succeeds; cups-pdf has no
    # other kind, so its output is shown only on failure.
    local out
    if ! out=$(lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" 2>&1) ||
        ! out=$(lpadmin -d "$queue" 2>&1); then
        echo "$out" >&2
        exit 1
    fi
    log "cupsd $(cat "$state/cupsd.pid") on $socket with queue $queue writing into $state/out"
}

case $action in
start) start_server ;;
stop) stop_server ;;
esac
