# SPDX-License-Identifier: GPL-3.0-or-later
"""A blind student's session: Orca, the screen reader, runs beside the
program and what it speaks is read back from its own log.

Orca 43 runs headless with its speech output off: it still writes every
utterance it would send to the speech server ("SPEECH OUTPUT: '...'") to its
debug file. What is checked is what a user would hear: the new status after
Trial and after the Input window's OK, the diagnosis after Interpret, each
once and with the focus left on the button; the scales as the values they
stand for; the gauge as a read-only indicator. The same facts are read over
AT-SPI too, so that a missing Orca still leaves the program's side checked.
"""

import contextlib
import fcntl
import os
import pty
import re
import shutil
import subprocess
import tempfile
import threading
import time

from harness.accessibility import EventLog
from harness.processes import Processes
from harness.layout import (INPUT_OK, INPUT_TITLE, MAP_TITLE, OPTIONS_TITLE, TABLE_OK,
                            TABLE_TITLE)
from harness.steps import StepFailed, log, wait_for
from harness.texts import CRLF

SPOKEN_RE = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?(?:\{.*\})?$")


def spoken_status(ph, pco2, hco3, h):
    return f"pH {ph}, pCO2 {pco2} mmHg, [HCO3] {hco3} mmol/L, [H+] {h} nmol/L"


def spoken_diagnosis(diagnosis):
    """The diagnosis as one sentence per reading, its lines apart by commas."""
    return ". ".join(", ".join(line for line in paragraph.split(CRLF) if line)
                     for paragraph in diagnosis.split(CRLF + CRLF) if paragraph)


def orca_value(value):
    """A value as Orca says it: with as many decimals as the smallest step has."""
    step = value.minimumIncrement
    decimals = 0
    while step > 0 and round(step * 10 ** decimals, 6) < 1:
        decimals += 1
    return f"{value.currentValue:.{decimals}f}"


