#!/usr/bin/env bash
# Prints the start-up status report through a private CUPS scheduler and
# reads the job back from its spool.
#
#   print_cups_test.sh PRINT_PROGRAM               a real queue: the eight lines arrive
#   print_cups_test.sh --no-printer PRINT_PROGRAM  no scheduler: a clear message, no hang
#
# The scheduler runs from a temporary folder with its own socket, so a
# system cupsd is never touched. Exit 77 when the test cannot run here.
set -uo pipefail

SKIP=77
mode=queue
if [[ "${1:-}" == "--no-printer" ]]; then
    mode=none
    shift
fi
program=${1:?usage: print_cups_test.sh [--no-printer] PRINT_PROGRAM}

skip() {
    echo "SKIPPED: $*"
    exit "$SKIP"
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

command -v timeout >/dev/null || skip "timeout is not installed"

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-cups.XXXXXX") || fail "no temporary folder"
cupsd_pid=
cleanup() {
    if [[ -n "$cupsd_pid" ]] && kill -0 "$cupsd_pid" 2>/dev/null; then
        kill "$cupsd_pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Keep the client side private too: no user default, no inherited queue.
mkdir -p "$work/home"
export HOME="$work/home"
unset PRINTER LPDEST
export QT_QPA_PLATFORM=offscreen

if [[ "$mode" == none ]]; then
    # A socket path where nothing listens: no scheduler, so no printer.
    export CUPS_SERVER="$work/nothing.sock"
    out=$(timeout 60 "$program" 2>&1)
    rc=$?
    [[ $rc -eq 124 ]] && fail "the print program hung without a printer"
    [[ $rc -eq 2 ]] || fail "expected exit 2 with no printer, got $rc: $out"
    grep -qF "No printer is installed" <<<"$out" || fail "unexpected message: $out"
    echo "OK: $out"
    exit 0
fi

[[ $(id -u) -eq 0 ]] || skip "needs root to run a private cupsd"
for tool in cupsd lpadmin lpstat pdftotext pdfinfo; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[[ -d /usr/lib/cups ]] || skip "no CUPS server binaries in /usr/lib/cups"

etc="$work/etc"
spool="$work/spool"
mkdir -p "$etc/ppd" "$etc/ssl" "$spool/tmp" "$work/cache" "$work/state/certs" "$work/log" "$work/run"
chmod 0755 "$work" "$etc" "$work/run"
socket="$work/run/cups.sock"

cat >"$etc/cups-files.conf" <<CONF
ServerRoot $etc
RequestRoot $spool
TempDir $spool/tmp
CacheDir $work/cache
StateDir $work/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/printcap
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

cupsd -f -c "$etc/cupsd.conf" -s "$etc/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$socket"

for _ in $(seq 100); do
    [[ -S "$socket" ]] && lpstat -r >/dev/null 2>&1 && break
    kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd stopped: $(cat "$work/log/error_log" 2>/dev/null)"
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || fail "cupsd did not start: $(cat "$work/log/error_log" 2>/dev/null)"

# A raw queue writing to /dev/null; the spool keeps the submitted document.
lpadmin -p tolvane -E -v file:///dev/null 2>"$work/lpadmin.err" ||
    fail "lpadmin: $(cat "$work/lpadmin.err")"
lpadmin -d tolvane || fail "cannot make the queue the default"
[[ "$(lpstat -d)" == *tolvane* ]] || fail "the queue is not the default: $(lpstat -d)"

out=$(timeout 60 "$program" 2>&1)
rc=$?
[[ $rc -eq 124 ]] && fail "the print program hung"
[[ $rc -eq 0 ]] || fail "the print program failed ($rc): $out"

# One finished job, its document kept in the spool.
for _ in $(seq 100); do
    [[ -n "$(lpstat -W completed -o tolvane 2>/dev/null)" ]] && break
    sleep 0.1
done
jobs=$(lpstat -W completed -o tolvane)
[[ $(wc -l <<<"$jobs") -eq 1 && -n "$jobs" ]] || fail "expected one completed job, got: '$jobs'"
docs=("$spool"/d*-001)
[[ ${#docs[@]} -eq 1 && -f "${docs[0]}" ]] || fail "no job document in the spool: $(ls "$spool")"

text=$(pdftotext -layout "${docs[0]}" - 2>&1) || fail "pdftotext: $text"
# The page's text, with the trailing form feed and blank lines dropped.
mapfile -t got < <(tr -d '\f' <<<"$text" | sed -e 's/[[:space:]]*$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
expected=(
    "Acid-Base Status Report"
    "pH = 7.4"
    "[H+] = 40 nmol/L"
    "[HCO3] = 24. mmol/L"
    "pCO2 = 40. mmHg"
    ""
    "Analysis Report"
    "Normal acid base balance"
)
if [[ "${got[*]@Q}" != "${expected[*]@Q}" ]]; then
    printf 'got:\n' >&2
    printf '  [%s]\n' "${got[@]}" >&2
    fail "the printed lines differ"
fi

# A report longer than a page goes on over as many pages as it needs.
out=$(timeout 60 "$program" --long 2>&1)
rc=$?
[[ $rc -eq 0 ]] || fail "the long print failed ($rc): $out"
for _ in $(seq 100); do
    [[ $(lpstat -W completed -o tolvane | wc -l) -ge 2 ]] && break
    sleep 0.1
done
long=("$spool"/d00002-001)
[[ -f "${long[0]}" ]] || fail "no document for the long job: $(ls "$spool")"
pages=$(pdfinfo "${long[0]}" 2>/dev/null | awk '/^Pages:/ {print $2}')
[[ "${pages:-0}" -ge 2 ]] || fail "150 lines fit on ${pages:-0} page(s)"
numbered=$(pdftotext "${long[0]}" - | tr -d '\f' | grep -E '^Line [0-9]+$' | tr '\n' ' ')
[[ "$numbered" == "$(seq -f 'Line %g' -s ' ' 150) " ]] || fail "the long report lost or reordered lines"

echo "OK: the report in ${#got[@]} lines; a long one over $pages pages"
exit 0
