#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line's output is never lost with a zero exit status: a full
# disk, a closed standard output and a file-size limit end in one line on
# standard error and status 1, for every mode and for --help and --version.
# A file name is the bytes given.
#
#   program_output_test.sh PROGRAM
set -uo pipefail

program=${1:?usage: program_output_test.sh PROGRAM}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
[[ -w /dev/full ]] || { echo "SKIPPED: no /dev/full"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-output.XXXXXX") || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
export HOME="$work"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

interpret=(--interpret --pco2 60 --hco3 26)

# name | how the output is lost | arguments | the reason in the line
while IFS='|' read -r name loss arguments reason; do
    [[ -z "$name" ]] && continue
    read -ra args <<<"$arguments"
    case "$loss" in
        full) "$program" "${args[@]}" >/dev/full 2>"$work/err" ;;
        closed) "$program" "${args[@]}" >&- 2>"$work/err" ;;
        # 1024 bytes at most: the JSON of a case is longer.
        limit) (ulimit -f 1; exec "$program" "${args[@]}" >"$work/out" 2>"$work/err") ;;
    esac
    rc=$?
    err=$(cat "$work/err")
    [[ $rc -eq 1 ]] || fail "$name: exit status $rc, not 1: $err"
    [[ "$err" == "tolvane: the output could not be written: $reason" ]] ||
        fail "$name: expected one line naming '$reason', got: $err"
done <<ROWS
text on a full disk|full|${interpret[*]}|No space left on device
JSON on a full disk|full|${interpret[*]} --json|No space left on device
help on a full disk|full|--help|No space left on device
version on a full disk|full|--version|No space left on device
export's summary on a full disk|full|--export gift --cases 2 --out $work/set.gift|No space left on device
text to a closed output|closed|${interpret[*]}|standard output is closed
help to a closed output|closed|--help|standard output is closed
JSON cut by a file-size limit|limit|${interpret[*]} --json|File too large
ROWS
[[ $(stat -c %s "$work/out") -eq 1024 ]] || fail "the limit did not cut the JSON"

# Nothing lost: status 0 and nothing on standard error.
"$program" "${interpret[@]}" --json >"$work/out" 2>"$work/err" || fail "a whole JSON: status $?"
[[ ! -s "$work/err" ]] || fail "a whole JSON: $(cat "$work/err")"

# A name that is not UTF-8 is written as its bytes, and a file whose name has
# U+FFFD where those bytes are is not touched.
latin1=$'r\xe9sum\xe9.gift'
lookalike=$'r\xef\xbf\xbdsum\xef\xbf\xbd.gift'
echo "someone else's" >"$work/$lookalike"
"$program" --export gift --cases 2 --seed 1 --out "$work/$latin1" >/dev/null 2>"$work/err" ||
    fail "a Latin-1 name: status $?: $(cat "$work/err")"
[[ -s "$work/$latin1" ]] || fail "the Latin-1 name was not written: $(ls "$work")"
[[ $(cat "$work/$lookalike") == "someone else's" ]] || fail "another file was written"
echo "OK: every lost output ends in one line and status 1; names are bytes"
