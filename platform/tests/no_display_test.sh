#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program without a graphical display: one line that says so and exit
# status 1, not Qt's abort; the offscreen platform still starts it.
#
#   no_display_test.sh PROGRAM
set -uo pipefail

program=${1:?usage: no_display_test.sh PROGRAM}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
command -v timeout >/dev/null || { echo "SKIPPED: timeout is not installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-display.XXXXXX") || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
# Nothing of the caller's session: no display, no settings, no bus.
export HOME="$work" XDG_RUNTIME_DIR="$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS

# Runs the program with the given environment changes; sets rc and err.
run() {
    env "$@" timeout 20 "$program" >/dev/null 2>"$work/err"
    rc=$?
    err=$(cat "$work/err")
}

expect_one_line() {
    local what=$1 line=$2
    [[ $rc -eq 1 ]] || fail "$what: exit status $rc, not 1: $err"
    [[ "$err" == "$line" ]] || fail "$what: expected the one line '$line', got: $err"
}

NO_DISPLAY="Tolvane needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty)."
UNREACHABLE="Tolvane needs a graphical display, and the one set could not be reached."

run
expect_one_line "no display" "$NO_DISPLAY"
run QT_QPA_PLATFORM=xcb
expect_one_line "X chosen, no DISPLAY" "$NO_DISPLAY"
# A display that is set but where no X server listens.
run DISPLAY=:1000
expect_one_line "DISPLAY=:1000, no server" "$UNREACHABLE"

# A platform that cannot be loaded is named in the one line.
run QT_QPA_PLATFORM=bogus
expect_one_line "QT_QPA_PLATFORM=bogus" 'Tolvane could not load the Qt platform "bogus".'
env timeout 20 "$program" -platform bogus >/dev/null 2>"$work/err"
rc=$?
err=$(cat "$work/err")
expect_one_line "-platform bogus" 'Tolvane could not load the Qt platform "bogus".'

# The offscreen platform needs no display: the program starts and runs
# until it is stopped.
env QT_QPA_PLATFORM=offscreen timeout 3 "$program" >/dev/null 2>"$work/err"
rc=$?
[[ $rc -eq 124 ]] || fail "offscreen, no display: ended with status $rc: $(cat "$work/err")"
echo "OK: \"$NO_DISPLAY\" (exit 1); offscreen starts"
