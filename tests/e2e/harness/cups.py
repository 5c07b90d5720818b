# SPDX-License-Identifier: GPL-3.0-or-later
"""A private CUPS scheduler with a raw queue that keeps its job files, run by
tests/support/private_cupsd.sh.
"""

import os

from harness.steps import SKIP, StepFailed, run


PRIVATE_CUPSD = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                             "support", "private_cupsd.sh")


class PrivateCups:
    def __init__(self, workdir):
        self.base = os.path.join(workdir, "cups")
        self.socket = None
        self.spool = None
        self.queue = None

    def _tool(self, *args, timeout=10, check=True):
        return run([PRIVATE_CUPSD, *args], timeout=timeout, check=check)

    def start(self):
        """Starts the scheduler; returns why it cannot run here, or None."""
        result = self._tool("start", self.base, timeout=60, check=False)
        if result.returncode == SKIP:
            return result.stderr.decode(errors="replace").strip()
        if result.returncode != 0:
            raise StepFailed(result.stderr.decode(errors="replace").strip())
        settings = dict(line.split("=", 1) for line in result.stdout.decode().splitlines())
        self.socket = settings["CUPS_SERVER"]
        self.spool = settings["SPOOL"]
        self.queue = settings["QUEUE"]
        return None

    def stop(self):
        self._tool("stop", self.base, check=False)

    def completed_jobs(self):
        return self._tool("jobs", self.base, check=False).stdout.decode().splitlines()

    def documents(self):
        return self._tool("documents", self.base).stdout.decode().splitlines()

    def admin(self, *command):
        """Runs a CUPS client or administration command against this scheduler."""
        self._tool("run", self.base, *command)

    def all_jobs(self):
        """Every job the scheduler knows, finished or not."""
        result = self._tool("run", self.base, "lpstat", "-W", "all", "-o", check=False)
        return [line for line in result.stdout.decode().splitlines() if line.strip()]

    @staticmethod
    def lines(document):
        """The page's text, line by line, without trailing blanks and empty lines."""
        return run([PRIVATE_CUPSD, "text", document]).stdout.decode().splitlines()
