# SPDX-License-Identifier: GPL-3.0-or-later
"""The Electrolytes window: opened with Ctrl+G on a new case, its boxes empty;
Na, Cl and albumin typed from the keyboard; the reading and the gamblegram's
description read over AT-SPI against the gap worked out here, the reading
named by Orca; the picture looked at; closed with Esc."""

import contextlib
import os

from harness.steps import StepFailed, log, wait_for

ELECTROLYTES_TITLE = "Electrolytes"


def two(value):
    """Two decimals at most, as the reading writes a number no limit decides."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


class ElectrolyteScenarios:
    def reading_heard(self, lines):
        """Tab to the reading: Orca names it and speaks the line it starts at."""
        s = self.suite
        started, why_not = self.start_orca()
        if started is None:
            s.skip("electrolytes: Orca reads the reading", why_not)
            return
        orca, turn = started
        try:
            orca.mark()
            # From the albumin unit: the five normal values, pCO2's units, the reading.
            self.program.keys("Tab", repeat=7)
            said = orca.wait_said("Orca to name the reading", "Electrolyte reading")
            log(f"      Orca: {orca.spoken()}")
            s.check("electrolytes: Orca names the reading when Tab reaches it", bool(said),
                    f"Orca said {orca.spoken()}")
            # Down reads the next line, the gap or why there is none.
            orca.mark()
            self.program.keys("Down")
            said = orca.wait_said("Orca to read the second line", lines[1][:24])
            log(f"      Orca: {orca.spoken()}")
            s.check("electrolytes: Orca reads the reading's lines with Down", bool(said),
                    f"Orca said {orca.spoken()}, line {lines[1]!r}")
        finally:
            orca.stop()
            turn.release()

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
        # A chloride that leaves a gap of about 20 where the case's bicarbonate allows.
        cl = min(140, max(60, round(140 - hco3 - 20)))
        p.type_text("140")
        p.keys("Tab", "Tab")
        p.type_text(str(cl))
        p.keys("Tab")
        p.type_text("20")
        p.keys("Tab")
        gap = 140 - (cl + hco3)
        corrected = gap + 0.25 * (40 - 20)
        gap_line = (f"Anion gap = Na - (Cl + [HCO3]) = 140 - ({cl} + {hco3_text.rstrip('.')}) = "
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
                                                   f"Anions: Cl {cl}, "),
                    f"description {picture.description!r}")
        self.reading_heard(self.electrolyte_reading(acc).split("\n"))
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
