#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack and checks it: its control fields,
# its file list, its changelog, lintian's pedantic checks, the hardening of
# the program it carries (hardening-check and the compile commands), and
# that the program starts from an unpacked copy of it.
#   debian_package_test.sh <build dir> <scratch dir> <application id> <version> "<icon sizes>"
set -euo pipefail
build=$1 scratch=$2 id=$3 version=$4 sizes=$5

for tool in cpack dpkg-deb dpkg-parsechangelog hardening-check lintian; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

rm -rf "$scratch"
mkdir -p "$scratch"
# The package goes into the scratch folder, so a test run leaves the build's
# own `make package` output alone.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
mapfile -t debs < <(find "$scratch/out" -maxdepth 1 -name 'tolvane_*.deb')
((${#debs[@]} == 1)) || { echo "expected one tolvane_*.deb, found ${#debs[@]}"; cat "$scratch/cpack.log"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tolvane ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version"* ]] || fail "Version '$(field Version)' is not $version"
[[ $(field Maintainer) == "Tolvane developers <developers@tolvane.org>" ]] ||
    fail "Maintainer is '$(field Maintainer)'"
[[ $(field Section) == science ]] || fail "Section is '$(field Section)'"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] ||
    fail "Architecture is '$(field Architecture)'"

depends=$(field Depends)
echo "Depends: $depends"
# Every package the program needs at run time: the Qt libraries it links,
# the printer's library (libcups where jobs go through CUPS), the C++
# run-time and the fonts it asks for by name.
# The package names alone, one a line, without versions.
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for need in libqt6widgets6 libqt6gui6 "${TOLVANE_DEB_PRINT_PACKAGE:-libcups2}" libqt6svg6 libqt6core6 \
            libc6 libstdc++6 fonts-liberation; do
    grep -qxF "$need" <<<"$names" || fail "Depends lacks $need"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/contents.txt"
expected=(
    /usr/bin/tolvane
    /usr/share/doc/tolvane/copyright
    /usr/share/doc/tolvane/changelog.gz
    /usr/share/man/man1/tolvane.1.gz
    /usr/share/lintian/overrides/tolvane
    /usr/share/applications/$id.desktop
    /usr/share/metainfo/${id,,}.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/$id.svg
    /usr/share/tolvane/orvik.hlp/manifest.json
    /usr/share/tolvane/orvik.hlp/index.html
)
for size in $sizes; do
    expected+=(/usr/share/icons/hicolor/${size}x${size}/apps/$id.png)
done
for path in "${expected[@]}"; do
    grep -qx "$path" "$scratch/contents.txt" || fail "the package lacks $path"
done
if grep -v '^/usr/' "$scratch/contents.txt" | grep -qvx '/'; then
    fail "the package has files outside /usr: $(grep -v '^/usr/' "$scratch/contents.txt" | grep -vx '/' | tr '\n' ' ')"
fi

dpkg-deb -x "$deb" "$scratch/root"

# The Debian changelog names this version as the latest.
changelog=$scratch/root/usr/share/doc/tolvane/changelog.gz
if [[ -f $changelog ]]; then
    zcat "$changelog" >"$scratch/changelog"
    latest=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version 2>&1) ||
        fail "dpkg-parsechangelog cannot read the changelog: $latest"
    [[ $latest == "$(field Version)" ]] ||
        fail "the changelog's latest version is '$latest', the package's '$(field Version)'"
fi

# lintian with its pedantic checks: no tag of any level (error, warning,
# info, pedantic, experimental). What is so on purpose is overridden in the
# package, each override with its reason; an override that no longer
# matches is itself a tag.
lintian --pedantic --display-info --display-experimental --fail-on none "$deb" \
    >"$scratch/lintian.log" 2>&1 || { fail "lintian did not run"; cat "$scratch/lintian.log"; }
if grep -E '^[EWIPX]: ' "$scratch/lintian.log"; then
    fail "lintian reports the tags above"
fi

# Unpacked, the metainfo and the desktop entry agree with each other.
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --pedantic --no-net --explain "$scratch/root" \
        >"$scratch/validate-tree.log" 2>&1 ||
        { fail "appstreamcli validate-tree fails on the unpacked package"; cat "$scratch/validate-tree.log"; }
    if grep -E '^[EWIP]: ' "$scratch/validate-tree.log"; then
        fail "appstreamcli validate-tree reports the issues above in the unpacked package"
    fi
fi

readelf -S "$scratch/root/usr/bin/tolvane" | grep -q '\.debug_info' &&
    fail "the program in the package is not stripped"

# Debian's hardening: a position-independent executable, the stack
# protector, read-only relocations and immediate binding. Control-flow
# protection is not among the flags that dpkg-buildflags gives on Debian 12.
hardening-check --nofortify --nocfprotection "$scratch/root/usr/bin/tolvane" \
    >"$scratch/hardening.log" 2>&1 ||
    { fail "the program in the package is not hardened"; cat "$scratch/hardening.log"; }
# Fortified libc calls show in a binary only where the size of the buffer is
# known when compiling. The program's few libc calls (memcpy, memmove and
# memset inside std::string and std::vector) never know it, so hardening-check
# finds only unprotected ones whatever the flags; the compile commands show
# instead that every file was built with _FORTIFY_SOURCE.
commands=$build/compile_commands.json
if [[ -f $commands ]]; then
    all=$(grep -c '"command":' "$commands" || true)
    fortified=$(grep -c '"command":.* -D_FORTIFY_SOURCE=[1-3] ' "$commands" || true)
    ((all > 0 && fortified == all)) ||
        fail "only $fortified of $all files were compiled with -D_FORTIFY_SOURCE"
else
    fail "no $commands to show how the program was compiled"
fi

# Unpacked, the program starts, shows its splash and its window, and waits
# for the user: still running when the timeout ends it (124) is success.
set +e
QT_QPA_PLATFORM=offscreen timeout 5 "$scratch/root/usr/bin/tolvane" \
    >"$scratch/run.log" 2>&1
status=$?
set -e
if ((status != 124)); then
    fail "the unpacked program ended with status $status before the timeout"
    cat "$scratch/run.log"
fi

if ((failures > 0)); then
    echo "Package contents:"
    cat "$scratch/contents.txt"
    exit 1
fi
echo "package checked: $(wc -l <"$scratch/contents.txt") entries"
