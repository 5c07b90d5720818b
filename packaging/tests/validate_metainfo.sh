#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates AppStream metainfo with the pedantic checks and without the
# network, and fails on any issue at all, pedantic ones included (where
# appstreamcli itself still calls the file valid):
#   validate_metainfo.sh <metainfo file>
set -euo pipefail
metainfo=$1
command -v appstreamcli >/dev/null ||
    { echo "appstreamcli is not installed (apt-get install appstream)" >&2; exit 1; }
status=0
output=$(appstreamcli validate --pedantic --no-net --explain "$metainfo" 2>&1) || status=$?
echo "$output"
((status == 0)) || exit "$status"
if grep -qE '^[EWIP]: ' <<<"$output"; then
    echo "FAIL: appstreamcli reports the issues above"
    exit 1
fi
