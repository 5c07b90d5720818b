# SPDX-License-Identifier: GPL-3.0-or-later
"""The session: the X server, D-Bus and AT-SPI buses, the private CUPS queue
and the program, started, restarted after a failed scenario and stopped.
"""

import contextlib
import importlib.util
import os
import re
import shutil
import signal
import subprocess
import time
import traceback

from harness.accessibility import Accessibility
from harness.cups import PrivateCups
from harness.layout import SPLASH_SIZE
from harness.processes import Processes
from harness.program import Program
from harness.steps import StepFailed, log, run, wait_for
from harness.xserver import XServer


class Session:
    """The environment of one user's session and the program in it; the
    scenarios (scenarios/) are mixed into it and run with scenario()."""

    def __init__(self, args, suite, workdir):
        self.args = args
        self.suite = suite
        self.workdir = workdir
        self.shots = os.path.join(args.out, "screenshots")
        os.makedirs(self.shots, exist_ok=True)
        self.procs = Processes()
        self.cups = None
        self.program = None

    # -- environment -----------------------------------------------------------
    def start_environment(self):
        self.x = XServer(self.procs, self.workdir)
        if self.args.window_manager != "none":
            self.x.start_window_manager(self.procs, self.args.window_manager, self.workdir)
        out = run(["dbus-launch", "--sh-syntax"]).stdout.decode()
        for name in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_SESSION_BUS_PID"):
            match = re.search(name + r"='?([^';\n]+)'?;", out)
            if match is None:
                raise StepFailed(f"dbus-launch gave no {name}: {out!r}")
            os.environ[name] = match.group(1)
        self.bus_launcher = self.procs.start(
            "at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the AT-SPI bus", lambda: run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], check=False).returncode == 0, timeout=15, interval=0.1)
        self.a11y = Accessibility()

        home = os.path.join(self.workdir, "home")
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(home, exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   HOME=home, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   TOLVANE_E2E_LOG=os.path.join(self.workdir, "program.log"))
        for key in ("PRINTER", "LPDEST", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                    "QT_FONT_DPI", "QT_ACCESSIBILITY"):
            env.pop(key, None)
        if self.cups is not None:
            env["CUPS_SERVER"] = self.cups.socket
        else:
            env["CUPS_SERVER"] = os.path.join(self.workdir, "no-cups.sock")
        self.env = env

    def start_cups(self):
        cups = PrivateCups(self.workdir)
        why_not = cups.start()
        if why_not is None:
            self.cups = cups
        return why_not

    def stop_all(self):
        """Stops what was started, in reverse order; then checks nothing is left."""
        if self.program is not None:
            self.program.stop()
        for name, process in reversed(self.procs.started):
            if name != "tolvane":
                Processes.stop(process)
        if self.cups is not None:
            with contextlib.suppress(StepFailed):
                self.cups.stop()
        pid = os.environ.get("DBUS_SESSION_BUS_PID")
        if pid and pid.isdigit():
            with contextlib.suppress(ProcessLookupError, PermissionError):
                os.kill(int(pid), signal.SIGTERM)
        deadline = time.monotonic() + 5
        while self.procs.marked() and time.monotonic() < deadline:
            time.sleep(0.05)
        left = self.procs.marked()
        self.procs.sweep()
        return left

    # -- program ------------------------------------------------------------------
    def new_program(self):
        if self.program is not None:
            self.program.stop()
        self.program = Program(self.args.program, self.procs, self.x, self.a11y, self.env)
        return self.program

    def launch_past_splash(self):
        """A fresh program whose splash is closed with a key."""
        p = self.new_program()
        p.launch()
        splash = p.wait_window("the splash window", lambda w: (w["w"], w["h"]) == SPLASH_SIZE)
        p.wait_focus(splash)
        p.keys("space")
        self.main = p.main_window()
        return p

    def scenario(self, name, body):
        log(f"--- {name}")
        try:
            body()
        except StepFailed as error:
            self.suite.check(f"{name}: runs to its end", False, str(error))
            self.recover()
        except Exception as error:
            self.suite.check(f"{name}: runs to its end", False,
                             f"{type(error).__name__}: {error}\n" + traceback.format_exc())
            self.recover()

    def recover(self):
        log("      (starting the program afresh for the next scenario)")
        try:
            self.launch_past_splash()
        except Exception as error:
            raise SystemExit(f"cannot restart the program: {error}")


def missing_tools(window_manager="none"):
    # The CUPS administration tools live in sbin, which a user's PATH may lack.
    path = os.environ.get("PATH", "").split(os.pathsep)
    os.environ["PATH"] = os.pathsep.join(path + [d for d in ("/usr/sbin", "/sbin") if d not in path])
    needed = ["Xvfb", "xdotool", "xclip", "dbus-launch", "dbus-send", "import", "convert",
              "cupsd", "lpadmin", "lpstat", "pdftotext"]
    if window_manager != "none":
        needed.append(window_manager)
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if not os.access("/usr/libexec/at-spi-bus-launcher", os.X_OK):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    for module, package in (("pyatspi", "python3-pyatspi"), ("Xlib", "python3-xlib")):
        if importlib.util.find_spec(module) is None:
            missing.append(package)
    return missing
