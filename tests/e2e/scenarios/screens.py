# SPDX-License-Identifier: GPL-3.0-or-later
"""Every window the program opens fits the screen with its frame: the map,
the Copenhagen coefficients, Practice, Electrolytes, Export Exam Set and the
help, Practice also at the end of a case, each on a screen of its own (1024 x 768, 1280 x 1024 at 144 dpi,
2560 x 1440 at scale 2, 1920 x 1080), under the session's window manager.
A screenshot of the map on each goes to the screenshots."""

import contextlib
import os

from harness.layout import BUTTON_HEIGHT, BUTTON_TOP, MAIN_SIZE, MAP_TITLE
from harness.program import Program
from harness.steps import StepFailed, log, run, wait_for
from harness.xserver import XServer

# name, screen size, environment, whether the map goes beside the main window
SCREENS = [
    ("1024x768", "1024x768", {}, True),
    ("144dpi", "1280x1024", {"QT_FONT_DPI": "144"}, False),
    ("scale2", "2560x1440", {"QT_SCALE_FACTOR": "2"}, True),
    ("1920x1080", "1920x1080", {}, True),
]


def inside(area, rect):
    ax, ay, aw, ah = area
    x, y, w, h = rect
    return x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


class ScreenScenarios:
    def windows_fit_every_screen(self):
        display = os.environ["DISPLAY"]
        try:
            for name, size, scale, beside in SCREENS:
                self.windows_fit_one_screen(name, size, scale, beside)
        finally:
            os.environ["DISPLAY"] = display

    def windows_fit_one_screen(self, name, size, scale, beside):
        s = self.suite
        x = XServer(self.procs, self.workdir, size)  # DISPLAY is now this server
        program = None
        try:
            if self.args.window_manager != "none":
                x.start_window_manager(self.procs, self.args.window_manager, self.workdir)
            env = dict(self.env, DISPLAY=x.name, **scale)
            program = Program(self.args.program, self.procs, x, self.a11y, env)
            program.launch()
            # The splash, 464 x 198 at any scale, is the wide one.
            splash = program.wait_window("the splash", lambda w: w["w"] > 2 * w["h"], timeout=15)
            program.focus_window(splash)
            program.wait_focus(splash)
            program.keys("space")
            wait_for("the splash to close", lambda: not any(
                w["w"] > 2 * w["h"] for w in program.windows()), alive=program.alive)
            main = program.wait_window("the main window", lambda w: w["title"] == "Tolvane")
            area = x.work_area()
            ratio = main["w"] / MAIN_SIZE[0]
            left, right, top, _ = x.frame_extents(main["window"])
            # The main window's title bar and toolbar, which the map leaves in view.
            toolbar = (main["x"], main["y"], main["w"] + left + right,
                       top + round((BUTTON_TOP + BUTTON_HEIGHT) * ratio))
            log(f"      {name}: available {area}, main {x.outer_frame(main)}")

            def opened(key, title, owner=main):
                program.focus_window(owner)
                program.wait_focus(owner)
                program.keys(key)
                window = program.wait_window(f"the window {title!r}",
                                             lambda w: w["title"].startswith(title))
                # The window manager frames it, then the program fits it in.
                with contextlib.suppress(StepFailed):
                    wait_for(f"{title!r} inside the screen with its frame", lambda: any(
                        inside(area, x.outer_frame(w)) for w in program.windows()
                        if w["title"].startswith(title)), timeout=3)
                window = next(w for w in program.windows() if w["title"].startswith(title))
                outer = x.outer_frame(window)
                s.check(f"{name}: {title} lies inside the available area with its frame",
                        inside(area, outer), f"frame {outer}, available {area}")
                return window, outer

            window, outer = opened("ctrl+m", MAP_TITLE)
            s.check(f"{name}: the map leaves the main window's toolbar in view",
                    not overlap(outer, toolbar), f"map {outer}, toolbar {toolbar}")
            if beside:
                s.check(f"{name}: the map stands beside the main window",
                        not overlap(outer, x.outer_frame(main)),
                        f"map {outer}, main {x.outer_frame(main)}")
            shot = os.path.join(self.shots, f"screen-{name}-map.png")
            run(["import", "-window", "root", shot], timeout=30)
            s.check(f"screenshot: the map on {name}", os.path.getsize(shot) > 0, shot)
            coefficients, _ = opened("alt+c", "Copenhagen Coefficients", window)
            program.keys("Escape")
            program.wait_gone("Copenhagen Coefficients")
            program.focus_window(window)
            program.keys("ctrl+w")
            program.wait_gone(MAP_TITLE)
            practice, _ = opened("ctrl+l", "Practice")
            # The end of a case shows the steps, the working and the small map:
            # Show the answer (Alt+A) at each step, one step at a time.
            program.focus_window(practice)
            program.wait_focus(practice)
            step = program.accessible_window("Practice")
            for _ in range(14):
                question = program.label(step, "Step")
                if question.startswith("The case is done"):
                    break
                program.keys("alt+a")
                with contextlib.suppress(StepFailed):
                    wait_for("the next step", lambda: program.label(step, "Step") != question,
                             timeout=5, alive=program.alive)
            s.check(f"{name}: Practice shows the end of a case",
                    program.label(step, "Step").startswith("The case is done"),
                    program.label(step, "Step"))
            with contextlib.suppress(StepFailed):
                wait_for("Practice inside the screen at the end of a case", lambda: inside(
                    area, x.outer_frame(next(w for w in program.windows()
                                             if w["title"].startswith("Practice")))), timeout=3)
            practice = next(w for w in program.windows() if w["title"].startswith("Practice"))
            outer = x.outer_frame(practice)
            s.check(f"{name}: Practice at the end of a case lies inside the available area "
                    "with its frame", inside(area, outer), f"frame {outer}, available {area}")
            program.keys("ctrl+w")
            program.wait_gone("Practice")
            opened("ctrl+g", "Electrolytes")
            program.keys("Escape")
            program.wait_gone("Electrolytes")
            opened("ctrl+e", "Export Exam Set")
            program.keys("Escape")
            program.wait_gone("Export Exam Set")
            opened("F1", "Tolvane Help")
        finally:
            if program is not None:
                program.stop()
            x.stop()
