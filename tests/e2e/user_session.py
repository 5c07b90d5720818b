#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A user's session with the real Tolvane program, end to end.

The program runs on a private X server (Xvfb) with its own D-Bus session and
AT-SPI bus. The suite drives it as a user would, with the pointer and the
keyboard (xdotool), and reads back what the user would see: widget texts
through AT-SPI, the clipboard (xclip), a job printed on a private CUPS queue
(pdftotext) and the two exam files.

    user_session.py --program PATH --out DIR [--window-manager openbox]

With --window-manager openbox a decorating window manager frames the
windows, and the window checks look at the frames as a user sees them.
DIR receives screenshots/*.png. Exit code 0 when every step passed, 1 when
one failed, 77 when a required tool is missing.

Run it with Debian's /usr/bin/python3, which has pyatspi and python3-xlib.
"""

import argparse
import contextlib
import importlib.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77

# Geometry of the windows, in pixels at 96 dpi (twips / 15).
MAIN_POS = (35, 47)
MAIN_SIZE = (575, 390)
SPLASH_SIZE = (464, 198)
# Where each window's outer frame stands on the screen: twips / 15.
INPUT_POS = (200, 101)     # 3000, 1515
OPTIONS_POS = (107, 97)    # 1605, 1455
TABLE_POS = (111, 106)     # 1665, 1590
ABOUT_POS = (145, 139)     # 2175, 2085
SPLASH_POS = (85, 131)     # 1275, 1965
BUTTON_WIDTH = 52
BUTTON_TOP = 5  # (840 - 690) / 2 twips
BUTTON_HEIGHT = 46
BUTTONS = ["Trial", "Input", "Interpret", "Validate", "Print", "Copy", "About",
           "Options", "Q & A", "Table", "Exit"]
BARE_BACKGROUND = (100, 80)  # below the toolbar, above the status box, left of the panel

INPUT_TITLE = "Acid-Base Input"
ABOUT_TITLE = "About "
OPTIONS_TITLE = "Options"
TABLE_TITLE = "Compensation for Acid-Base disorders"
INPUT_OK = (56, 188)     # Command1: 240, 2640; 1215 x 375 twips
INPUT_PCO2_RIGHT = (89, 152)  # hsbpCO2's right arrow: 240, 2160; 1215 x 255
OPTIONS_OK = (60, 180)   # Command1: 240, 2520; 1335 x 375
OPTIONS_EXAMS = (380, 64)  # Examshsb: 5040, 840; 1335 x 255
TABLE_OK = (260, 212)    # Command3: 3240, 3000; 1335 x 375
TABLE_DEFAULT = (260, 164)  # Command2: 3240, 2280; 1335 x 375
MAP_TITLE = "Acid-Base Map"
LABEL8_TOP = (40, 118)   # the status box's heading: Label8 at 120, 1680 twips

# What a window manager offers on every framed window, whatever the window's
# Motif hints ask. Openbox keeps its minimise button on every normal and
# dialog window on purpose ("dont let mwm hints kill any buttons"); the hints
# that ask for none are checked all the same.
WM_OFFERS_ANYWAY = {"openbox": {"MINIMIZE"}}

HINT_INTERPRET = "Interprets the displayed Acid-Base Status"
NORMAL = "Normal acid base balance"
CRLF = "\r\n"

_D = r"(?:acidosis|alkalosis)"
DIAGNOSIS_RE = re.compile(
    r"Normal acid base balance"
    r"|Unknown acid-base status"
    r"|Primary Metabolic " + _D + r"(?:\r\nMixed with respiratory " + _D + r")?"
    r"|\(I\) Acute primary respiratory (acidosis|alkalosis)"
    r"(?:\r\nMixed with metabolic " + _D + r")?"
    r"\r\n\r\n\(II\) Chronic primary respiratory \1"
    r"(?:\r\nMixed with metabolic " + _D + r")?")

QUESTION_RE = re.compile(
    r"(\d+)\)\r\n"
    r"pH = (\d*\.\d{0,2})\r\n"
    r"\[H\+\] = (\d+) nmol/L\r\n"
    r"\[HCO3\] = (\d+)\. mmol/L\r\n"
    r"pCO2 = (\d+)\. mmHg\r\n"
    r"\r\n")


class StepFailed(Exception):
    """A step could not go on; the scenario that ran it ends."""


def log(text):
    print(text, flush=True)


# ---------------------------------------------------------------------------
# Steps and their count

class Suite:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            log(f"PASS  {name}")
        else:
            self.failed += 1
            log(f"FAIL  {name}" + (f"\n      {detail}" if detail else ""))
        return ok

    def expect(self, name, actual, expected):
        return self.check(name, actual == expected,
                          f"expected {expected!r}\n      got      {actual!r}")

    def require(self, name, ok, detail=""):
        if not self.check(name, ok, detail):
            raise StepFailed(name)

    def skip(self, name, why):
        self.skipped += 1
        log(f"SKIP  {name}: {why}")


def wait_for(what, probe, timeout=10.0, interval=0.03, alive=None):
    """Polls probe() until it gives a true value; fails naming what it waited for."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        if alive is not None:
            alive()
        try:
            value = probe()
            if value:
                return value
        except StepFailed:
            raise
        except Exception as error:  # AT-SPI and X calls can fail while windows change
            last_error = error
        if time.monotonic() >= deadline:
            extra = f" (last error: {last_error})" if last_error else ""
            raise StepFailed(f"timed out after {timeout:g} s waiting for {what}{extra}")
        time.sleep(interval)


def run(cmd, timeout=10, env=None, check=True, **kwargs):
    try:
        result = subprocess.run(cmd, timeout=timeout, env=env, capture_output=True, **kwargs)
    except subprocess.TimeoutExpired:
        raise StepFailed(f"{cmd[0]} did not finish within {timeout} s: {' '.join(map(str, cmd))}")
    if check and result.returncode != 0:
        raise StepFailed(f"{' '.join(map(str, cmd))} failed ({result.returncode}): "
                         f"{result.stderr.decode(errors='replace').strip()}")
    return result


# ---------------------------------------------------------------------------
# Processes: everything started here carries a marker in its environment, so
# that the last sweep finds every one of them, children included, by id.

MARKER = "TOLVANE_E2E_SESSION"


class Processes:
    def __init__(self):
        self.token = f"{os.getpid()}-{time.time_ns()}"
        os.environ[MARKER] = self.token
        self.started = []  # (name, Popen), in start order
        # Daemons that fork away (the D-Bus session bus) become our children
        # when their parent leaves, so that we can reap them at the end.
        with contextlib.suppress(Exception):
            import ctypes
            ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER

    def start(self, name, cmd, **kwargs):
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(cmd, **kwargs)
        self.started.append((name, process))
        return process

    @staticmethod
    def stop(process, grace=3.0):
        if process.poll() is not None:
            return process.returncode
        process.terminate()
        try:
            return process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            return process.wait(5)

    def marked(self):
        """Processes other than this one that carry this run's marker."""
        found = []
        needle = f"{MARKER}={self.token}".encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if needle in f.read().split(b"\0"):
                        with open(f"/proc/{entry}/comm") as c:
                            found.append((int(entry), c.read().strip()))
            except OSError:
                continue
        return found

    def sweep(self):
        for signum in (signal.SIGTERM, signal.SIGKILL):
            left = self.marked()
            for pid, _ in left:
                with contextlib.suppress(ProcessLookupError, PermissionError):
                    os.kill(pid, signum)
            deadline = time.monotonic() + 3
            while self.marked() and time.monotonic() < deadline:
                time.sleep(0.05)
        for _, process in self.started:
            with contextlib.suppress(Exception):
                process.wait(0.1)
        # Reap whatever else ended below us; nothing is left running by now.
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                break
            if pid == 0:
                time.sleep(0.05)


# ---------------------------------------------------------------------------
# The X server, seen through python3-xlib

class XServer:
    def __init__(self, procs, workdir):
        read_end, write_end = os.pipe()
        self.process = procs.start(
            "Xvfb",
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-dpi", "96", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(workdir, "xvfb.log"), "wb"))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        os.set_blocking(read_end, False)
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise StepFailed("Xvfb did not report its display number")
            try:
                chunk = os.read(read_end, 64)
                if not chunk:
                    break
                number += chunk
            except BlockingIOError:
                time.sleep(0.02)
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.name
        from Xlib import X, display as xdisplay, error as xerror
        self.X = X
        self.errors = (xerror.XError,)
        self.display = xdisplay.Display(self.name)
        self.root = self.display.screen().root
        self.atom_pid = self.display.intern_atom("_NET_WM_PID")
        self.atom_name = self.display.intern_atom("_NET_WM_NAME")
        self.atom_utf8 = self.display.intern_atom("UTF8_STRING")
        self.atom_motif = self.display.intern_atom("_MOTIF_WM_HINTS")
        self.atom_type = self.display.intern_atom("_NET_WM_WINDOW_TYPE")
        self.atom_tooltip = self.display.intern_atom("_NET_WM_WINDOW_TYPE_TOOLTIP")
        self.atom_clients = self.display.intern_atom("_NET_CLIENT_LIST")
        self.atom_extents = self.display.intern_atom("_NET_FRAME_EXTENTS")
        self.atom_allowed = self.display.intern_atom("_NET_WM_ALLOWED_ACTIONS")
        self.atom_wm_check = self.display.intern_atom("_NET_SUPPORTING_WM_CHECK")
        self.atom_protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.atom_delete = self.display.intern_atom("WM_DELETE_WINDOW")
        self.managed = False  # a window manager frames the windows

    def start_window_manager(self, procs, name, workdir):
        """Starts the window manager and waits until it manages the screen."""
        home = os.path.join(workdir, "wm-home")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        procs.start(name, [name, "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                    stderr=open(os.path.join(workdir, f"{name}.log"), "wb"))
        wait_for(f"{name} to manage the screen", lambda: self.root.get_full_property(
            self.atom_wm_check, self.X.AnyPropertyType) is not None, timeout=15, interval=0.05)
        self.managed = True

    def top_levels(self):
        # Under a window manager the root's children are its frames; the
        # program's own windows are in its client list.
        if not self.managed:
            return self.root.query_tree().children
        clients = self.root.get_full_property(self.atom_clients, self.X.AnyPropertyType)
        if clients is None:
            return []
        return [self.display.create_resource_object("window", wid) for wid in clients.value]

    def frame_extents(self, window):
        """Left, right, top and bottom of the frame round the window, in pixels."""
        extents = window.get_full_property(self.atom_extents, self.X.AnyPropertyType)
        return tuple(extents.value) if extents is not None else (0, 0, 0, 0)

    def allowed_actions(self, window):
        """What the window manager lets the user do with the window, e.g. CLOSE."""
        actions = window.get_full_property(self.atom_allowed, self.X.AnyPropertyType)
        if actions is None:
            return None
        prefix = "_NET_WM_ACTION_"
        return {self.display.get_atom_name(a)[len(prefix):] for a in actions.value}

    def motif_hints(self, window):
        hints = window.get_full_property(self.atom_motif, self.X.AnyPropertyType)
        return tuple(hints.value) if hints is not None else None

    def close_box(self, window):
        """What a click on the close box does: asks the window to close."""
        from Xlib.protocol import event
        message = event.ClientMessage(window=window, client_type=self.atom_protocols,
                                      data=(32, [self.atom_delete, self.X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=0)
        self.display.flush()

    def windows(self, pid):
        """The program's mapped top-level windows: dicts of id, title, w and h of
        the inside, and x, y of the outer frame's top left corner on the screen."""
        found = []
        for window in self.top_levels():
            try:
                if window.get_attributes().map_state != self.X.IsViewable:
                    continue
                owner = window.get_full_property(self.atom_pid, self.X.AnyPropertyType)
                if owner is None or owner.value[0] != pid:
                    continue
                kind = window.get_full_property(self.atom_type, self.X.AnyPropertyType)
                if kind is not None and self.atom_tooltip in kind.value:
                    continue
                title = window.get_full_property(self.atom_name, self.atom_utf8)
                title = title.value.decode() if title is not None else (window.get_wm_name() or "")
                if isinstance(title, bytes):
                    title = title.decode()
                geometry = window.get_geometry()
                x, y = geometry.x, geometry.y
                if self.managed:
                    corner = self.root.translate_coords(window, 0, 0)
                    left, _, top, _ = self.frame_extents(window)
                    x, y = corner.x - left, corner.y - top
                found.append({"id": window.id, "title": title, "x": x, "y": y,
                              "w": geometry.width, "h": geometry.height, "window": window})
            except self.errors:
                continue  # gone while we looked
        return found

    def undecorated(self, window):
        hints = window.get_full_property(self.atom_motif, self.X.AnyPropertyType)
        # Motif hints: flags, functions, decorations, ...; bit 1 of flags says
        # the decorations field counts, and 0 there means no frame.
        return hints is not None and (hints.value[0] & 2) and hints.value[2] == 0

    def focus(self):
        return self.display.get_input_focus().focus

    def sync(self):
        self.display.sync()


# ---------------------------------------------------------------------------
# Accessibility: the widget tree of the program over AT-SPI

class Accessibility:
    def __init__(self):
        import pyatspi
        from gi.repository import Atspi
        self.pyatspi = pyatspi
        self.Atspi = Atspi
        # A generous call timeout: a busy program still answers.
        with contextlib.suppress(Exception):
            Atspi.set_timeout(5000, 15000)

    def app(self, pid):
        desktop = self.pyatspi.Registry.getDesktop(0)
        with contextlib.suppress(Exception):
            desktop.clear_cache()
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                with contextlib.suppress(Exception):
                    app.set_cache_mask(self.Atspi.Cache.NONE)
                return app
        return None

    def showing(self, acc):
        return acc.getState().contains(self.pyatspi.STATE_SHOWING)

    def windows(self, pid):
        app = self.app(pid)
        if app is None:
            return []
        result = []
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and self.showing(child):
                result.append(child)
        return result

    def window(self, pid, title):
        for window in self.windows(pid):
            if window.name == title:
                return window
        return None

    def descendants(self, acc, depth=0):
        if depth > 30:
            return
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            yield child
            yield from self.descendants(child, depth + 1)

    def find(self, root, name, role=None):
        for acc in self.descendants(root):
            if acc.name == name and (role is None or acc.getRoleName() == role):
                return acc
        return None

    def get(self, root, name, role=None):
        acc = self.find(root, name, role)
        if acc is None:
            raise StepFailed(f"no control named {name!r} in window {root.name!r}")
        return acc

    @staticmethod
    def text(acc):
        return acc.queryText().getText(0, -1)

    def centre(self, acc):
        extents = acc.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return extents.x + extents.width // 2, extents.y + extents.height // 2


class EventLog:
    """The AT-SPI events of the given kinds, as a screen reader hears them.

    A toolkit sends an event kind only once a listener has asked for it, so
    the log is opened before the action and read with wait()."""

    def __init__(self, a11y, *kinds):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.heard = []  # (kind, source name, source pid, data)
        self.kinds = kinds
        self.listener = a11y.Atspi.EventListener.new(self._on_event)
        for kind in kinds:
            self.listener.register(kind)
        # Let the program learn of the listener before anything happens.
        deadline = time.monotonic() + 0.5
        while time.monotonic() < deadline:
            self.pump()
            time.sleep(0.02)

    def _on_event(self, event):
        with contextlib.suppress(Exception):
            source = event.source
            data = event.any_data
            self.heard.append((event.type, source.get_name(), source.get_process_id(),
                               data if isinstance(data, str) else None))

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait(self, what, predicate, timeout=5.0, alive=None):
        """The first event that satisfies predicate(kind, name, pid, data), or None."""
        def probe():
            self.pump()
            return next((e for e in self.heard if predicate(*e)), None)
        with contextlib.suppress(StepFailed):
            return wait_for(what, probe, timeout, alive=alive)
        return None

    def close(self):
        for kind in self.kinds:
            with contextlib.suppress(Exception):
                self.listener.deregister(kind)


# ---------------------------------------------------------------------------
# A private CUPS scheduler with a raw queue that keeps its job files, run by
# tests/support/private_cupsd.sh

PRIVATE_CUPSD = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support",
                             "private_cupsd.sh")


class PrivateCups:
    def __init__(self, workdir):
        self.base = os.path.join(workdir, "cups")
        self.socket = None
        self.spool = None
        self.queue = None

    def _tool(self, *args, timeout=10, check=True):
        return run([PRIVATE_CUPSD, *args], timeout=timeout, check=check)

    def start(self):
        """Starts the scheduler; returns why it cannot run here, or None."""
        result = self._tool("start", self.base, timeout=60, check=False)
        if result.returncode == SKIP:
            return result.stderr.decode(errors="replace").strip()
        if result.returncode != 0:
            raise StepFailed(result.stderr.decode(errors="replace").strip())
        settings = dict(line.split("=", 1) for line in result.stdout.decode().splitlines())
        self.socket = settings["CUPS_SERVER"]
        self.spool = settings["SPOOL"]
        self.queue = settings["QUEUE"]
        return None

    def stop(self):
        self._tool("stop", self.base, check=False)

    def completed_jobs(self):
        return self._tool("jobs", self.base, check=False).stdout.decode().splitlines()

    def documents(self):
        return self._tool("documents", self.base).stdout.decode().splitlines()

    def admin(self, *command):
        """Runs a CUPS client or administration command against this scheduler."""
        self._tool("run", self.base, *command)

    def all_jobs(self):
        """Every job the scheduler knows, finished or not."""
        result = self._tool("run", self.base, "lpstat", "-W", "all", "-o", check=False)
        return [line for line in result.stdout.decode().splitlines() if line.strip()]

    @staticmethod
    def lines(document):
        """The page's text, line by line, without trailing blanks and empty lines."""
        return run([PRIVATE_CUPSD, "text", document]).stdout.decode().splitlines()


# ---------------------------------------------------------------------------
# The program under test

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


# ---------------------------------------------------------------------------
# Expected texts

def report(ph, h, hco3, pco2, diagnosis):
    return CRLF.join(["Acid-Base Status Report", f"pH = {ph}", f"[H+] = {h} nmol/L",
                      f"[HCO3] = {hco3}. mmol/L", f"pCO2 = {pco2}. mmHg", "",
                      "Analysis Report", diagnosis])


def report_from_labels(labels, diagnosis):
    ph, pco2, hco3, h = labels
    return report(ph, h, hco3, pco2, diagnosis)


def split_answers(data):
    """Answer blocks "i)" CR LF diagnosis CR LF; None where the text breaks the format."""
    blocks = []
    pos = 0
    while pos < len(data):
        head = re.compile(r"(\d+)\)\r\n").match(data, pos)
        if head is None:
            return None, f"no block number at byte {pos}: {data[pos:pos + 40]!r}"
        body = DIAGNOSIS_RE.match(data, head.end())
        if body is None or data[body.end():body.end() + 2] != CRLF:
            return None, f"block {head.group(1)} holds no diagnosis: {data[head.end():head.end() + 80]!r}"
        blocks.append((int(head.group(1)), body.group(0)))
        pos = body.end() + 2
    return blocks, ""


def split_questions(data):
    blocks = []
    pos = 0
    while pos < len(data):
        match = QUESTION_RE.match(data, pos)
        if match is None:
            return None, f"no question block at byte {pos}: {data[pos:pos + 80]!r}"
        blocks.append(match)
        pos = match.end()
    return blocks, ""


def crlf_only(data):
    return re.search(r"\r(?!\n)|(?<!\r)\n", data) is None


# ---------------------------------------------------------------------------
# The session

class Session:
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

    # -- scenarios -------------------------------------------------------------------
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

    def validate_consistent(self):
        s, p = self.suite, self.program
        p.toolbar(self.main, "Validate")
        box, _, texts = p.message_box("Valid Parameters!")
        s.check("Validate: the Valid Parameters! box says Values are consistent",
                "Values are consistent" in texts, f"texts: {texts}")
        p.wait_focus(box)
        p.keys("Return")
        p.wait_gone("Valid Parameters!")
        s.check("Validate: Return closes the box", True)

    def copy_start_up(self):
        s, p = self.suite, self.program
        p.toolbar(self.main, "Copy")
        expected = report("7.4", "40", "24", "40", NORMAL)
        got = self.wait_clipboard(expected)
        s.expect("Copy at start-up: clipboard holds the report, byte for byte", got,
                 expected.encode())
        s.expect("Copy at start-up: diagnosis label shows the fresh diagnosis", p.diagnosis(),
                 NORMAL)

    def wait_clipboard(self, expected):
        last = [b""]

        def probe():
            result = run(["xclip", "-o", "-selection", "clipboard"], timeout=5, check=False)
            last[0] = result.stdout
            return result.stdout == expected.encode()
        with contextlib.suppress(StepFailed):
            wait_for("the clipboard to hold the report", probe, timeout=5, interval=0.1)
        return last[0]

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

    def wait_diagnosis(self, expected, timeout=5.0):
        p = self.program
        with contextlib.suppress(StepFailed):
            wait_for(f"the diagnosis {expected!r}", lambda: p.diagnosis() == expected, timeout,
                     alive=p.alive)
        return p.diagnosis()

    def coefficient_changes_interpretation(self):
        s, p = self.suite, self.program
        window, acc = self.open_input()
        p.keys("Tab")
        p.keys("Right", repeat=20)
        p.keys("Tab")
        p.keys("Right", repeat=20)
        p.keys("shift+Tab", repeat=2)
        p.keys("Left", repeat=15)
        ok = all(p.wait_label(acc, n, v) for n, v in
                 (("pCO2 value", "60"), ("HCO3 value", "26"), ("pH value", "7.25"),
                  ("H+ value", "56")))
        s.check("Input: pCO2 Right x20, HCO3 Right x20, pH Left x15 give 7.25, 56, 60, 26", ok,
                f"labels {self.input_values(acc)}")
        p.click(window, *INPUT_OK)
        p.wait_gone(INPUT_TITLE)
        s.expect("Input: the main labels show the new status", p.status_labels(),
                 ("7.25", "60", "26", "56"))
        p.toolbar(self.main, "Interpret")
        mixed = ("(I) Acute primary respiratory acidosis\r\n\r\n"
                 "(II) Chronic primary respiratory acidosis\r\nMixed with metabolic acidosis")
        s.expect("Interpret pCO2 60 / HCO3 26: acute and chronic readings, chronic mixed",
                 self.wait_diagnosis(mixed), mixed)

        p.toolbar(self.main, "Table")
        table = p.window_titled(TABLE_TITLE)
        tacc = p.accessible_window(TABLE_TITLE)
        names = ["Metabolic acidosis coefficient value", "Metabolic alkalosis coefficient value",
                 "Acute respiratory acidosis coefficient value",
                 "Chronic respiratory acidosis coefficient value",
                 "Acute respiratory alkalosis coefficient value",
                 "Chronic respiratory alkalosis coefficient value"]
        s.expect("Table: opens on the default coefficients",
                 [p.label(tacc, n) for n in names], ["1.2", "0.8", "0.1", "0.35", "0.2", "0.5"])
        p.wait_focus(table)
        p.keys("Tab", repeat=4)
        p.keys("Left", repeat=25)
        s.check("Table: rescac lowered from 0.35 to 0.1",
                p.wait_label(tacc, "Chronic respiratory acidosis coefficient value", "0.1"),
                f"reads {p.label(tacc, 'Chronic respiratory acidosis coefficient value')!r}")
        p.click(table, *TABLE_OK)
        p.wait_gone(TABLE_TITLE)
        s.expect("Table: OK leaves the diagnosis as it was", p.diagnosis(), mixed)
        p.toolbar(self.main, "Interpret")
        plain = ("(I) Acute primary respiratory acidosis\r\n\r\n"
                 "(II) Chronic primary respiratory acidosis")
        s.expect("Interpret with rescac 0.1: the chronic mixed line is gone",
                 self.wait_diagnosis(plain), plain)

        # Default, then OK: the rest of the session (and its pictures) on the
        # default coefficients again.
        p.toolbar(self.main, "Table")
        table = p.window_titled(TABLE_TITLE)
        tacc = p.accessible_window(TABLE_TITLE)
        p.click(table, *TABLE_DEFAULT)
        s.check("Table: Default puts rescac back to 0.35",
                p.wait_label(tacc, "Chronic respiratory acidosis coefficient value", "0.35"),
                f"reads {p.label(tacc, 'Chronic respiratory acidosis coefficient value')!r}")
        p.click(table, *TABLE_OK)
        p.wait_gone(TABLE_TITLE)

    def trial_interpret_copy(self):
        s, p = self.suite, self.program
        p.toolbar(self.main, "Trial")
        wait_for("the trial's values", lambda: p.status_labels() != ("7.25", "60", "26", "56")
                 and p.diagnosis() == "", timeout=5, alive=p.alive)
        labels = p.status_labels()
        s.check("Trial: new values, pH as #.##, the others whole, diagnosis empty",
                re.fullmatch(r"\d\.\d{0,2}", labels[0]) is not None
                and all(re.fullmatch(r"\d+", v) for v in labels[1:]) and p.diagnosis() == "",
                f"labels {labels}, diagnosis {p.diagnosis()!r}")
        p.toolbar(self.main, "Interpret")
        got = wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
        s.check("Interpret after Trial: one of the diagnosis texts",
                DIAGNOSIS_RE.fullmatch(got) is not None, repr(got))
        p.toolbar(self.main, "Copy")
        expected = report_from_labels(p.status_labels(), p.diagnosis())
        s.expect("Copy after Trial: clipboard equals the report of the labels, byte for byte",
                 self.wait_clipboard(expected), expected.encode())
        self.trial_report = expected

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

    def changes_are_heard(self):
        """A screen reader hears a new value after Trial and the diagnosis after Interpret."""
        s, p = self.suite, self.program
        events = EventLog(self.a11y, "object:text-changed:insert", "object:text-changed:delete")
        try:
            def inserted(name, text):
                return lambda kind, source, pid, data: (
                    kind == "object:text-changed:insert" and source == name and pid == p.pid
                    and data == text)

            def deleted(name, text):
                return lambda kind, source, pid, data: (
                    kind == "object:text-changed:delete" and source == name and pid == p.pid
                    and data == text)

            before = p.status_labels()
            p.toolbar(self.main, "Trial")
            wait_for("the trial's values", lambda: p.status_labels() != before, timeout=5,
                     alive=p.alive)
            labels = p.status_labels()
            names = ("pH value", "pCO2 value", "HCO3 value", "H+ value")
            changed = [(n, v) for n, b, v in zip(names, before, labels) if b != v]
            for name, text in changed[:2]:
                s.check(f"Trial: AT-SPI reports the new text of the {name} label",
                        events.wait(f"a text change of {name}", inserted(name, text),
                                    alive=p.alive) is not None,
                        f"labels {before} -> {labels}; heard {events.heard}")
            p.toolbar(self.main, "Interpret")
            got = wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
            shown = got.replace(CRLF, "\n")
            s.check("Interpret: AT-SPI reports the new text of the diagnosis",
                    events.wait("a text change of the diagnosis", inserted("Diagnosis", shown),
                                alive=p.alive) is not None,
                    f"diagnosis {got!r}; heard {events.heard}")
            p.toolbar(self.main, "Trial")
            s.check("the next Trial: AT-SPI reports the diagnosis taken away",
                    events.wait("the diagnosis deleted", deleted("Diagnosis", shown),
                                alive=p.alive) is not None, f"heard {events.heard}")
            # The scenarios after this one find a case with its diagnosis on show.
            p.toolbar(self.main, "Interpret")
            wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
        finally:
            events.close()

    def print_report(self):
        s, p = self.suite, self.program
        if self.cups is None:
            s.skip("Print", self.cups_skip)
            return
        self.print_and_read_back("Print")

    def print_and_read_back(self, name):
        """Print with a queue that takes jobs: no box, the report's lines on the page."""
        s, p = self.suite, self.program
        expected = report_from_labels(p.status_labels(), p.diagnosis())
        before = len(self.cups.completed_jobs())
        documents = len(self.cups.documents())
        p.toolbar(self.main, "Print")
        wait_for("one completed print job", lambda: len(self.cups.completed_jobs()) > before
                 or any(w["title"] == "Print" for w in p.windows()), timeout=20, interval=0.1,
                 alive=p.alive)
        s.check(f"{name}: no failure message",
                not any(w["title"] == "Print" for w in p.windows()))
        self.expect_printed(name, expected, documents)

    def expect_printed(self, name, expected, documents_before):
        s = self.suite
        docs = self.cups.documents()
        s.require(f"{name}: the job's document is in the spool", len(docs) > documents_before,
                  f"spool: {os.listdir(self.cups.spool)}")
        lines = self.cups.lines(docs[-1])
        s.expect(f"{name}: the printed lines are the report's lines", lines, expected.split(CRLF))

    def print_box(self, name):
        """Print, expecting the box titled Print; returns its text once it is closed."""
        s, p = self.suite, self.program
        p.toolbar(self.main, "Print")
        box, _, texts = p.message_box("Print", timeout=20)
        p.wait_focus(box)
        p.keys("Return")
        p.wait_gone("Print")
        s.check(f"{name}: Return closes the box", True)
        return "\n".join(texts)

    def print_refused(self):
        s, p = self.suite, self.program
        if self.cups is None:
            s.skip("Print on a refusing queue", self.cups_skip)
            return
        queue = self.cups.queue
        shown = (p.status_labels(), p.diagnosis())
        jobs = self.cups.all_jobs()
        self.cups.admin("cupsreject", "-r", "closed for maintenance", queue)
        try:
            text = self.print_box("Print refused")
            s.check("Print refused: the box names the printer and CUPS's reason",
                    f'The printer "{queue}" did not accept the report' in text
                    and "closed for maintenance" in text, f"text: {text!r}")
            s.expect("Print refused: no job reached the queue", self.cups.all_jobs(), jobs)
            s.expect("Print refused: the status and diagnosis are unchanged",
                     (p.status_labels(), p.diagnosis()), shown)
        finally:
            self.cups.admin("cupsaccept", queue)
        self.print_and_read_back("Print after cupsaccept")

    def print_paused(self):
        s, p = self.suite, self.program
        if self.cups is None:
            s.skip("Print on a paused queue", self.cups_skip)
            return
        queue = self.cups.queue
        expected = report_from_labels(p.status_labels(), p.diagnosis())
        completed = len(self.cups.completed_jobs())
        jobs = len(self.cups.all_jobs())
        documents = len(self.cups.documents())
        self.cups.admin("cupsdisable", queue)
        try:
            text = self.print_box("Print paused")
            s.check("Print paused: the box says the job waits until the printer is resumed",
                    f'The printer "{queue}" is paused.' in text
                    and "prints when the printer is resumed" in text, f"text: {text!r}")
            s.check("Print paused: the queue holds one more job, not completed",
                    len(self.cups.all_jobs()) == jobs + 1
                    and len(self.cups.completed_jobs()) == completed,
                    f"jobs: {self.cups.all_jobs()}")
        finally:
            self.cups.admin("cupsenable", queue)
        wait_for("the held job to print once the queue is resumed",
                 lambda: len(self.cups.completed_jobs()) > completed, timeout=20, interval=0.1,
                 alive=p.alive)
        self.expect_printed("Print paused, then resumed", expected, documents)

    def exam_files(self):
        s, p = self.suite, self.program
        p.toolbar(self.main, "Options")
        options = p.window_titled(OPTIONS_TITLE)
        oacc = p.accessible_window(OPTIONS_TITLE)
        s.expect("Options: Exams reads 100", p.label(oacc, "Exams value"), "100")
        p.click(options, *OPTIONS_EXAMS)
        p.keys("Home")
        s.check("Options: Home on the Exams scale gives 10",
                p.wait_label(oacc, "Exams value", "10"), p.label(oacc, "Exams value"))
        p.click(options, *OPTIONS_OK)
        p.wait_gone(OPTIONS_TITLE)

        folder = os.path.join(self.workdir, "exam")
        os.makedirs(folder, exist_ok=True)
        questions = os.path.join(folder, "questions.txt")
        answers = os.path.join(folder, "answers.txt")
        p.toolbar(self.main, "Q & A")
        for title, path in (("Specify a file name for Questions !", questions),
                            ("Specify a file name for Answers !", answers)):
            dialog = p.window_titled(title)
            s.check(f"Q & A: the file dialog {title!r} opens", True)
            self.name_box_shows_initial_name(title)
            p.wait_focus(dialog)
            p.type_text(path)
            p.keys("Return")
            p.wait_gone(title)
        wait_for("the exam run to end", lambda: os.path.exists(answers)
                 and os.path.getsize(answers) > 0 and p.diagnosis() != "", timeout=20,
                 alive=p.alive)
        labels, diagnosis = p.status_labels(), p.diagnosis()
        with open(questions, "rb") as f:
            qdata = f.read()
        with open(answers, "rb") as f:
            adata = f.read()
        q, a = qdata.decode("ascii", "replace"), adata.decode("ascii", "replace")

        blocks, why = split_questions(q)
        s.check("questions file: ten six-line blocks, numbered 1) to 10), nothing else",
                blocks is not None and [int(b.group(1)) for b in blocks] == list(range(1, 11)),
                why or f"numbers {[b.group(1) for b in blocks]}")
        s.check("questions file: ASCII with CR LF line breaks only, ending in an empty line",
                qdata.isascii() and crlf_only(q) and q.endswith("mmHg\r\n\r\n")
                and q.count(CRLF) == 60, f"{len(qdata)} bytes, {q.count(CRLF)} CR LF")
        ablocks, why = split_answers(a)
        s.check("answers file: ten blocks, numbered 1) to 10), each a diagnosis text",
                ablocks is not None and [n for n, _ in ablocks] == list(range(1, 11)), why)
        s.check("answers file: ASCII with CR LF line breaks only, no trailing bytes",
                adata.isascii() and crlf_only(a) and a.endswith(CRLF)
                and not a.endswith(CRLF + CRLF), f"ends {a[-20:]!r}")
        if blocks:
            ph, pco2, hco3, h = labels
            expected = f"10)\r\npH = {ph}\r\n[H+] = {h} nmol/L\r\n[HCO3] = {hco3}. mmol/L\r\n" \
                       f"pCO2 = {pco2}. mmHg\r\n\r\n"
            s.expect("questions file: the last block is the case on show", blocks[-1].group(0),
                     expected)
        if ablocks:
            s.expect("answers file: the last answer is the diagnosis on show", ablocks[-1][1],
                     diagnosis)

    def name_box_shows_initial_name(self, title):
        """The file dialog's name box holds "*.txt", which typing replaces."""
        s, p = self.suite, self.program
        acc = p.accessible_window(title)

        def name_boxes():
            boxes = []
            for node in self.a11y.descendants(acc):
                with contextlib.suppress(Exception):
                    if node.getRoleName() == "text" and self.a11y.showing(node):
                        boxes.append(self.a11y.text(node))
            return boxes
        with contextlib.suppress(StepFailed):
            wait_for("the name box", lambda: "*.txt" in name_boxes(), timeout=5, alive=p.alive)
        s.check(f"Q & A: {title!r} shows the initial name *.txt in its name box",
                "*.txt" in name_boxes(), f"text boxes {name_boxes()}")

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

    # -- the acid-base map ---------------------------------------------------------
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--window-manager", choices=["none", "openbox"], default="none",
                        help="a window manager that frames the windows (default: none)")
    args = parser.parse_args()

    missing = missing_tools(args.window_manager)
    if missing:
        print(f"SKIPPED: missing {', '.join(missing)} (scripts/install-deps.sh --test)")
        return SKIP
    if not os.access(args.program, os.X_OK):
        print(f"FAILED: no program at {args.program}")
        return 1

    # Every way out runs the finally below: a signal becomes an exception,
    # and an overall alarm keeps a stuck run from hanging the test.
    def on_signal(signum, _frame):
        raise SystemExit(f"stopped by signal {signum}")
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGALRM):
        signal.signal(signum, on_signal)
    signal.alarm(420)

    suite = Suite()
    workdir = tempfile.mkdtemp(prefix="tolvane-e2e.")
    session = Session(args, suite, workdir)
    started = time.monotonic()
    try:
        session.cups_skip = session.start_cups()
        session.start_environment()
        session.scenario("splash closed by a key", session.splash_closes_on_key)
        session.scenario("start-up display", session.start_up_display)
        session.scenario("toolbar hint", session.toolbar_hint)
        session.scenario("Validate", session.validate_consistent)
        session.scenario("Copy at start-up", session.copy_start_up)
        session.scenario("inconsistent input and re-entry", session.inconsistent_input)
        session.scenario("Enter on a focused button", session.enter_on_focused_ok)
        session.scenario("compensation coefficient", session.coefficient_changes_interpretation)
        session.scenario("Trial, Interpret, Copy", session.trial_interpret_copy)
        session.scenario("window frames", session.window_frames)
        session.scenario("user panel frame names", session.panel_frame_names)
        session.scenario("changes heard by a screen reader", session.changes_are_heard)
        session.scenario("Print", session.print_report)
        session.scenario("Print on a refusing queue", session.print_refused)
        session.scenario("Print on a paused queue", session.print_paused)
        session.scenario("Q & A", session.exam_files)
        session.scenario("acid-base map", session.acid_base_map)
        session.scenario("help key", session.help_key)
        session.scenario("not blocked by dialogs", session.not_blocked_by_dialogs)
        session.scenario("Exit", session.exit_command)
        session.scenario("splash closing by itself", session.splash_closes_by_itself)
    except SystemExit as stop:
        suite.check("the session runs to its end", False, str(stop))
    except StepFailed as error:
        suite.check("the environment starts", False, str(error))
    finally:
        signal.alarm(0)
        left = session.stop_all()
        suite.check("no process left behind", not left, f"left: {left}")
        if args.keep:
            log(f"work folder kept: {workdir}")
        else:
            shutil.rmtree(workdir, ignore_errors=True)
    log(f"({time.monotonic() - started:.1f} s" +
        (f", {suite.skipped} skipped)" if suite.skipped else ")"))
    print(f"{suite.passed} passed, {suite.failed} failed", flush=True)
    return 0 if suite.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
