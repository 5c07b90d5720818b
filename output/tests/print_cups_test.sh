#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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

cupsd_tool="$(dirname "${BASH_SOURCE[0]}")/../../tests/support/private_cupsd.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-cups.XXXXXX") || fail "no temporary folder"
cleanup() {
    "$cupsd_tool" stop "$work/cups"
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

for tool in pdftotext pdfinfo; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

settings=$("$cupsd_tool" start "$work/cups" 2>"$work/cupsd.err")
rc=$?
[[ $rc -eq 77 ]] && skip "$(cat "$work/cupsd.err")"
[[ $rc -eq 0 ]] || fail "$(cat "$work/cupsd.err")"
while IFS='=' read -r key value; do
    case "$key" in
        CUPS_SERVER) export CUPS_SERVER="$value" ;;
        QUEUE) queue=$value ;;
        SPOOL) spool=$value ;;
    esac
done <<<"$settings"

out=$(timeout 60 "$program" 2>&1)
rc=$?
[[ $rc -eq 124 ]] && fail "the print program hung"
[[ $rc -eq 0 ]] || fail "the print program failed ($rc): $out"

# One finished job, its document kept in the spool.
for _ in $(seq 100); do
    [[ -n "$("$cupsd_tool" jobs "$work/cups")" ]] && break
    sleep 0.1
done
jobs=$("$cupsd_tool" jobs "$work/cups")
[[ $(wc -l <<<"$jobs") -eq 1 && -n "$jobs" ]] || fail "expected one completed job on $queue, got: '$jobs'"
mapfile -t docs < <("$cupsd_tool" documents "$work/cups")
[[ ${#docs[@]} -eq 1 && -f "${docs[0]}" ]] || fail "no job document in the spool: $(ls "$spool")"

# The page's text, with the trailing form feed and blank lines dropped.
page=$("$cupsd_tool" text "${docs[0]}" 2>&1) || fail "$page"
mapfile -t got <<<"$page"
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
    [[ $("$cupsd_tool" jobs "$work/cups" | wc -l) -ge 2 ]] && break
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
