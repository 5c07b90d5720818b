#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the package's copyright file against Debian's machine-readable
format: validate_copyright.py <copyright file>. The paths are those of the
source tree, as in every Debian copyright file."""
import sys

try:
    from debian import copyright as dep5
except ImportError:
    sys.exit("python3-debian is not installed (apt-get install python3-debian)")

with open(sys.argv[1], encoding="utf-8") as f:
    try:
        parsed = dep5.Copyright(f, strict=True)
    except (dep5.Error, ValueError) as error:
        sys.exit(f"not in the machine-readable format: {error}")

failures = []
if parsed.header.upstream_name != "Tolvane":
    failures.append(f"Upstream-Name is {parsed.header.upstream_name!r}")
# The program and its help are GPL; the AppStream metadata is CC0, as its
# <metadata_license> says.
expected = {
    "app/main.cpp": "GPL-3+",
    "help/orvik.hlp/index.html": "GPL-3+",
    "packaging/org.tolvane.tolvane.metainfo.xml.in": "CC0-1.0",
}
for path, licence in expected.items():
    paragraph = parsed.find_files_paragraph(path)
    if paragraph is None:
        failures.append(f"no Files paragraph covers {path}")
    elif paragraph.license.synopsis != licence:
        failures.append(f"{path} is under {paragraph.license.synopsis}, not {licence}")
texts = {p.license.synopsis for p in parsed.all_license_paragraphs()}
texts |= {p.license.synopsis for p in parsed.all_files_paragraphs() if p.license.text}
for paragraph in parsed.all_files_paragraphs():
    if paragraph.license.synopsis not in texts:
        failures.append(f"no text for the licence {paragraph.license.synopsis}")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
