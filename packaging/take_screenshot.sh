#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's picture of the main window,
# packaging/screenshots/main-window.png, from the running program (the
# AppStream screenshot, main-window-and-map.png, is the end-to-end session's
# map-beside-main.png): on an Xvfb of its own, it waits for the splash to
# close, draws a trial case, interprets it and grabs the main window.
#   packaging/take_screenshot.sh <build dir>
# Needs xvfb, xdotool and imagemagick.
set -euo pipefail
build=${1:?usage: $0 <build dir>}
out=$(cd "$(dirname "$0")" && pwd)/screenshots/main-window.png

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
export DISPLAY=:$(tr -d '\n' <"$scratch/display")
unset QT_QPA_PLATFORM

"$build/app/tolvane" >/dev/null 2>&1 &
pids+=($!)
# The splash closes by itself after two seconds; then comes the main window.
xdotool search --sync --onlyvisible --name '^Tolvane$' >/dev/null
sleep 3
main=$(xdotool search --onlyvisible --name '^Tolvane$' | tail -n 1)
# Toolbar buttons Trial and Interpret, by their place in the window.
xdotool mousemove --window "$main" 25 25 click 1
sleep 0.5
xdotool mousemove --window "$main" 125 25 click 1
sleep 0.3
# Park the pointer outside, so that no button shows as hovered.
xdotool mousemove 1200 1000
sleep 0.5
import -window "$main" "$out"
echo "wrote $out"
