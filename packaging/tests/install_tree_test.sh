#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch DESTDIR under the prefix /usr and checks
# that the desktop application's files are all there, and where the desktop
# and the help viewer look for them.
#   install_tree_test.sh <build dir> <scratch dir> <application id> "<icon sizes>"
set -euo pipefail
build=$1 scratch=$2 id=$3 sizes=$4

rm -rf "$scratch"
mkdir -p "$scratch"
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >"$scratch/install.log"
root=$scratch/root/usr

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[[ -x $root/bin/tolvane ]] || fail "bin/tolvane is missing or not executable"
# The help viewer looks in ../share/tolvane from the program's folder.
[[ -f $root/share/tolvane/orvik.hlp/manifest.json ]] ||
    fail "share/tolvane/orvik.hlp/manifest.json (the help document) is missing"
[[ -f $root/share/tolvane/orvik.hlp/index.html ]] ||
    fail "share/tolvane/orvik.hlp/index.html is missing"
[[ -f $root/share/doc/tolvane/copyright ]] || fail "share/doc/tolvane/copyright is missing"

desktop=$root/share/applications/$id.desktop
if [[ -f $desktop ]]; then
    grep -qx "Exec=tolvane" "$desktop" || fail "$id.desktop does not start tolvane"
    grep -qx "Icon=$id" "$desktop" || fail "$id.desktop does not name the icon $id"
else
    fail "share/applications/$id.desktop is missing"
fi

metainfo=$root/share/metainfo/$id.metainfo.xml
if [[ -f $metainfo ]]; then
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $id.desktop"
    grep -q "<binary>tolvane</binary>" "$metainfo" || fail "the metainfo does not provide the binary"
else
    fail "share/metainfo/$id.metainfo.xml is missing"
fi

svg=$root/share/icons/hicolor/scalable/apps/$id.svg
if [[ -f $svg ]]; then
    grep -q "<svg" "$svg" || fail "the scalable icon is no SVG"
else
    fail "share/icons/hicolor/scalable/apps/$id.svg is missing"
fi
for size in $sizes; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
    if [[ ! -f $png ]]; then
        fail "share/icons/hicolor/${size}x${size}/apps/$id.png is missing"
        continue
    fi
    # The PNG header: signature, then the IHDR chunk with width and height.
    header=$(od -An -tx1 -j0 -N24 "$png" | tr -d ' \n')
    [[ ${header:0:16} == 89504e470d0a1a0a ]] || { fail "$png is no PNG"; continue; }
    width=$((16#${header:32:8})) height=$((16#${header:40:8}))
    [[ $width == "$size" && $height == "$size" ]] ||
        fail "the ${size}x${size} icon is ${width}x${height}"
done

# Nothing lands outside the prefix, and nothing of the build (tests,
# benchmarks, tools) is installed with the program.
outside=$(cd "$scratch/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[[ -z $outside ]] || fail "files outside /usr: $outside"
extra=$(cd "$root/bin" && find . -mindepth 1 ! -name tolvane)
[[ -z $extra ]] || fail "unexpected files in bin: $extra"

if ((failures > 0)); then
    echo "Installed tree:"
    (cd "$scratch/root" && find . -type f | sort)
    exit 1
fi
echo "install tree complete: $(cd "$scratch/root" && find . -type f | wc -l) files"
