# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window: the toolbar's hint, every window's frame, the user panel, Exit."""

import contextlib
import subprocess
import time

from harness.layout import (
    ABOUT_POS, ABOUT_TITLE, BARE_BACKGROUND, BUTTON_TOP, BUTTON_WIDTH, INPUT_OK, INPUT_POS,
    INPUT_TITLE, MAIN_POS, OPTIONS_OK, OPTIONS_POS, OPTIONS_TITLE, TABLE_OK, TABLE_POS,
    TABLE_TITLE, WM_OFFERS_ANYWAY)
from harness.steps import StepFailed, log, wait_for
from harness.texts import HINT_INTERPRET


class MainWindowScenarios:
    def toolbar_hint(self):
        s, p = self.suite, self.program
        acc = p.main_acc()
        p.move(self.main, 2 * BUTTON_WIDTH + 20, BUTTON_TOP + 20)
        s.check("hint: pointer over button 3 shows its tooltip text",
                p.wait_label(acc, "Toolbar hint", HINT_INTERPRET),
                f"hint reads {p.label(acc, 'Toolbar hint')!r}")
        p.move(self.main, *BARE_BACKGROUND)
        s.check("hint: pointer over the bare background clears it",
                p.wait_label(acc, "Toolbar hint", ""),
                f"hint reads {p.label(acc, 'Toolbar hint')!r}")

    def check_window_frame(self, label, window, place, border):
        """The window's outer frame at its place, and its border as the user sees it.

        border is "fixed" (close box only), "resizable" (close, minimise and
        maximise) or "none" (no title bar at all)."""
        s, x = self.suite, self.x
        s.expect(f"{label}: the outer frame's top left corner at its place on the screen",
                 (window["x"], window["y"]), place)
        xwin = window["window"]
        hints = x.motif_hints(xwin)
        if border == "none":
            s.check(f"{label}: no title bar, border or buttons asked of the window manager",
                    x.undecorated(xwin), f"motif hints {hints}")
        else:
            # Motif hints: flags, functions, decorations; functions count
            # when bit 0 of flags is set. 8 minimise, 16 maximise, 32 close.
            functions = hints[1] if hints is not None and hints[0] & 1 else None
            buttons = None if functions is None else (
                bool(functions & 8), bool(functions & 16), bool(functions & 32))
            wanted = (True, True, True) if border == "resizable" else (False, False, True)
            s.expect(f"{label}: minimise, maximise and close asked of the window manager",
                     buttons, wanted)
            normal = xwin.get_wm_normal_hints()
            fixed = normal is not None and normal.flags & 48 == 48 and \
                (normal.min_width, normal.min_height) == (normal.max_width, normal.max_height)
            s.check(f"{label}: " + ("resizable" if border == "resizable" else "fixed size"),
                    fixed == (border != "resizable"),
                    f"size hints {normal}")
        if not x.managed:
            return
        extents = x.frame_extents(xwin)
        if border == "none":
            s.expect(f"{label}: the window manager draws no frame round it", extents, (0, 0, 0, 0))
            return
        s.check(f"{label}: the window manager frames it with a title bar",
                extents[2] > 0 and extents[2] > extents[3], f"frame extents {extents}")
        with contextlib.suppress(StepFailed):
            wait_for("the allowed actions", lambda: x.allowed_actions(xwin), timeout=3)
        actions = x.allowed_actions(xwin) or set()
        names = ["CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"]
        ignored = WM_OFFERS_ANYWAY.get(self.args.window_manager, set()) \
            if border == "fixed" else set()
        for name in ignored:
            names.remove(name)
            log(f"      {label}: {self.args.window_manager} offers {name} whatever the "
                f"window asks (offered: {name in actions})")
        shown = {name: name in actions for name in names}
        wanted = {name: border == "resizable" or name == "CLOSE" for name in names}
        s.expect(f"{label}: the actions the window manager offers", shown, wanted)

    def window_frames(self):
        """Every window at its place by its outer frame, with its kind of border."""
        p = self.program
        self.check_window_frame("main window", self.main, MAIN_POS, "fixed")
        for caption, title, place, border, close in (
                ("Input", INPUT_TITLE, INPUT_POS, "fixed", INPUT_OK),
                ("Options", OPTIONS_TITLE, OPTIONS_POS, "fixed", OPTIONS_OK),
                ("Table", TABLE_TITLE, TABLE_POS, "resizable", TABLE_OK),
                ("About", ABOUT_TITLE, ABOUT_POS, "fixed", None)):
            p.toolbar(self.main, caption)
            window = p.window_titled(title)
            # The window manager may move a window once after mapping it.
            time.sleep(0.2)
            window = p.window_titled(title)
            self.check_window_frame(f"{caption} window", window, place, border)
            if close is None:
                self.x.close_box(window["window"])
            else:
                p.click(window, *close)
            p.wait_gone(title)

    def panel_frame_names(self):
        """Each frame of the user panel is named by its caption and its section."""
        s, p = self.suite, self.program
        acc = p.main_acc()
        panel = self.a11y.get(acc, "User Intrepretation")
        for box in ("Primary", "Mixed with", "(If chronic) mixed with"):
            check = wait_for(f"the check box {box!r}",
                             lambda: next((n for n in self.a11y.descendants(panel)
                                           if n.name == box and n.getRoleName() == "check box"
                                           and self.a11y.showing(n)), None),
                             timeout=5, alive=p.alive)
            p.click_screen(*self.a11y.centre(check))
        expected = ["Primary", "Primary origin", "Primary direction",
                    "Mixed with", "Mixed origin", "Mixed direction",
                    "(If chronic) mixed with", "(If chronic) mixed origin",
                    "(If chronic) mixed direction"]

        def frames():
            return [n.name for n in self.a11y.descendants(panel)
                    if n.getRoleName() == "panel" and self.a11y.showing(n)]
        with contextlib.suppress(StepFailed):
            wait_for("the nine frames of the open panel", lambda: frames() == expected,
                     timeout=5, alive=p.alive)
        s.expect("user panel: every frame named by its caption and section over AT-SPI",
                 frames(), expected)
        # Unticking the primary box closes the panel again.
        p.click_screen(*self.a11y.centre(self.a11y.get(panel, "Primary", "check box")))
        with contextlib.suppress(StepFailed):
            wait_for("the panel to close", lambda: frames() == ["Primary"], timeout=5,
                     alive=p.alive)
        s.expect("user panel: unticking Primary leaves only its own frame", frames(),
                 ["Primary"])

    def exit_command(self, run_name="Exit"):
        s, p = self.suite, self.program
        p.raise_window(self.main)
        p.toolbar(self.main, "Exit")
        try:
            code = p.process.wait(3)
        except subprocess.TimeoutExpired:
            code = None
        s.check(f"{run_name}: the program ends at once with code 0", code == 0,
                f"exit code {code}" if code is not None else "still running 3 s after the click")
