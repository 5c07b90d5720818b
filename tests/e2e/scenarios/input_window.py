# SPDX-License-Identifier: GPL-3.0-or-later
"""The Input window: values entered by hand, inconsistent ones, Enter on its OK."""

import contextlib
import os
import time

from harness.layout import INPUT_OK, INPUT_TITLE
from harness.steps import StepFailed, wait_for
from harness.texts import NORMAL


class InputWindowScenarios:
    def open_input(self):
        p = self.program
        p.toolbar(self.main, "Input")
        window = p.window_titled(INPUT_TITLE)
        acc = p.accessible_window(INPUT_TITLE)
        p.wait_focus(window)
        return window, acc

    def input_values(self, acc):
        p = self.program
        return tuple(p.label(acc, n) for n in ("pH value", "H+ value", "pCO2 value", "HCO3 value"))

    def wait_diagnosis(self, expected, timeout=5.0):
        p = self.program
        with contextlib.suppress(StepFailed):
            wait_for(f"the diagnosis {expected!r}", lambda: p.diagnosis() == expected, timeout,
                     alive=p.alive)
        return p.diagnosis()

    def inconsistent_input(self):
        s, p = self.suite, self.program
        window, acc = self.open_input()
        path = os.path.join(self.shots, "input.png")
        s.check("screenshot: Input window", p.screenshot(window, path), path)
        s.expect("Input: opens on the start-up status", self.input_values(acc),
                 ("7.4", "40", "40", "24"))
        p.keys("Right", repeat=10)
        s.check("Input: Right x10 on the focused pH scale gives pH 7.5, [H+] 32",
                p.wait_label(acc, "pH value", "7.5") and p.wait_label(acc, "H+ value", "32"),
                f"labels {self.input_values(acc)}")
        p.click(window, *INPUT_OK)
        p.wait_gone(INPUT_TITLE)
        s.expect("Input: OK refreshes the main labels", p.status_labels(), ("7.5", "40", "24", "32"))
        before = p.diagnosis()

        p.toolbar(self.main, "Interpret")
        box, box_acc, texts = p.message_box("Invalid Parameters input !")
        message = ("Parameters inconsistent!\nAt least one is incorrect:\n"
                   "[H+]=24 * pCO2 / [HCO3]\n32 <> 24 * 40 / 24\n\n"
                   "Do you want to re-enter Parameters ?")
        s.check("Interpret on an inconsistent status: the message, word for word",
                message in texts, f"expected {message!r}\n      texts    {texts!r}")
        names = sorted(b.name for b in self.a11y.descendants(box_acc)
                       if b.getRoleName() == "push button")
        s.expect("Interpret on an inconsistent status: the box asks Yes or No", names,
                 ["No", "Yes"])
        p.click_screen(*self.a11y.centre(self.a11y.get(box_acc, "Yes", "push button")))
        p.wait_gone("Invalid Parameters input !")

        window = p.window_titled(INPUT_TITLE)
        acc = p.accessible_window(INPUT_TITLE)
        s.expect("Yes: the Input window reopens on the entered status", self.input_values(acc),
                 ("7.5", "32", "40", "24"))
        p.wait_focus(window)
        p.keys("Left", repeat=10)
        s.check("Input: Left x10 brings pH back to 7.4, [H+] 40",
                p.wait_label(acc, "pH value", "7.4") and p.wait_label(acc, "H+ value", "40"),
                f"labels {self.input_values(acc)}")
        p.click(window, *INPUT_OK)
        p.wait_gone(INPUT_TITLE)
        s.expect("re-entry: the main labels show the corrected values", p.status_labels(),
                 ("7.4", "40", "24", "40"))
        s.expect("re-entry: the diagnosis is unchanged", p.diagnosis(), before)

        p.toolbar(self.main, "Interpret")
        got = self.wait_diagnosis(NORMAL)
        s.check("Interpret again: no message, the diagnosis shows",
                got == NORMAL and not any(w["title"] == "Invalid Parameters input !"
                                          for w in p.windows()), f"diagnosis {got!r}")

    def enter_on_focused_ok(self):
        """Return on the focused pH scale presses nothing; Tab to OK, and Return presses it."""
        s, p = self.suite, self.program
        window, acc = self.open_input()
        p.keys("Return")
        time.sleep(0.5)  # time for a wrongly pressed OK to close the window
        s.check("Input: Return on the focused pH scale presses nothing",
                any(w["title"] == INPUT_TITLE for w in p.windows()))
        p.keys("Tab", repeat=3)  # hsbpH, hsbpCO2, hsbHCO3, then Command1
        ok = self.a11y.get(acc, "OK", "push button")
        wait_for("OK to have the focus after three Tabs", lambda: ok.getState().contains(
            self.a11y.pyatspi.STATE_FOCUSED), timeout=5, alive=p.alive)
        p.keys("Return")
        p.wait_gone(INPUT_TITLE)
        s.check("Input: Return on the focused OK closes the window", True)
