# SPDX-License-Identifier: GPL-3.0-or-later
"""Print: the report on a private CUPS queue, a refusing and a paused queue."""

import os

from harness.steps import wait_for
from harness.texts import CRLF, report_from_labels


class PrintingScenarios:
    def print_report(self):
        s, p = self.suite, self.program
        if self.cups is None:
            s.skip("Print", self.cups_skip)
            return
        self.print_and_read_back("Print")

    def print_and_read_back(self, name):
        """Print with a queue that takes jobs: no box, the report's lines on the page."""
        s, p = self.suite, self.program
        expected = report_from_labels(p.status_labels(), p.diagnosis())
        before = len(self.cups.completed_jobs())
        documents = len(self.cups.documents())
        p.toolbar(self.main, "Print")
        wait_for("one completed print job", lambda: len(self.cups.completed_jobs()) > before
                 or any(w["title"] == "Print" for w in p.windows()), timeout=20, interval=0.1,
                 alive=p.alive)
        s.check(f"{name}: no failure message",
                not any(w["title"] == "Print" for w in p.windows()))
        self.expect_printed(name, expected, documents)

    def expect_printed(self, name, expected, documents_before):
        s = self.suite
        docs = self.cups.documents()
        s.require(f"{name}: the job's document is in the spool", len(docs) > documents_before,
                  f"spool: {os.listdir(self.cups.spool)}")
        lines = self.cups.lines(docs[-1])
        s.expect(f"{name}: the printed lines are the report's lines", lines, expected.split(CRLF))

    def print_box(self, name):
        """Print, expecting the box titled Print; returns its text once it is closed."""
        s, p = self.suite, self.program
        p.toolbar(self.main, "Print")
        box, _, texts = p.message_box("Print", timeout=20)
        p.wait_focus(box)
        p.keys("Return")
        p.wait_gone("Print")
        s.check(f"{name}: Return closes the box", True)
        return "\n".join(texts)

    def print_refused(self):
        s, p = self.suite, self.program
        if self.cups is None:
            s.skip("Print on a refusing queue", self.cups_skip)
            return
        queue = self.cups.queue
        shown = (p.status_labels(), p.diagnosis())
        jobs = self.cups.all_jobs()
        self.cups.admin("cupsreject", "-r", "closed for maintenance", queue)
        try:
            text = self.print_box("Print refused")
            s.check("Print refused: the box names the printer and CUPS's reason",
                    f'The printer "{queue}" did not accept the report' in text
                    and "closed for maintenance" in text, f"text: {text!r}")
            s.expect("Print refused: no job reached the queue", self.cups.all_jobs(), jobs)
            s.expect("Print refused: the status and diagnosis are unchanged",
                     (p.status_labels(), p.diagnosis()), shown)
        finally:
            self.cups.admin("cupsaccept", queue)
        self.print_and_read_back("Print after cupsaccept")

    def print_paused(self):
        s, p = self.suite, self.program
        if self.cups is None:
            s.skip("Print on a paused queue", self.cups_skip)
            return
        queue = self.cups.queue
        expected = report_from_labels(p.status_labels(), p.diagnosis())
        completed = len(self.cups.completed_jobs())
        jobs = len(self.cups.all_jobs())
        documents = len(self.cups.documents())
        self.cups.admin("cupsdisable", queue)
        try:
            text = self.print_box("Print paused")
            s.check("Print paused: the box says the job waits until the printer is resumed",
                    f'The printer "{queue}" is paused.' in text
                    and "prints when the printer is resumed" in text, f"text: {text!r}")
            s.check("Print paused: the queue holds one more job, not completed",
                    len(self.cups.all_jobs()) == jobs + 1
                    and len(self.cups.completed_jobs()) == completed,
                    f"jobs: {self.cups.all_jobs()}")
        finally:
            self.cups.admin("cupsenable", queue)
        wait_for("the held job to print once the queue is resumed",
                 lambda: len(self.cups.completed_jobs()) > completed, timeout=20, interval=0.1,
                 alive=p.alive)
        self.expect_printed("Print paused, then resumed", expected, documents)
