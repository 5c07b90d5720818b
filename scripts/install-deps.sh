#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, with apt-get, whatever of the build and test dependencies is
# missing. Installs nothing when everything is present.
set -euo pipefail

node_packages=()
locales=()
# The web edition: Debian's emscripten, whose optimiser reads Debian's
# node-acorn.
web_packages=(emscripten node-acorn binaryen)
packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev libcups2-dev
    fonts-liberation lld
)
for group in "$@"; do
    case "$group" in
        --test)
            # End-to-end (also under a decorating window manager), accessibility
            # (Orca, the screen reader whose speech the session reads back),
            # printing, packaging (hardening-check from devscripts, lintian, and
            # man-db to read the manual page), the clang sanitizer and fuzzing
            # builds.
            packages+=(xvfb xauth xdotool xclip x11-utils imagemagick openbox
                       dbus-x11 at-spi2-core python3 python3-pyatspi python3-xlib orca
                       cups cups-client cups-bsd poppler-utils
                       desktop-file-utils appstream dpkg-dev devscripts python3-debian
                       lintian man-db
                       clang clang-format libclang-rt-14-dev
                       libxml2-utils locales
                       "${web_packages[@]}" chromium chromium-driver python3-selenium)
            # The number texts are checked under a locale that writes a
            # decimal comma.
            locales+=(de_DE.UTF-8)
            # The web edition is tested in Debian's Chromium through its
            # driver and Selenium, and audited with axe-core from npm.
            # The exam-set tests parse GIFT with a third-party parser from
            # npm; Debian's npm unless one is on the path already.
            command -v npm >/dev/null || packages+=(npm)
            node_packages+=(gift-pegjs@1.0.2 axe-core@4.10.3) ;;
        --web)
            packages+=("${web_packages[@]}") ;;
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
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Locales that the system does not have yet are compiled into its archive.
for l in "${locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" && continue
    echo "Generating the locale $l"
    "${sudo[@]}" localedef -i "${l%%.*}" -c -f "${l#*.}" "$l"
done

# Node packages go into build/node of the source tree, where the tests look.
node_prefix="$(cd "$(dirname "$0")/.." && pwd)/build/node"
for p in "${node_packages[@]}"; do
    [[ -d "$node_prefix/node_modules/${p%@*}" ]] && continue
    echo "Installing into $node_prefix: $p"
    npm install --prefix "$node_prefix" --no-audit --no-fund --silent "$p"
done
