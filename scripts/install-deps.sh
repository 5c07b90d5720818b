#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, with apt-get, whatever of the build and test dependencies is
# missing. Installs nothing when everything is present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev libcups2-dev
    fonts-liberation
)
for group in "$@"; do
    case "$group" in
        --test)
            # End-to-end (also under a decorating window manager), accessibility,
            # printing, packaging (hardening-check from devscripts, lintian, and
            # man-db to read the manual page), the clang sanitizer and fuzzing
            # builds.
            packages+=(xvfb xauth xdotool xclip x11-utils imagemagick openbox
                       dbus-x11 at-spi2-core python3 python3-pyatspi python3-xlib
                       cups cups-client cups-bsd poppler-utils
                       desktop-file-utils appstream dpkg-dev devscripts python3-debian
                       lintian man-db
                       clang clang-format libclang-rt-14-dev) ;;
        --bench)
            # The start-up benchmark: an X server of its own and the Python X library.
            packages+=(xvfb python3 python3-xlib) ;;
        *) echo "unknown group: $group" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
