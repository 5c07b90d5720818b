# SPDX-License-Identifier: GPL-3.0-or-later
"""The Electrolytes window: opened with Ctrl+G on a new case, its boxes empty;
Na, Cl and albumin typed from the keyboard; the reading and the gamblegram's
description read over AT-SPI against the gap worked out here; the picture
looked at; closed with Esc."""

import contextlib
import os

from harness.steps import StepFailed, wait_for

ELECTROLYTES_TITLE = "Electrolytes"


def two(value):
    """Two decimals at most, as the reading writes a number no limit decides."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


class ElectrolyteScenarios:
    def electrolyte_reading(self, acc):
        return self.a11y.text(self.a11y.get(acc, "Electrolyte reading"))

    def electrolytes(self):
        s, p = self.suite, self.program
        p.raise_window(self.main)
        p.focus_window(self.main)
        p.wait_focus(self.main)
        p.toolbar(self.main, "Trial")
        wait_for("an empty diagnosis after Trial", lambda: p.diagnosis() == "", timeout=5,
                 alive=p.alive)
        _, _, hco3_text, _ = p.status_labels()
        hco3 = float(hco3_text.rstrip("."))

        p.focus_window(self.main)
        p.wait_focus(self.main)
        p.keys("ctrl+g")
        window = p.window_titled(ELECTROLYTES_TITLE)
        acc = p.accessible_window(ELECTROLYTES_TITLE)
        p.focus_window(window)
        p.wait_focus(window)
        lines = self.electrolyte_reading(acc).split("\n")
        s.check("electrolytes: Ctrl+G opens the window with no values made up for a Trial case",
                lines[-1] == "No electrolyte reading: Na and Cl are missing.",
                f"reading {lines!r}")

        # Na first, K left empty, then Cl and albumin, each left with Tab.
        p.type_text("140")
        p.keys("Tab", "Tab")
        p.type_text("100")
        p.keys("Tab")
        p.type_text("20")
        p.keys("Tab")
        gap = 140 - (100 + hco3)
        corrected = gap + 0.25 * (40 - 20)
        gap_line = (f"Anion gap = Na - (Cl + [HCO3]) = 140 - (100 + {hco3_text.rstrip('.')}) = "
                    f"{two(gap)} mmol/L")
        with contextlib.suppress(StepFailed):
            wait_for("the reading", lambda: gap_line in self.electrolyte_reading(acc),
                     timeout=5, alive=p.alive)
        text = self.electrolyte_reading(acc)
        lines = text.split("\n")
        if gap < 0 or corrected < 0:
            s.check("electrolytes: a negative gap is refused",
                    lines[-1].startswith("The anion gap is negative"), f"reading {lines!r}")
        else:
            s.check("electrolytes: the gap typed in is read aloud over AT-SPI",
                    gap_line in lines, f"reading {lines!r}, expected {gap_line!r}")
            s.check("electrolytes: the albumin correction follows it",
                    any(line.startswith("Albumin-corrected gap (Figge) = AG + 0.25 x (40 - "
                                        "albumin) = ") for line in lines), f"reading {lines!r}")
            s.check("electrolytes: the reading ends in its verdict",
                    lines[-1].startswith("Verdict: "), f"reading {lines!r}")
            picture = self.a11y.get(acc, "Gamblegram")
            s.check("electrolytes: the gamblegram is a picture that tells its columns",
                    picture.description.startswith("Gamblegram in mmol/L. Cations: Na 140. "
                                                   "Anions: Cl 100, "),
                    f"description {picture.description!r}")
        shot = os.path.join(self.shots, "electrolytes.png")
        s.check("screenshot: the Electrolytes window", p.screenshot(window, shot), shot)

        p.keys("Escape")
        try:
            p.wait_gone(ELECTROLYTES_TITLE)
            gone = True
        except StepFailed:
            gone = False
        s.check("electrolytes: Esc closes the window", gone, "still open")
        p.raise_window(self.main)
        p.focus_window(self.main)
        p.wait_focus(self.main)
