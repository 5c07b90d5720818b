# SPDX-License-Identifier: GPL-3.0-or-later
"""Everything the session starts carries a marker in its environment, so that
the last sweep finds every one of them, children included, by id.
"""

import contextlib
import os
import signal
import subprocess
import time


MARKER = "TOLVANE_E2E_SESSION"


class Processes:
    def __init__(self):
        self.token = f"{os.getpid()}-{time.time_ns()}"
        os.environ[MARKER] = self.token
        self.started = []  # (name, Popen), in start order
        # Daemons that fork away (the D-Bus session bus) become our children
        # when their parent leaves, so that we can reap them at the end.
        with contextlib.suppress(Exception):
            import ctypes
            ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER

    def start(self, name, cmd, **kwargs):
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(cmd, **kwargs)
        self.started.append((name, process))
        return process

    @staticmethod
    def stop(process, grace=3.0):
        if process.poll() is not None:
            return process.returncode
        process.terminate()
        try:
            return process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            return process.wait(5)

    def marked(self):
        """Processes other than this one that carry this run's marker."""
        found = []
        needle = f"{MARKER}={self.token}".encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if needle in f.read().split(b"\0"):
                        with open(f"/proc/{entry}/comm") as c:
                            found.append((int(entry), c.read().strip()))
            except OSError:
                continue
        return found

    def sweep(self):
        for signum in (signal.SIGTERM, signal.SIGKILL):
            left = self.marked()
            for pid, _ in left:
                with contextlib.suppress(ProcessLookupError, PermissionError):
                    os.kill(pid, signum)
            deadline = time.monotonic() + 3
            while self.marked() and time.monotonic() < deadline:
                time.sleep(0.05)
        for _, process in self.started:
            with contextlib.suppress(Exception):
                process.wait(0.1)
        # Reap whatever else ended below us; nothing is left running by now.
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                break
            if pid == 0:
                time.sleep(0.05)
