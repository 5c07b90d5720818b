#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a validator on a file: validate.sh <tool> [arguments...] <file>.
# Fails, naming the Debian package to install, when the tool is missing.
set -euo pipefail
tool=$1
if ! command -v "$tool" >/dev/null; then
    case $tool in
        desktop-file-validate) package=desktop-file-utils ;;
        appstreamcli) package=appstream ;;
        *) package=$tool ;;
    esac
    echo "$tool is not installed (apt-get install $package)" >&2
    exit 1
fi
"$@"
