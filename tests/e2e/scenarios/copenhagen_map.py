# SPDX-License-Identifier: GPL-3.0-or-later
"""The Copenhagen (base-excess) reading on the acid-base map, and its SBE view."""

import contextlib
import os

from harness.layout import MAP_TITLE
from harness.steps import StepFailed, wait_for


class CopenhagenMapScenarios:
    def map_copenhagen(self, acc):
        return self.a11y.text(self.a11y.get(acc, "Copenhagen reading"))

    def open_map(self):
        p = self.program
        p.raise_window(self.main)
        p.focus_window(self.main)
        p.wait_focus(self.main)
        if not any(w["title"] == MAP_TITLE for w in p.windows()):
            p.keys("ctrl+m")
        return p.window_titled(MAP_TITLE), p.accessible_window(MAP_TITLE)

    def copenhagen_on_map(self):
        s, p = self.suite, self.program
        window, acc = self.open_map()
        p.raise_window(self.main)
        p.toolbar(self.main, "Trial")
        wait_for("an empty diagnosis after Trial", lambda: p.diagnosis() == "", timeout=5,
                 alive=p.alive)
        with contextlib.suppress(StepFailed):
            wait_for("the Copenhagen reading to clear", lambda: self.map_copenhagen(acc) == "",
                     timeout=5, alive=p.alive)
        s.expect("map: no Copenhagen reading before Interpret", self.map_copenhagen(acc), "")

        p.toolbar(self.main, "Interpret")
        wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
        with contextlib.suppress(StepFailed):
            wait_for("the Copenhagen reading", lambda: self.map_copenhagen(acc) != "", timeout=5,
                     alive=p.alive)
        lines = self.map_copenhagen(acc).split("\n")
        s.check("map: after Interpret the Copenhagen reading follows the working",
                lines[0] == "Copenhagen reading" and len(lines) > 2
                and lines[1].startswith("SBE = 0.93 x ([HCO3] - 24.4 + 14.8 x (pH - 7.40))"),
                f"reading {lines[:3]!r}")
        s.check("map: the Copenhagen reading gives its verdict",
                any(line.startswith("Verdict: ") for line in lines), f"reading {lines!r}")
        s.check("map: the last line says whether the two readings agree",
                lines[-1].startswith(("The two readings agree: ", "The two readings part on ",
                                      "The two readings find the same two disorders, ")),
                f"last line {lines[-1]!r}")

        # Ctrl+B switches the plane to SBE against pCO2, and back.
        _, pco2, _, _ = p.status_labels()
        p.raise_window(window)
        p.focus_window(window)
        p.wait_focus(window)
        p.keys("ctrl+b")
        start = f"pCO2 {pco2} mmHg, SBE "
        got = self.wait_point(acc, start)
        s.check("map: Ctrl+B shows the SBE view, its point read as pCO2 and SBE",
                got.startswith(start) and "Copenhagen primary" in got, f"point {got!r}")
        check = self.a11y.get(acc, "SBE view")
        s.check("map: the SBE view's check box is checked",
                check.getState().contains(self.a11y.pyatspi.STATE_CHECKED),
                f"role {check.getRoleName()!r}")
        plane = self.a11y.get(acc, "Acid-base plane")
        s.check("map: the plane describes the SBE point",
                plane.description.startswith(start), f"description {plane.description!r}")
        shot = os.path.join(self.shots, "map-sbe.png")
        s.check("screenshot: acid-base map, SBE view", p.screenshot(window, shot), shot)

        p.keys("ctrl+b")
        start = self.expected_point_start()
        got = self.wait_point(acc, start)
        s.check("map: Ctrl+B again shows [HCO3] against pCO2", got.startswith(start),
                f"point {got!r}")
