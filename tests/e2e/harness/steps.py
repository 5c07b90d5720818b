# SPDX-License-Identifier: GPL-3.0-or-later
"""The suite's steps and their count, and waiting for what a step needs."""

import subprocess
import time


SKIP = 77


class StepFailed(Exception):
    """A step could not go on; the scenario that ran it ends."""


def log(text):
    print(text, flush=True)


class Suite:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            log(f"PASS  {name}")
        else:
            self.failed += 1
            log(f"FAIL  {name}" + (f"\n      {detail}" if detail else ""))
        return ok

    def expect(self, name, actual, expected):
        return self.check(name, actual == expected,
                          f"expected {expected!r}\n      got      {actual!r}")

    def require(self, name, ok, detail=""):
        if not self.check(name, ok, detail):
            raise StepFailed(name)

    def skip(self, name, why):
        self.skipped += 1
        log(f"SKIP  {name}: {why}")


def wait_for(what, probe, timeout=10.0, interval=0.03, alive=None):
    """Polls probe() until it gives a true value; fails naming what it waited for."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        if alive is not None:
            alive()
        try:
            value = probe()
            if value:
                return value
        except StepFailed:
            raise
        except Exception as error:  # AT-SPI and X calls can fail while windows change
            last_error = error
        if time.monotonic() >= deadline:
            extra = f" (last error: {last_error})" if last_error else ""
            raise StepFailed(f"timed out after {timeout:g} s waiting for {what}{extra}")
        time.sleep(interval)


def run(cmd, timeout=10, env=None, check=True, **kwargs):
    try:
        result = subprocess.run(cmd, timeout=timeout, env=env, capture_output=True, **kwargs)
    except subprocess.TimeoutExpired:
        raise StepFailed(f"{cmd[0]} did not finish within {timeout} s: {' '.join(map(str, cmd))}")
    if check and result.returncode != 0:
        raise StepFailed(f"{' '.join(map(str, cmd))} failed ({result.returncode}): "
                         f"{result.stderr.decode(errors='replace').strip()}")
    return result
