#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the end-to-end suite with the given Python, or skips (77) when that
# Python is not there: the suite needs Debian's python3 with pyatspi.
python=$1
shift
if [ ! -x "$python" ]; then
    echo "SKIPPED: no $python (the suite needs Debian's python3 with python3-pyatspi)"
    exit 77
fi
# No compiled module caches in the source tree.
PYTHONDONTWRITEBYTECODE=1 exec "$python" "$@"
