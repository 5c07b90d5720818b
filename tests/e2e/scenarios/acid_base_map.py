# SPDX-License-Identifier: GPL-3.0-or-later
"""The acid-base map, and the help and the map usable while the Input window is open."""

import contextlib
import os
import time

from harness.layout import (
    INPUT_OK, INPUT_PCO2_RIGHT, INPUT_TITLE, LABEL8_TOP, MAIN_POS, MAIN_SIZE, MAP_TITLE)
from harness.steps import StepFailed, run, wait_for
from harness.texts import CRLF


class AcidBaseMapScenarios:
    def map_point(self, acc):
        return self.program.label(acc, "Status point")

    def map_working(self, acc):
        return self.a11y.text(self.a11y.get(acc, "Working"))

    def expected_point_start(self):
        ph, pco2, hco3, _ = self.program.status_labels()
        return f"pCO2 {pco2} mmHg, [HCO3] {hco3} mmol/L, pH {ph}"

    def wait_point(self, acc, start, timeout=5.0):
        with contextlib.suppress(StepFailed):
            wait_for(f"the map's point to read {start!r}",
                     lambda: self.map_point(acc).startswith(start), timeout,
                     alive=self.program.alive)
        return self.map_point(acc)

    def close_map(self):
        p = self.program
        window = p.window_titled(MAP_TITLE)
        p.focus_window(window)
        p.wait_focus(window)
        p.keys("ctrl+w")
        p.wait_gone(MAP_TITLE)

    def acid_base_map(self):
        s, p = self.suite, self.program
        p.raise_window(self.main)
        p.toolbar(self.main, "Trial")
        wait_for("an empty diagnosis after Trial", lambda: p.diagnosis() == "", timeout=5,
                 alive=p.alive)
        p.focus_window(self.main)
        p.wait_focus(self.main)
        p.keys("ctrl+m")
        window = p.window_titled(MAP_TITLE)
        acc = p.accessible_window(MAP_TITLE)
        s.check("map: Ctrl+M opens the Acid-Base Map beside the main window",
                window["x"] >= MAIN_POS[0] + MAIN_SIZE[0],
                f"map at {window['x']}, {window['y']}, {window['w']} x {window['h']}")
        start = self.expected_point_start()
        s.check("map: the point reads the status on show", self.wait_point(acc, start)
                .startswith(start), f"point {self.map_point(acc)!r}, expected {start!r}")
        s.expect("map: no working before Interpret", self.map_working(acc), "")

        for i in range(3):
            p.raise_window(self.main)
            p.toolbar(self.main, "Trial")
            wait_for("the diagnosis emptied", lambda: p.diagnosis() == "", timeout=5,
                     alive=p.alive)
            start = self.expected_point_start()
            s.check(f"map: Trial {i + 1} moves the point", self.wait_point(acc, start)
                    .startswith(start), f"point {self.map_point(acc)!r}, expected {start!r}")

        p.toolbar(self.main, "Interpret")
        diagnosis = wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
        shown = diagnosis.replace(CRLF, "\n")
        with contextlib.suppress(StepFailed):
            wait_for("the working", lambda: self.map_working(acc).endswith(shown), timeout=5,
                     alive=p.alive)
        working = self.map_working(acc)
        s.check("map: after Interpret the working ends in the diagnosis on show",
                working.endswith("Diagnosis:\n" + shown) and "Hm = " in working,
                f"working {working[-200:]!r}")
        p.toolbar(self.main, "Trial")
        with contextlib.suppress(StepFailed):
            wait_for("the working to clear", lambda: self.map_working(acc) == "", timeout=5,
                     alive=p.alive)
        s.expect("map: Trial clears the working", self.map_working(acc), "")

        # Save Picture As from the plane's right-click menu, into the screenshots.
        path = os.path.join(self.shots, "acid-base-map.png")
        with contextlib.suppress(FileNotFoundError):
            os.remove(path)
        window = p.window_titled(MAP_TITLE)
        p.raise_window(window)
        x, y = self.a11y.centre(self.a11y.get(acc, "Acid-base plane"))
        run(["xdotool", "mousemove", str(x), str(y), "click", "3"])
        time.sleep(0.3)
        p.keys("Down", "Down", "Return")
        dialog = p.window_titled("Save Picture As")
        p.wait_focus(dialog)
        p.type_text(path)
        p.keys("Return")
        p.wait_gone("Save Picture As")
        wait_for("the saved picture", lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                 timeout=5, alive=p.alive)
        with open(path, "rb") as f:
            s.check("map: Save Picture As writes a PNG into the screenshots",
                    f.read(8) == b"\x89PNG\r\n\x1a\n", path)
        self.named_pipe_refused(window)
        shot = os.path.join(self.shots, "map.png")
        s.check("screenshot: acid-base map window", p.screenshot(window, shot), shot)
        self.beside_screenshot(window)

        # Closed, it opens again from the status box's right-click menu.
        self.close_map()
        p.raise_window(self.main)
        run(["xdotool", "mousemove", "--window", str(self.main["id"]), *map(str, LABEL8_TOP),
             "click", "3"])
        time.sleep(0.3)
        p.keys("Down", "Down", "Return")
        window = p.window_titled(MAP_TITLE)
        acc = p.accessible_window(MAP_TITLE)
        start = self.expected_point_start()
        s.check("map: Acid-Base Map in the status box's right-click menu opens it again",
                self.wait_point(acc, start).startswith(start), f"point {self.map_point(acc)!r}")

        # Esc closes it, as the desktop's close key does.
        p.focus_window(window)
        p.wait_focus(window)
        p.keys("Escape")
        with contextlib.suppress(StepFailed):
            p.wait_gone(MAP_TITLE, timeout=5)
        s.check("map: Esc closes the map",
                not any(w["title"] == MAP_TITLE for w in p.windows()),
                f"windows {[w['title'] for w in p.windows()]}")

    def named_pipe_refused(self, window):
        """A named pipe as the picture's name is refused at once, with what it is."""
        s, p = self.suite, self.program
        pipe = os.path.join(self.workdir, "pipe.png")
        os.mkfifo(pipe)
        try:
            p.raise_window(window)
            p.focus_window(window)
            p.wait_focus(window)
            p.keys("ctrl+s")
            dialog = p.window_titled("Save Picture As")
            p.wait_focus(dialog)
            p.type_text(pipe)
            p.keys("Return")
            expected = f'"{pipe}" is a named pipe, not a file.'

            def refusal():
                with contextlib.suppress(StepFailed):
                    _, _, texts = p.message_box("Save Picture As", timeout=1)
                    return expected in texts
                return False

            with contextlib.suppress(StepFailed):
                wait_for("the box that refuses the pipe", refusal, timeout=10, alive=p.alive)
            s.check("map: Save Picture As refuses a named pipe, naming what it is", refusal(),
                    f"windows {[w['title'] for w in p.windows()]}")
            p.keys("Return")
            p.wait_gone("Save Picture As")
            p.raise_window(self.main)
            p.toolbar(self.main, "Interpret")
            with contextlib.suppress(StepFailed):
                wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
            s.check("map: the program goes on after the pipe was refused", p.diagnosis() != "",
                    "no diagnosis after Interpret")
        finally:
            # Should the program have opened the pipe after all, a reader lets it go on.
            fd = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)
            with contextlib.suppress(BlockingIOError):
                while os.read(fd, 65536):
                    pass
            os.close(fd)
            os.remove(pipe)

    def beside_screenshot(self, map_window):
        """The main window and the map side by side, for the README."""
        p = self.program
        p.toolbar(self.main, "Interpret")
        wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
        p.raise_window(map_window)
        p.raise_window(self.main)
        run(["xdotool", "mousemove", "1270", "1010"])
        time.sleep(0.5)
        main_shot = os.path.join(self.workdir, "main-beside.png")
        map_shot = os.path.join(self.workdir, "map-beside.png")
        p.screenshot(self.main, main_shot)
        p.screenshot(map_window, map_shot)
        # Side by side, tops level, on a plain background with a gap between.
        path = os.path.join(self.shots, "map-beside-main.png")
        run(["convert", main_shot, "-background", "#d9dde4", "-gravity", "east", "-splice",
             "12x0", map_shot, "-gravity", "north", "+append", "-bordercolor", "#d9dde4",
             "-border", "12", path], timeout=30)
        self.suite.check("screenshot: the main window beside the map", os.path.exists(path), path)

    def not_blocked_by_dialogs(self):
        """The help and the map stay usable while the Input window is open."""
        s, p = self.suite, self.program
        p.raise_window(self.main)
        p.focus_window(self.main)
        p.wait_focus(self.main)
        if not any(w["title"] == MAP_TITLE for w in p.windows()):
            p.keys("ctrl+m")
            p.window_titled(MAP_TITLE)
            p.focus_window(self.main)
            p.wait_focus(self.main)
        map_acc = p.accessible_window(MAP_TITLE)
        p.keys("F1")
        help_window = p.wait_window("the help viewer",
                                    lambda w: w["title"].startswith("Tolvane Help"))
        help_title = help_window["title"]
        p.raise_window(self.main)
        window, acc = self.open_input()
        before = p.status_labels()

        help_acc = p.accessible_window(help_title)
        entry = next((n for n in self.a11y.descendants(help_acc)
                      if n.name == "The Options window"
                      and n.getRoleName() in ("tree item", "list item", "table cell")), None)
        s.require("help: its contents list the Options window", entry is not None)
        p.raise_window(help_window)
        p.click_screen(*self.a11y.centre(entry))
        with contextlib.suppress(StepFailed):
            p.window_titled("Tolvane Help - The Options window", timeout=5)
        s.check("help: with the Input window open, a click in its contents changes the page",
                any(w["title"] == "Tolvane Help - The Options window" for w in p.windows()),
                f"windows {[w['title'] for w in p.windows()]}")

        p.raise_window(self.main)
        p.toolbar(self.main, "Trial")
        time.sleep(0.3)
        s.expect("main window: blocked while the Input window is open (Trial does nothing)",
                 p.status_labels(), before)

        # A click on the pCO2 scale's right arrow: under a window manager the
        # keyboard focus inside the window may have moved with the clicks above.
        p.raise_window(window)
        for _ in range(3):
            p.click(window, *INPUT_PCO2_RIGHT)
        pco2 = wait_for("the Input window's pCO2 to move",
                        lambda: p.label(acc, "pCO2 value") != before[1] and
                        p.label(acc, "pCO2 value"), timeout=5, alive=p.alive)
        got = self.wait_point(map_acc, f"pCO2 {pco2} mmHg")
        s.check("map: follows the Input window's scales while it is open",
                got.startswith(f"pCO2 {pco2} mmHg"), f"point {got!r}, Input pCO2 {pco2}")
        p.click(window, *INPUT_OK)
        p.wait_gone(INPUT_TITLE)
