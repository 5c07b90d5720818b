# SPDX-License-Identifier: GPL-3.0-or-later
"""The program under test: its life, its windows, the user's pointer and keys,
and what it shows.
"""

import contextlib
import subprocess

from harness.layout import BUTTONS, BUTTON_HEIGHT, BUTTON_TOP, BUTTON_WIDTH, MAIN_SIZE
from harness.processes import Processes
from harness.steps import StepFailed, run, wait_for
from harness.texts import CRLF


class Program:
    def __init__(self, path, procs, xserver, a11y, env):
        self.path = path
        self.procs = procs
        self.x = xserver
        self.a11y = a11y
        self.env = env
        self.process = None

    # -- life -----------------------------------------------------------------
    def launch(self):
        with open(self.env["TOLVANE_E2E_LOG"], "ab") as log_file:
            self.process = self.procs.start("tolvane", [self.path], env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=log_file)
        return self.process

    @property
    def pid(self):
        return self.process.pid

    def alive(self):
        if self.process.poll() is not None:
            raise StepFailed(f"the program exited with code {self.process.returncode}")

    def stop(self):
        if self.process is not None:
            Processes.stop(self.process)

    # -- windows ---------------------------------------------------------------
    def windows(self):
        return self.x.windows(self.pid)

    def wait_window(self, what, predicate, timeout=10.0):
        def probe():
            for window in self.windows():
                if predicate(window):
                    return window
            return None
        return wait_for(what, probe, timeout, interval=0.01, alive=self.alive)

    def main_window(self, timeout=10.0):
        return self.wait_window(
            "the main window (Tolvane, 575 x 390)",
            lambda w: w["title"] == "Tolvane" and (w["w"], w["h"]) == MAIN_SIZE, timeout)

    def window_titled(self, title, timeout=10.0):
        return self.wait_window(f"the window {title!r}", lambda w: w["title"] == title, timeout)

    def wait_gone(self, title, timeout=10.0):
        wait_for(f"the window {title!r} to close",
                 lambda: not any(w["title"] == title for w in self.windows()),
                 timeout, alive=self.alive)

    def accessible_window(self, title, timeout=10.0):
        return wait_for(f"the window {title!r} over AT-SPI",
                        lambda: self.a11y.window(self.pid, title), timeout, alive=self.alive)

    # -- input -----------------------------------------------------------------
    def click(self, window, x, y):
        run(["xdotool", "mousemove", "--window", str(window["id"]), str(x), str(y), "click", "1"])

    def click_screen(self, x, y):
        run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def move(self, window, x, y):
        run(["xdotool", "mousemove", "--window", str(window["id"]), str(x), str(y)])

    def toolbar(self, main, caption):
        index = BUTTONS.index(caption)
        self.click(main, index * BUTTON_WIDTH + BUTTON_WIDTH // 2, BUTTON_TOP + BUTTON_HEIGHT // 2)

    def keys(self, *keys, repeat=1):
        run(["xdotool", "key", "--delay", "15"] + list(keys) * repeat, timeout=30)

    def type_text(self, text):
        run(["xdotool", "type", "--delay", "8", text], timeout=30)

    def raise_window(self, window):
        # No window manager: bring the window to the top, as a WM would on a click.
        run(["xdotool", "windowraise", str(window["id"])])

    def focus_window(self, window):
        # No window manager: give the window the input focus, as a WM would
        # on a click.
        run(["xdotool", "windowfocus", "--sync", str(window["id"])])

    def wait_focus(self, window, timeout=5.0):
        wait_for(f"the keyboard focus on {window['title'] or 'the untitled window'}",
                 lambda: getattr(self.x.focus(), "id", None) == window["id"], timeout,
                 interval=0.005,
                 alive=self.alive)

    def screenshot(self, window, path):
        run(["import", "-window", str(window["id"]), path], timeout=30)
        with open(path, "rb") as f:
            return f.read(8) == b"\x89PNG\r\n\x1a\n"

    # -- reading -----------------------------------------------------------------
    def main_acc(self):
        return wait_for("the main window over AT-SPI",
                        lambda: self.a11y.window(self.pid, "Tolvane"), 10, alive=self.alive)

    def label(self, root, name):
        return self.a11y.text(self.a11y.get(root, name))

    def status_labels(self, root=None):
        root = root or self.main_acc()
        return tuple(self.label(root, n) for n in ("pH value", "pCO2 value", "HCO3 value",
                                                   "H+ value"))

    def diagnosis(self):
        # The label shows each CR LF of the diagnosis as one line break.
        return self.label(self.main_acc(), "Diagnosis").replace("\n", CRLF)

    def wait_label(self, root, name, expected, timeout=5.0):
        try:
            return wait_for(f"{name} to read {expected!r}",
                            lambda: self.label(root, name) == expected, timeout, alive=self.alive)
        except StepFailed:
            return False

    def message_box(self, title, timeout=10.0):
        """The box's window, its AT-SPI node and the texts of its labels."""
        window = self.window_titled(title, timeout)
        acc = self.accessible_window(title, timeout)
        texts = []
        for node in self.a11y.descendants(acc):
            if node.getRoleName() == "label":
                with contextlib.suppress(Exception):
                    texts.append(self.a11y.text(node))
        return window, acc, texts
