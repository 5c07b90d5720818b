#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private CUPS scheduler for tests, with a raw queue that keeps the
# documents it is sent. It runs from DIR with its own socket, so a system
# cupsd is never touched.
#
#   private_cupsd.sh start DIR      start it; prints KEY=value lines:
#                                     CUPS_SERVER  the socket to set for clients
#                                     QUEUE        the queue (also the default)
#                                     SPOOL        where the job documents are kept
#   private_cupsd.sh stop DIR       stop it (nothing to do when it is not running)
#   private_cupsd.sh pid DIR        the scheduler's process id (to pause it or kill it)
#   private_cupsd.sh jobs DIR [Q]   the completed jobs of the queue (or of queue Q), one a line
#   private_cupsd.sh documents DIR  the kept job documents, oldest first
#   private_cupsd.sh run DIR CMD..  runs a CUPS client or administration command (cupsreject,
#                                   cupsdisable, lpadmin, lpstat, ...) against this scheduler
#   private_cupsd.sh text FILE      a document's text (pdftotext -layout) without
#                                   form feeds, trailing blanks or trailing empty lines
#
# start exits 77, saying why on stderr, when a private scheduler cannot run
# here (not root, CUPS server parts missing); any other failure exits 1.
set -uo pipefail

SKIP=77
QUEUE=tolvane

# The CUPS administration tools live in sbin, which a user's PATH may lack.
export PATH="$PATH:/usr/sbin:/sbin"

usage() {
    sed -n '6,18s/^#//p' "$0" >&2
    exit 2
}
fail() {
    echo "private_cupsd: $*" >&2
    exit 1
}
skip() {
    echo "$*" >&2
    exit "$SKIP"
}

command=${1:-}
target=${2:-}
[[ -n "$command" && -n "$target" ]] || usage

if [[ "$command" == text ]]; then
    command -v pdftotext >/dev/null || fail "pdftotext is not installed"
    text=$(pdftotext -layout "$target" - 2>&1) || fail "pdftotext: $text"
    tr -d '\f' <<<"$text" | sed -e 's/[[:space:]]*$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
    exit 0
fi

dir=$(realpath -m "$target")
etc="$dir/etc"
spool="$dir/spool"
socket="$dir/run/cups.sock"
pidfile="$dir/run/cupsd.pid"

# The client tools talk to this scheduler only, with no user default and
# no inherited queue.
client() {
    env -u PRINTER -u LPDEST CUPS_SERVER="$socket" HOME="$dir/home" "$@"
}

# A pid that is still a live process (not a zombie).
alive() {
    local pid=$1 state
    [[ -n "$pid" && -r "/proc/$pid/stat" ]] || return 1
    state=$(sed -e 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)
    [[ -n "$state" && "$state" != Z ]]
}

# A pid that is still a running cupsd (not a zombie, not a reused number).
running() {
    alive "$1" && [[ "$(cat "/proc/$1/comm" 2>/dev/null)" == cupsd ]]
}

error_log() {
    tail -c 2000 "$dir/log/error_log" 2>/dev/null
}

stop() {
    local pid
    pid=$(cat "$pidfile" 2>/dev/null) || return 0
    if running "$pid"; then
        # A scheduler paused with SIGSTOP must run again to end.
        kill "$pid" 2>/dev/null
        kill -CONT "$pid" 2>/dev/null
        for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
        running "$pid" && kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$pidfile"
}

start() {
    [[ $(id -u) -eq 0 ]] || skip "a private cupsd needs root"
    for tool in cupsd lpadmin lpstat; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    [[ -d /usr/lib/cups ]] || skip "no CUPS server binaries in /usr/lib/cups"

    mkdir -p "$etc/ppd" "$etc/ssl" "$spool/tmp" "$dir/cache" "$dir/state/certs" "$dir/log" \
        "$dir/run" "$dir/home" || fail "cannot make the folders in $dir"
    # The scheduler's helpers run as another user and must reach the spool.
    chmod 0755 "$(dirname "$dir")" "$dir" "$etc" "$dir/run"

    cat >"$etc/cups-files.conf" <<CONF
ServerRoot $etc
RequestRoot $spool
TempDir $spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice Yes
Sandboxing Relaxed
CONF

    cat >"$etc/cupsd.conf" <<CONF
Listen $socket
LogLevel info
Browsing No
WebInterface No
PreserveJobFiles Yes
PreserveJobHistory Yes
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

    # In the foreground of its own background job, so that its pid is known;
    # with no descriptor of ours, so that a caller reading our output does
    # not wait for it.
    env -u PRINTER -u LPDEST CUPS_SERVER="$socket" HOME="$dir/home" \
        cupsd -f -c "$etc/cupsd.conf" -s "$etc/cups-files.conf" </dev/null >/dev/null 2>&1 &
    local pid=$!
    echo "$pid" >"$pidfile"

    for _ in $(seq 200); do
        [[ -S "$socket" ]] && client lpstat -r >/dev/null 2>&1 && break
        # Until env has run it, the background job is not yet named cupsd.
        alive "$pid" || { rm -f "$pidfile"; fail "cupsd stopped: $(error_log)"; }
        sleep 0.1
    done
    client lpstat -r >/dev/null 2>&1 || { stop; fail "cupsd did not start: $(error_log)"; }

    # A raw queue writing to /dev/null; the spool keeps the submitted document.
    local out
    out=$(client lpadmin -p "$QUEUE" -E -v file:///dev/null 2>&1) || { stop; fail "lpadmin: $out"; }
    out=$(client lpadmin -d "$QUEUE" 2>&1) || { stop; fail "cannot make the queue the default: $out"; }
    [[ "$(client lpstat -d)" == *"$QUEUE"* ]] ||
        { stop; fail "the queue is not the default: $(client lpstat -d)"; }

    echo "CUPS_SERVER=$socket"
    echo "QUEUE=$QUEUE"
    echo "SPOOL=$spool"
}

case "$command" in
    start) start ;;
    stop) stop ;;
    jobs) client lpstat -W completed -o "${3:-$QUEUE}" 2>/dev/null | sed -e '/^[[:space:]]*$/d' ;;
    documents) compgen -G "$spool/d*-001" | sort ;;
    pid)
        pid=$(cat "$pidfile" 2>/dev/null) && running "$pid" || fail "no scheduler runs from $dir"
        echo "$pid"
        ;;
    run)
        shift 2
        (($# > 0)) || usage
        client "$@"
        exit $?
        ;;
    *) usage ;;
esac
exit 0
