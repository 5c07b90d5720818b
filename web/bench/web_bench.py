# SPDX-License-Identifier: GPL-3.0-or-later
"""The web edition's figures: the size of its script (the WebAssembly is
inside it), raw and gzipped; the time from the start of the page's load to
its first interpretation shown, from the disk, the median of several loads;
and a 1,000-case Moodle XML export made in the page against the command
line's time for the same set."""
import argparse
import gzip
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests"))
import browser  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--cases", type=int, default=1000)
    args = parser.parse_args()

    script = pathlib.Path(args.web, "tolvane.js").read_bytes()
    app = pathlib.Path(args.web, "app.js").read_bytes()
    print("web: script with WebAssembly %d bytes (gzip %d), page script %d bytes (gzip %d)"
          % (len(script), len(gzip.compress(script, 9)), len(app), len(gzip.compress(app, 9))))

    page = pathlib.Path(args.web, "index.html").resolve().as_uri()
    with tempfile.TemporaryDirectory() as downloads, browser.chromium(downloads) as driver:
        loads = []
        for _ in range(args.loads):
            driver.get("about:blank")
            driver.get(page + "#interpret")
            browser.wait_ready(driver)
            loads.append(driver.execute_script("return window.tolvaneReady"))
        print("web: load to first interpretation, median of %d: %.1f ms (min %.1f, max %.1f)"
              % (len(loads), statistics.median(loads), min(loads), max(loads)))
        runs = []
        for _ in range(3):
            runs.append(driver.execute_script("""
                const t0 = performance.now();
                // The command line's defaults: the case bank's kinds, the clinical line.
                const answer = window.tolvaneEngine.examFile('moodle', arguments[0], '20270104',
                    true, true, true, false, '', 'all', true);
                if (answer.error !== undefined) throw new Error(answer.error);
                return performance.now() - t0;""", args.cases) / 1000.0)
    page_time = min(runs)

    with tempfile.TemporaryDirectory() as folder:
        cli = []
        for _ in range(3):
            start = time.perf_counter()
            subprocess.run([args.program, "--export", "moodle", "--cases", str(args.cases),
                            "--seed", "20270104", "--out", os.path.join(folder, "exam.xml")],
                           check=True, capture_output=True,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            cli.append(time.perf_counter() - start)
    cli_time = min(cli)
    print("web: %d-case Moodle XML export in the page %.3f s, command line %.3f s "
          "(process included): %.2fx" % (args.cases, page_time, cli_time, page_time / cli_time))


if __name__ == "__main__":
    main()
