#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch DESTDIR under the prefix /usr and checks
# that the desktop application's files are all there, and where the desktop
# and the help viewer look for them.
#   install_tree_test.sh <build dir> <scratch dir> <application id> "<icon sizes>" <version>
set -euo pipefail
build=$1 scratch=$2 id=$3 sizes=$4 version=$5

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

# The width of a PNG file: the big-endian word at bytes 16 to 19.
png_width() { echo $((16#$(od -An -tx1 -j16 -N4 "$1" | tr -d ' \n'))); }
png_height() { echo $((16#$(od -An -tx1 -j20 -N4 "$1" | tr -d ' \n'))); }

desktop=$root/share/applications/$id.desktop
if [[ -f $desktop ]]; then
    grep -qx "Exec=tolvane" "$desktop" || fail "$id.desktop does not start tolvane"
    grep -qx "Icon=$id" "$desktop" || fail "$id.desktop does not name the icon $id"
    # One main category of the freedesktop.org menu rules, so that the
    # program shows in one menu; additional categories may follow.
    categories=$(sed -n 's/^Categories=//p' "$desktop" | tr ';' '\n')
    main=$(grep -xE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' <<<"$categories" || true)
    [[ $(grep -c . <<<"$main") == 1 ]] ||
        fail "$id.desktop has $(grep -c . <<<"$main") main categories: $(echo $main)"
else
    fail "share/applications/$id.desktop is missing"
fi

# The AppStream component id is the desktop id in lower case.
metainfo=$root/share/metainfo/${id,,}.metainfo.xml
if [[ -f $metainfo ]]; then
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $id.desktop"
    grep -q "<binary>tolvane</binary>" "$metainfo" || fail "the metainfo does not provide the binary"
    # Every screenshot the metainfo names is installed, at least 620 pixels
    # wide (what software centres ask for), and of the size the metainfo says.
    mapfile -t shots < <(grep -o '<image type="source"[^>]*>[^<]*</image>' "$metainfo")
    ((${#shots[@]} > 0)) || fail "the metainfo names no screenshot"
    for shot in "${shots[@]}"; do
        name=$(sed 's|.*/\([^/<]*\)</image>|\1|' <<<"$shot")
        said_width=$(sed -n 's/.* width="\([0-9]*\)".*/\1/p' <<<"$shot")
        said_height=$(sed -n 's/.* height="\([0-9]*\)".*/\1/p' <<<"$shot")
        png=$root/share/tolvane/screenshots/$name
        if [[ ! -f $png ]]; then
            fail "the screenshot $name that the metainfo names is not installed"
            continue
        fi
        width=$(png_width "$png") height=$(png_height "$png")
        ((width >= 620)) || fail "the screenshot $name is $width pixels wide, less than 620"
        [[ $width == "$said_width" && $height == "$said_height" ]] ||
            fail "the screenshot $name is ${width}x${height}, the metainfo says ${said_width}x${said_height}"
    done
else
    fail "share/metainfo/${id,,}.metainfo.xml is missing"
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

# The manual page: where man finds it, read by man without a warning, its
# NAME line found by lexgrog (what mandb and apropos index), and of this
# version.
manpage=$root/share/man/man1/tolvane.1.gz
if [[ -f $manpage ]]; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>&1 >/dev/null) ||
        fail "man cannot format tolvane.1: $warnings"
    [[ -z $warnings ]] || fail "man warns of tolvane.1: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manpage" 2>/dev/null | col -b)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS"; do
        grep -qx "$section" <<<"$text" || fail "tolvane.1 has no section $section"
    done
    for option in --help --version --interpret --export; do
        grep -qe "$option" <<<"$text" || fail "tolvane.1 does not document $option"
    done
    grep -q "orvik.hlp" <<<"$text" || fail "tolvane.1 does not say where the help is"
    whatis=$(lexgrog "$manpage") || fail "lexgrog finds no NAME line in tolvane.1: $whatis"
    [[ $whatis == *'"tolvane - '* ]] || fail "lexgrog reads tolvane.1 as: $whatis"
    zcat "$manpage" | grep -q "^\.TH TOLVANE 1 .* \"Tolvane $version\"" ||
        fail "tolvane.1 is not of version $version: $(zcat "$manpage" | grep '^\.TH')"
    # Compressed as Debian wants: gzip's best, with no name or time stamp.
    [[ $(od -An -tx1 -j4 -N4 "$manpage" | tr -d ' \n') == 00000000 ]] ||
        fail "tolvane.1.gz carries a time stamp"
else
    fail "share/man/man1/tolvane.1.gz is missing"
fi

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
