# SPDX-License-Identifier: GPL-3.0-or-later
"""Validate, Copy, Trial and Interpret, and what a screen reader hears of them."""

import contextlib
import re

from harness.accessibility import EventLog
from harness.steps import StepFailed, run, wait_for
from harness.texts import CRLF, DIAGNOSIS_RE, NORMAL, report, report_from_labels


class StatusCommandScenarios:
    def validate_consistent(self):
        s, p = self.suite, self.program
        p.toolbar(self.main, "Validate")
        box, _, texts = p.message_box("Valid Parameters!")
        s.check("Validate: the Valid Parameters! box says Values are consistent",
                "Values are consistent" in texts, f"texts: {texts}")
        p.wait_focus(box)
        p.keys("Return")
        p.wait_gone("Valid Parameters!")
        s.check("Validate: Return closes the box", True)

    def copy_start_up(self):
        s, p = self.suite, self.program
        p.toolbar(self.main, "Copy")
        expected = report("7.4", "40", "24", "40", NORMAL)
        got = self.wait_clipboard(expected)
        s.expect("Copy at start-up: clipboard holds the report, byte for byte", got,
                 expected.encode())
        s.expect("Copy at start-up: diagnosis label shows the fresh diagnosis", p.diagnosis(),
                 NORMAL)

    def wait_clipboard(self, expected):
        last = [b""]

        def probe():
            result = run(["xclip", "-o", "-selection", "clipboard"], timeout=5, check=False)
            last[0] = result.stdout
            return result.stdout == expected.encode()
        with contextlib.suppress(StepFailed):
            wait_for("the clipboard to hold the report", probe, timeout=5, interval=0.1)
        return last[0]

    def trial_interpret_copy(self):
        s, p = self.suite, self.program
        p.toolbar(self.main, "Trial")
        wait_for("the trial's values", lambda: p.status_labels() != ("7.25", "60", "26", "56")
                 and p.diagnosis() == "", timeout=5, alive=p.alive)
        labels = p.status_labels()
        s.check("Trial: new values, pH as #.##, the others whole, diagnosis empty",
                re.fullmatch(r"\d\.\d{0,2}", labels[0]) is not None
                and all(re.fullmatch(r"\d+", v) for v in labels[1:]) and p.diagnosis() == "",
                f"labels {labels}, diagnosis {p.diagnosis()!r}")
        p.toolbar(self.main, "Interpret")
        got = wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
        s.check("Interpret after Trial: one of the diagnosis texts",
                DIAGNOSIS_RE.fullmatch(got) is not None, repr(got))
        p.toolbar(self.main, "Copy")
        expected = report_from_labels(p.status_labels(), p.diagnosis())
        s.expect("Copy after Trial: clipboard equals the report of the labels, byte for byte",
                 self.wait_clipboard(expected), expected.encode())
        self.trial_report = expected

    def changes_are_heard(self):
        """A screen reader hears a new value after Trial and the diagnosis after Interpret."""
        s, p = self.suite, self.program
        events = EventLog(self.a11y, "object:text-changed:insert", "object:text-changed:delete")
        try:
            def inserted(name, text):
                return lambda kind, source, pid, data: (
                    kind == "object:text-changed:insert" and source == name and pid == p.pid
                    and data == text)

            def deleted(name, text):
                return lambda kind, source, pid, data: (
                    kind == "object:text-changed:delete" and source == name and pid == p.pid
                    and data == text)

            before = p.status_labels()
            p.toolbar(self.main, "Trial")
            wait_for("the trial's values", lambda: p.status_labels() != before, timeout=5,
                     alive=p.alive)
            labels = p.status_labels()
            names = ("pH value", "pCO2 value", "HCO3 value", "H+ value")
            changed = [(n, v) for n, b, v in zip(names, before, labels) if b != v]
            for name, text in changed[:2]:
                s.check(f"Trial: AT-SPI reports the new text of the {name} label",
                        events.wait(f"a text change of {name}", inserted(name, text),
                                    alive=p.alive) is not None,
                        f"labels {before} -> {labels}; heard {events.heard}")
            p.toolbar(self.main, "Interpret")
            got = wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
            shown = got.replace(CRLF, "\n")
            s.check("Interpret: AT-SPI reports the new text of the diagnosis",
                    events.wait("a text change of the diagnosis", inserted("Diagnosis", shown),
                                alive=p.alive) is not None,
                    f"diagnosis {got!r}; heard {events.heard}")
            p.toolbar(self.main, "Trial")
            s.check("the next Trial: AT-SPI reports the diagnosis taken away",
                    events.wait("the diagnosis deleted", deleted("Diagnosis", shown),
                                alive=p.alive) is not None, f"heard {events.heard}")
            # The scenarios after this one find a case with its diagnosis on show.
            p.toolbar(self.main, "Interpret")
            wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
        finally:
            events.close()
