# SPDX-License-Identifier: GPL-3.0-or-later
"""The splash window and the start of the program."""

import os
import time

from harness.layout import BUTTONS, MAIN_POS, MAIN_SIZE, SPLASH_POS, SPLASH_SIZE


class StartUpScenarios:
    def splash_closes_on_key(self):
        s, p = self.suite, self.new_program()
        p.launch()
        splash = p.wait_window("the splash window (464 x 198)",
                               lambda w: (w["w"], w["h"]) == SPLASH_SIZE, timeout=15)
        mapped = time.monotonic()
        self.check_window_frame("splash", splash, SPLASH_POS, "none")
        s.check("splash: shows first, 464 x 198 px, frameless",
                not any(w["title"] == "Tolvane" and (w["w"], w["h"]) == MAIN_SIZE
                        for w in p.windows()) and self.x.undecorated(splash["window"]),
                f"windows: {[(w['title'], w['w'], w['h']) for w in p.windows()]}")
        p.wait_focus(splash)
        p.keys("space")
        pressed = time.monotonic()
        self.main = p.main_window(timeout=5)
        shown = time.monotonic()
        s.check("splash: a key closes it and the main window shows at once",
                shown - pressed < 1.0 and shown - mapped < 1.5,
                f"main window {shown - pressed:.3f} s after the key, "
                f"{shown - mapped:.3f} s after the splash mapped")
        s.check("splash: gone when the main window shows",
                not any((w["w"], w["h"]) == SPLASH_SIZE for w in p.windows()))
        m = self.main
        s.expect("main window: title, place and inner size",
                 (m["title"], m["x"], m["y"], m["w"], m["h"]), ("Tolvane",) + MAIN_POS + MAIN_SIZE)

    def start_up_display(self):
        s, p = self.suite, self.program
        acc = p.main_acc()
        s.expect("start-up: pH, pCO2, HCO3 and H+ labels", p.status_labels(acc),
                 ("7.4", "40", "24", "40"))
        s.expect("start-up: diagnosis empty", p.diagnosis(), "")
        s.expect("start-up: status bar panels", (p.label(acc, "Help note"),
                                                 p.label(acc, "Toolbar hint")), ("F1 for help", ""))
        buttons = [b.name for b in self.a11y.descendants(acc) if b.getRoleName() == "push button"]
        s.expect("start-up: toolbar buttons by accessible name", buttons, BUTTONS)
        path = os.path.join(self.shots, "main.png")
        s.check("screenshot: main window", p.screenshot(self.main, path), path)

    def splash_closes_by_itself(self):
        s, p = self.suite, self.new_program()
        p.launch()
        p.wait_window("the splash window of the second run",
                      lambda w: (w["w"], w["h"]) == SPLASH_SIZE, timeout=15)
        mapped = time.monotonic()
        self.main = p.main_window(timeout=6)
        waited = time.monotonic() - mapped
        s.check("second run: untouched, the splash closes by itself after about 2000 ms",
                1.7 <= waited <= 3.0, f"the main window showed {waited:.3f} s after the splash")
        s.expect("second run: start-up labels", p.status_labels(), ("7.4", "40", "24", "40"))
        self.exit_command("second run: Exit")