class Orca:
    """Orca on the session's AT-SPI bus, speaking into its debug output.

    Orca writes its debug output through a file that Python buffers in
    blocks unless it is a terminal, so it is given a terminal of its own
    (a pty) as that file: each line arrives as it is written. A thread reads
    the lines as they come, so that Orca never waits on a full terminal."""

    def __init__(self, procs, env, workdir):
        prefs = os.path.join(workdir, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        self.keep = open(os.path.join(workdir, "orca-debug.log"), "wb")
        master, terminal = pty.openpty()
        self.process = procs.start(
            "orca", ["orca", "--user-prefs", prefs, "--debug-file", "/dev/stderr",
                     "--disable", "speech", "--disable", "braille"],
            env=env, stdout=terminal, stderr=terminal)
        os.close(terminal)
        self.lines = []
        self.lock = threading.Lock()
        self.read_upto = 0
        self.reader = threading.Thread(target=self._read, args=(master,), daemon=True)
        self.reader.start()
        wait_for("Orca listening on the AT-SPI bus",
                 lambda: any("ORCA: Starting ATSPI registry" in line for line in self._all()),
                 timeout=30, alive=self.alive)

    def _read(self, master):
        pending = b""
        with contextlib.suppress(OSError):
            while True:
                chunk = os.read(master, 65536)
                if not chunk:
                    break
                self.keep.write(chunk)
                pending += chunk
                *complete, pending = pending.split(b"\n")
                with self.lock:
                    self.lines.extend(line.decode(errors="replace").rstrip("\r")
                                      for line in complete)
        os.close(master)

    def _all(self):
        with self.lock:
            return list(self.lines)

    def alive(self):
        if self.process.poll() is not None:
            raise StepFailed(f"Orca exited with code {self.process.returncode}")

    def spoken(self):
        """Everything Orca has said since the last mark()."""
        lines = self._all()[self.read_upto:]
        return [m.group(1) for m in map(SPOKEN_RE.search, lines) if m]

    def mark(self):
        self.read_upto = len(self._all())

    def wait_said(self, what, text, timeout=10.0):
        """What Orca said that contains text, or nothing after the timeout."""
        with contextlib.suppress(StepFailed):
            wait_for(what, lambda: any(text in line for line in self.spoken()), timeout,
                     alive=self.alive)
        return [line for line in self.spoken() if text in line]

    def stop(self):
        Processes.stop(self.process)
        self.reader.join(5)
        self.keep.close()


class OrcaTurn:
    """Orca runs once per user: a second one exits at once. The sessions of
    this suite that run side by side (with and without a window manager)
    take turns through a lock file; an Orca that is not ours, such as the
    user's own, leaves the screen reader's part skipped."""

    def __init__(self, timeout=120.0):
        path = os.path.join(tempfile.gettempdir(), f"tolvane-e2e-orca-{os.getuid()}.lock")
        self.file = open(path, "w")
        deadline = time.monotonic() + timeout
        while True:
            try:
                fcntl.flock(self.file, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except BlockingIOError:
                if time.monotonic() > deadline:
                    self.file.close()
                    raise StepFailed(f"another session held {path} for {timeout:g} s")
                time.sleep(0.2)

    @staticmethod
    def other_orca():
        found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                               capture_output=True, text=True, check=False)
        return found.stdout.split()

    def release(self):
        fcntl.flock(self.file, fcntl.LOCK_UN)
        self.file.close()


class ScreenReaderScenarios:
    def start_orca(self):
        """Orca and its turn, or None and why not."""
        if shutil.which("orca") is None:
            return None, "orca is not installed (scripts/install-deps.sh --test)"
        turn = OrcaTurn()
        others = turn.other_orca()
        if others:
            turn.release()
            return None, f"an Orca of this user already runs (pid {', '.join(others)})"
        try:
            return (Orca(self.procs, self.env, self.workdir), turn), None
        except BaseException:
            turn.release()
            raise

    def focus_after_news(self, events, text):
        """The controls that took the focus after the news was told: none, if
        the news leaves the focus where the command found it."""
        pid = self.program.pid
        heard = events.heard
        news = next((i for i, e in enumerate(heard)
                     if e[0] == "object:state-changed:showing" and e[2] == pid and e[1] == text),
                    len(heard))
        focused = [(i, e[1]) for i, e in enumerate(heard)
                   if e[0] == "object:state-changed:focused" and e[2] == pid]
        return [name for i, name in focused if i > news]

    def announced(self, events, text):
        """The notifications of the program that became showing with this text."""
        return [e for e in events.heard if e[0] == "object:state-changed:showing"
                and e[2] == self.program.pid and e[1] == text]

    def screen_reader_speaks_the_case(self):
        """Trial, Interpret and Input's OK are heard once each, the focus staying put."""
        s, p = self.suite, self.program
        started, why_not = self.start_orca()
        orca, turn = started if started is not None else (None, None)
        if orca is None:
            s.skip("Orca speaks the case", why_not)
        events = EventLog(self.a11y, "object:state-changed:showing",
                          "object:state-changed:focused")
        try:
            p.raise_window(self.main)
            p.focus_window(self.main)
            p.wait_focus(self.main)
            before = p.status_labels()
            if orca is not None:
                orca.mark()
            p.toolbar(self.main, "Trial")
            wait_for("the trial's values", lambda: p.status_labels() != before, timeout=5,
                     alive=p.alive)
            status = spoken_status(*p.status_labels())
            heard = events.wait("the status announced",
                                lambda kind, name, pid, data: name == status, alive=p.alive)
            s.check("Trial: the new status is a notification that becomes showing",
                    heard is not None, f"status {status!r}; heard {events.heard}")
            if orca is not None:
                said = orca.wait_said("Orca to speak the status", status)
                s.expect(f"Trial: Orca says the new status once ({status})", len(said), 1)
                log(f"      Orca: {orca.spoken()}")
            s.expect("Trial: the status announced once", len(self.announced(events, status)), 1)
            s.expect("Trial: the news moves the focus nowhere",
                     self.focus_after_news(events, status), [])

            events.heard.clear()
            if orca is not None:
                orca.mark()
            p.toolbar(self.main, "Interpret")
            diagnosis = wait_for("a diagnosis", p.diagnosis, timeout=5, alive=p.alive)
            spoken = spoken_diagnosis(diagnosis)
            heard = events.wait("the diagnosis announced",
                                lambda kind, name, pid, data: name == spoken, alive=p.alive)
            s.check("Interpret: the diagnosis is a notification that becomes showing",
                    heard is not None, f"diagnosis {spoken!r}; heard {events.heard}")
            if orca is not None:
                said = orca.wait_said("Orca to speak the diagnosis", spoken)
                s.expect(f"Interpret: Orca says the diagnosis once ({spoken})", len(said), 1)
                s.expect("Interpret: Orca says no status with it",
                         [line for line in orca.spoken() if "mmHg" in line], [])
                log(f"      Orca: {orca.spoken()}")
            s.expect("Interpret: the diagnosis announced once",
                     len(self.announced(events, spoken)), 1)
            s.expect("Interpret: the news moves the focus nowhere",
                     self.focus_after_news(events, spoken), [])

            self.scales_speak_their_values(orca, events)
        finally:
            events.close()
            if orca is not None:
                orca.stop()
                turn.release()

    def practice_is_heard(self):
        """Practice: a new case is heard with its first question, each check
        with its verdict, the deciding line and the next question, once each;
        the focus moves to the next step's control."""
        s, p = self.suite, self.program
        started, why_not = self.start_orca()
        orca, turn = started if started is not None else (None, None)
        if orca is None:
            s.skip("Orca speaks Practice", why_not)
        events = EventLog(self.a11y, "object:state-changed:showing",
                          "object:state-changed:focused")
        pid = p.pid

        def news(start):
            return events.wait(f"news that starts {start!r}",
                               lambda kind, name, who, data: kind.endswith("showing")
                               and who == pid and name.startswith(start), alive=p.alive)

        def heard_once(what, start):
            said = [e for e in events.heard if e[0].endswith("showing") and e[2] == pid
                    and e[1].startswith(start)]
            s.expect(f"Practice: {what} announced once", len(said), 1)

        try:
            p.raise_window(self.main)
            p.focus_window(self.main)
            p.wait_focus(self.main)
            p.keys("ctrl+l")
            window = p.window_titled("Practice")
            p.accessible_window("Practice")
            p.focus_window(window)
            p.wait_focus(window)
            events.heard.clear()
            if orca is not None:
                orca.mark()
            p.keys("ctrl+n")
            heard = news("pH ")
            s.check("Practice: a new case is a notification with its values and first question",
                    heard is not None and "Step 1 of " in heard[1]
                    and "splits at pH 7.40" in heard[1], f"heard {events.heard}")
            if heard is not None and orca is not None:
                # The case's news: its values with the question. Under a window
                # manager Orca may also name the choices' group, which is labelled
                # by the question, as the focus enters it; that is the group's
                # name, not the news again.
                said = [line for line in orca.wait_said("Orca to speak the case", "notification pH ")
                        if "Step 1 of " in line]
                s.expect("Practice: Orca says the case and its question once", len(said), 1)
            heard_once("the case", "pH ")

            events.heard.clear()
            if orca is not None:
                orca.mark()
            p.keys("alt+1", "Return")
            heard = news("Direction: ")
            s.check("Practice: the check is heard with its verdict, deciding line and next "
                    "question",
                    heard is not None and re.match(r"Direction: (right|wrong)\. ", heard[1])
                    and " 7.40: the " in heard[1] and "Step 2 of " in heard[1],
                    f"heard {events.heard}")
            if heard is not None and orca is not None:
                said = orca.wait_said("Orca to speak the verdict", "Direction: ")
                s.expect("Practice: Orca says the verdict once", len(said), 1)
                log(f"      Orca: {orca.spoken()}")
            heard_once("the verdict", "Direction: ")
            focused = [e[1] for e in events.heard
                       if e[0].endswith("focused") and e[2] == pid]
            s.check("Practice: the focus moves to the next step's first choice",
                    any(name.endswith("Respiratory") for name in focused), f"focused {focused}")

            events.heard.clear()
            p.keys("alt+1", "Return")
            heard = news("Primary disorder: ")
            s.check("Practice: the primary step is heard with the next question",
                    heard is not None and "Step 3 of " in heard[1], f"heard {events.heard}")
            focused = [e[1] for e in events.heard if e[0].endswith("focused") and e[2] == pid]
            s.check("Practice: the number field takes the focus, named for the value it asks",
                    any(name in ("Expected pCO2, mmHg", "Expected [HCO3], acute, mmol/L")
                        for name in focused), f"focused {focused}")
            p.keys("Escape")
            p.wait_gone("Practice")
        finally:
            events.close()
            if orca is not None:
                orca.stop()
                turn.release()

    def scales_speak_their_values(self, orca, events):
        """The Input window's scales are heard as values; its OK is heard as the new status."""
        s, p = self.suite, self.program
        if orca is not None:
            orca.mark()
        p.toolbar(self.main, "Input")
        window = p.window_titled(INPUT_TITLE)
        acc = p.accessible_window(INPUT_TITLE)
        p.wait_focus(window)
        s.expect("Input: the window is a dialog with its title", acc.getRoleName(), "dialog")
        ph_scale = self.a11y.get(acc, "pH scale", "scroll bar")
        hco3_scale = self.a11y.get(acc, "HCO3 scale", "scroll bar")
        ph_text, hco3_text = p.label(acc, "pH value"), p.label(acc, "HCO3 value")
        ph_value = ph_scale.queryValue()
        s.check(f"Input: the pH scale's value is the pH ({ph_text}), to the hundredth",
                abs(ph_value.currentValue - float(ph_text)) < 1e-6
                and abs(ph_value.minimumIncrement - 0.01) < 1e-9,
                f"value {ph_value.currentValue}, step {ph_value.minimumIncrement}")
        hco3_value = hco3_scale.queryValue()
        s.check(f"Input: the HCO3 scale's value is the [HCO3] ({hco3_text}), to the tenth",
                abs(hco3_value.currentValue - float(hco3_text)) < 1e-6
                and abs(hco3_value.minimumIncrement - 0.1) < 1e-9,
                f"value {hco3_value.currentValue}, step {hco3_value.minimumIncrement}")
        if orca is not None:
            ph_said = orca_value(ph_value)
            said = orca.wait_said("Orca to speak the focused pH scale", "pH scale")
            s.check(f"Input: Orca names the focused pH scale with its value {ph_said}",
                    any(ph_said in line for line in said), f"said {said}")
            orca.mark()
        p.keys("Right")
        raised = f"{float(ph_text) + 0.01:.2f}"
        p.wait_label(acc, "pH value", raised.rstrip("0").rstrip("."))
        if orca is not None:
            said = orca.wait_said("Orca to speak the pH scale's new value", raised)
            s.check(f"Input: Right on the pH scale is heard as {raised}", bool(said),
                    f"Orca said {orca.spoken()}")
            orca.mark()
        p.keys("Tab", "Tab")
        if orca is not None:
            hco3_said = orca_value(hco3_value)
            said = orca.wait_said("Orca to speak the HCO3 scale", "HCO3 scale")
            s.check(f"Input: Orca names the HCO3 scale with its value {hco3_said}",
                    any(hco3_said in line for line in said), f"said {said}")

        gauges = [node for node in self.a11y.descendants(acc)
                  if node.name.startswith("Consistency gauge")]
        s.expect("Input: one consistency gauge", len(gauges), 1)
        if gauges:
            gauge = gauges[0]
            s.expect("Input: the gauge is a progress bar, not a slider", gauge.getRoleName(),
                     "progress bar")
            s.check("Input: the gauge is read-only",
                    gauge.getState().contains(self.a11y.pyatspi.STATE_READ_ONLY))
            s.check("Input: the gauge offers no action and no value to set",
                    "Action" not in gauge.get_interfaces() and
                    "Value" not in gauge.get_interfaces(), f"{gauge.get_interfaces()}")
            s.check("Input: the gauge says what it shows",
                    re.fullmatch(r"Consistency gauge: (consistent|\[H\+\] \d+\.\d nmol/L "
                                 r"(above|below) the Henderson expectation)", gauge.name)
                    is not None, gauge.name)

        events.heard.clear()
        if orca is not None:
            orca.mark()
        p.click(window, *INPUT_OK)
        p.wait_gone(INPUT_TITLE)
        status = spoken_status(*p.status_labels())
        s.check("Input's OK: the main window's status is announced",
                events.wait("the status announced",
                            lambda kind, name, pid, data: name == status, alive=p.alive)
                is not None, f"status {status!r}; heard {events.heard}")
        if orca is not None:
            said = orca.wait_said("Orca to speak the status", status)
            s.expect(f"Input's OK: Orca says the status once ({status})", len(said), 1)

    def scales_and_windows_over_atspi(self):
        """Option and coefficient scales read as values; the windows are frames or dialogs."""
        s, p = self.suite, self.program
        p.raise_window(self.main)
        main = p.main_acc()
        s.expect("the main window is a frame named Tolvane", (main.getRoleName(), main.name),
                 ("frame", "Tolvane"))

        p.toolbar(self.main, "Options")
        options = p.window_titled(OPTIONS_TITLE)
        oacc = p.accessible_window(OPTIONS_TITLE)
        p.wait_focus(options)
        s.expect("Options: a dialog", oacc.getRoleName(), "dialog")
        shown = p.label(oacc, "Minimum random pH value")
        value = self.a11y.get(oacc, "Minimum random pH scale", "scroll bar").queryValue()
        s.expect(f"Options: the minimum pH scale reads {float(shown):.2f}", orca_value(value),
                 f"{float(shown):.2f}")
        shown = p.label(oacc, "Maximum random HCO3 value")
        value = self.a11y.get(oacc, "Maximum random HCO3 scale", "scroll bar").queryValue()
        s.expect(f"Options: the maximum HCO3 scale reads {shown}", orca_value(value), shown)
        p.keys("Escape")
        p.wait_gone(OPTIONS_TITLE)

        p.toolbar(self.main, "Table")
        table = p.window_titled(TABLE_TITLE)
        tacc = p.accessible_window(TABLE_TITLE)
        p.wait_focus(table)
        shown = p.label(tacc, "Metabolic acidosis coefficient value")
        value = self.a11y.get(tacc, "Metabolic acidosis coefficient scale",
                              "scroll bar").queryValue()
        s.expect(f"Table: the metabolic acidosis coefficient reads {float(shown):.2f}",
                 orca_value(value), f"{float(shown):.2f}")
        p.click(table, *TABLE_OK)
        p.wait_gone(TABLE_TITLE)

        p.raise_window(self.main)
        p.focus_window(self.main)
        p.wait_focus(self.main)
        p.keys("ctrl+m")
        p.window_titled(MAP_TITLE)
        macc = p.accessible_window(MAP_TITLE)
        s.expect("the map is a frame with its title", (macc.getRoleName(), macc.name),
                 ("frame", MAP_TITLE))
        self.close_map()
        help_windows = [w for w in self.a11y.windows(p.pid) if "Help" in w.name]
        for window in help_windows:
            s.expect(f"the help viewer is a frame ({window.name})", window.getRoleName(),
                     "frame")
        fillers = [w.name for w in self.a11y.windows(p.pid) if w.getRoleName() == "filler"]
        s.expect("no window is a filler", fillers, [])
