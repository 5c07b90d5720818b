# SPDX-License-Identifier: GPL-3.0-or-later
"""The help key and the help viewer."""

import contextlib
import os
import time

from harness.layout import BARE_BACKGROUND
from harness.steps import log


class HelpScenarios:
    def help_key(self):
        s, p = self.suite, self.program
        p.move(self.main, *BARE_BACKGROUND)
        before = {w["id"] for w in p.windows()}
        p.focus_window(self.main)
        p.wait_focus(self.main)
        p.keys("F1")
        new = p.wait_window("a new window after F1", lambda w: w["id"] not in before)
        time.sleep(0.3)  # let it paint before the picture is taken
        shown = [w for w in p.windows() if w["id"] not in before]
        titles = [w["title"] for w in shown]
        viewer = next((w for w in shown if "Help" in w["title"]), None)
        log(f"      F1 opened: {[(w['title'], w['x'], w['y'], w['w'], w['h']) for w in shown]}")
        s.check("F1: the help viewer opens (its title names Help)", viewer is not None,
                f"new windows: {titles}")
        if viewer is not None:
            path = os.path.join(self.shots, "help.png")
            s.check("screenshot: help viewer", p.screenshot(viewer, path), path)
            acc = p.accessible_window(viewer["title"])
            texts = []
            for node in self.a11y.descendants(acc):
                with contextlib.suppress(Exception):
                    if "Text" in node.get_interfaces():
                        texts.append(self.a11y.text(node))
            s.check("F1: the viewer found the help file", not any(
                "Help is not available" in t for t in texts), f"texts {texts[:5]}")
        else:
            path = os.path.join(self.shots, "help.png")
            p.screenshot(new, path)
