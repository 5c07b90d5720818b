#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up time and memory of Tolvane against a minimal Qt Widgets program.

Starts its own Xvfb and launches the two programs in turn, RUNS times each
(after one warm-up run each that is not counted), alternating which goes
first. For every run it measures:

  first window  time from launch to the first top-level window being mapped
                (Tolvane: the splash window);
  splash to main  Tolvane only: a key is sent to the splash as soon as it is
                mapped, which closes it at once; time from that key to the
                main window "Tolvane" being mapped;
  launch to main  Tolvane only: launch to the main window being mapped;
  peak memory   VmHWM (peak resident set) from /proc/<pid>/status, read
                SETTLE seconds after the last window is mapped, just before
                the program is stopped.

Method: the script selects SubstructureNotify on the root window of the X
server (python3-xlib) and timestamps each MapNotify as it arrives, with no
polling; the window's _NET_WM_PID tells which program it belongs to. The
launch time is taken just before fork/exec. No window manager runs, so a
mapped top-level window is on screen at once.

Everything the script starts (Xvfb, the programs) is stopped when it ends,
however it ends.
"""

import argparse
import atexit
import os
import select
import signal
import statistics
import subprocess
import sys
import time

try:
    from Xlib import X, XK, display as xdisplay, error as xerror
    from Xlib.ext import xtest
except ImportError:
    sys.exit("startup_bench: python3-xlib is missing (apt-get install python3-xlib)")

TARGET_RATIO = 1.3
MAIN_TITLE = "Tolvane"
WAIT_SECONDS = 30.0

started = []  # processes to stop at exit, in any case


def stop(process):
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=3)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    except ProcessLookupError:
        pass


def stop_all():
    while started:
        stop(started.pop())


def on_signal(number, _frame):
    stop_all()
    sys.exit(128 + number)


atexit.register(stop_all)
signal.signal(signal.SIGTERM, on_signal)
signal.signal(signal.SIGINT, on_signal)
signal.signal(signal.SIGHUP, on_signal)


def start_xvfb():
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)
    started.append(process)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 10
    while not number.endswith(b"\n"):
        if time.monotonic() > deadline or process.poll() is not None:
            sys.exit("startup_bench: Xvfb did not start")
        ready, _, _ = select.select([read_end], [], [], 0.5)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                sys.exit("startup_bench: Xvfb did not start")
            number += chunk
    os.close(read_end)
    return ":" + number.decode().strip()


class Watcher:
    """Map and unmap notifications of top-level windows, with arrival times."""

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()
        self.pid_atom = self.display.intern_atom("_NET_WM_PID")
        self.fd = self.display.fileno()

    def window_pid(self, window):
        try:
            prop = window.get_full_property(self.pid_atom, X.AnyPropertyType)
        except xerror.XError:
            return None
        return prop.value[0] if prop and len(prop.value) else None

    def window_title(self, window):
        try:
            name = window.get_wm_name()
        except xerror.XError:
            return None
        return name.decode(errors="replace") if isinstance(name, bytes) else name

    def next_event(self, deadline):
        """The next map or unmap as (kind, window, time), or None at the deadline."""
        while True:
            while self.display.pending_events():
                event = self.display.next_event()
                now = time.monotonic()
                if event.type == X.MapNotify:
                    return "map", event.window, now
                if event.type == X.UnmapNotify:
                    return "unmap", event.window, now
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return None
            select.select([self.fd], [], [], remaining)
            # Reading happens inside pending_events; an empty wake-up just loops.

    def wait_for(self, pid, process, predicate, what):
        """Waits for a map or unmap of one of pid's windows that satisfies predicate."""
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            got = self.next_event(deadline)
            if got is None:
                raise RuntimeError(f"no {what} within {WAIT_SECONDS:.0f} s")
            kind, window, when = got
            if kind == "map" and self.window_pid(window) != pid:
                continue
            if predicate(kind, window):
                return window, when
            if process.poll() is not None:
                raise RuntimeError(f"the program ended (status {process.returncode}) before {what}")

    def press_key(self, window, keysym_name="Escape"):
        """Gives the window the keyboard focus and types one key on the server."""
        keycode = self.display.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        xtest.fake_input(self.display, X.KeyPress, keycode)
        xtest.fake_input(self.display, X.KeyRelease, keycode)
        self.display.sync()


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM in /proc status")


def launch(program, env):
    t0 = time.monotonic()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    started.append(process)
    return process, t0


def settle(watcher, seconds):
    # Keep reading events so that the X connection never backs up meanwhile.
    deadline = time.monotonic() + seconds
    while watcher.next_event(deadline) is not None:
        pass


def finish(process):
    stop(process)
    if process in started:  # stop_all may have taken it already
        started.remove(process)


def run_minimal(watcher, program, env, settle_seconds):
    process, t0 = launch(program, env)
    try:
        _, mapped = watcher.wait_for(process.pid, process, lambda k, w: k == "map",
                                     "window mapped")
        settle(watcher, settle_seconds)
        memory = peak_memory_kib(process.pid)
    finally:
        finish(process)
    return {"first": mapped - t0, "memory": memory}


def run_tolvane(watcher, program, env, settle_seconds):
    process, t0 = launch(program, env)
    try:
        splash, splash_mapped = watcher.wait_for(process.pid, process,
                                                 lambda k, w: k == "map", "splash mapped")
        watcher.press_key(splash)
        key_sent = time.monotonic()
        closed = None

        def main_mapped(kind, window):
            nonlocal closed
            if kind == "unmap" and window.id == splash.id and closed is None:
                closed = time.monotonic()
                return False
            return (kind == "map" and window.id != splash.id
                    and watcher.window_title(window) == MAIN_TITLE)

        _, main = watcher.wait_for(process.pid, process, main_mapped, "main window mapped")
        settle(watcher, settle_seconds)
        memory = peak_memory_kib(process.pid)
    finally:
        finish(process)
    return {"first": splash_mapped - t0, "key_to_main": main - key_sent,
            "closed_to_main": (main - closed) if closed is not None else float("nan"),
            "launch_to_main": main - t0, "memory": memory}


def summary(values):
    return statistics.median(values), min(values), max(values)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build-dir", default=os.path.join(here, "..", "..", "build"))
    parser.add_argument("--tolvane", help="the program (default: <build>/app/tolvane)")
    parser.add_argument("--minimal",
                        help="the minimal program (default: <build>/bench/startup/tolvane_startup_minimal)")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--settle", type=float, default=0.5,
                        help="seconds between the last window mapped and reading VmHWM")
    args = parser.parse_args()
    tolvane = args.tolvane or os.path.join(args.build_dir, "app", "tolvane")
    minimal = args.minimal or os.path.join(args.build_dir, "bench", "startup",
                                           "tolvane_startup_minimal")
    for program in (tolvane, minimal):
        if not os.access(program, os.X_OK):
            sys.exit(f"startup_bench: {program} is not built")
    if subprocess.run(["sh", "-c", "command -v Xvfb"], stdout=subprocess.DEVNULL).returncode:
        sys.exit("startup_bench: Xvfb is missing (apt-get install xvfb)")

    name = start_xvfb()
    watcher = Watcher(name)
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("QT_", "WAYLAND_")) and key != "XAUTHORITY"}
    env.update(DISPLAY=name, QT_QPA_PLATFORM="xcb")

    print(f"Start-up benchmark on Xvfb {name}, {args.runs} runs each after one warm-up,"
          f" VmHWM read {args.settle:.1f} s after the last window is mapped")
    print("Method: MapNotify events on the root window (python3-xlib), timed from just"
          " before fork/exec; the splash is closed with an Escape key through XTEST.")
    results = {"tolvane": [], "minimal": []}
    runners = {"tolvane": lambda: run_tolvane(watcher, tolvane, env, args.settle),
               "minimal": lambda: run_minimal(watcher, minimal, env, args.settle)}
    print(f"{'run':>4} {'program':8} {'first window':>13} {'key to main':>12}"
          f" {'launch to main':>15} {'peak RSS':>10}")
    for run in range(args.runs + 1):
        order = ("tolvane", "minimal") if run % 2 == 0 else ("minimal", "tolvane")
        for which in order:
            try:
                result = runners[which]()
            except RuntimeError as failure:
                sys.exit(f"startup_bench: {which}, run {run}: {failure}")
            label = "warm" if run == 0 else str(run)
            line = f"{label:>4} {which:8} {result['first'] * 1000:10.1f} ms"
            if which == "tolvane":
                line += (f" {result['key_to_main'] * 1000:9.1f} ms"
                         f" {result['launch_to_main'] * 1000:12.1f} ms")
            else:
                line += f" {'':12} {'':15}"
            line += f" {result['memory'] / 1024:7.1f} MiB"
            print(line)
            if run > 0:
                results[which].append(result)

    def figures(which, key):
        return [r[key] for r in results[which]]

    print()
    print("Medians (min - max) over", args.runs, "runs")
    rows = [("first window mapped", "first", 1000, "ms"),
            ("splash key to main window", "key_to_main", 1000, "ms"),
            ("splash unmapped to main window", "closed_to_main", 1000, "ms"),
            ("launch to main window", "launch_to_main", 1000, "ms"),
            ("peak resident memory (VmHWM)", "memory", 1 / 1024, "MiB")]
    for title, key, scale, unit in rows:
        for which in ("tolvane", "minimal"):
            if key not in results[which][0]:
                continue
            med, low, high = summary(figures(which, key))
            print(f"  {title:32} {which:8} {med * scale:8.1f} {unit}"
                  f"  ({low * scale:.1f} - {high * scale:.1f})")

    minimal_first = statistics.median(figures("minimal", "first"))
    ratios = [
        ("start-up, first window (splash) / minimal window",
         statistics.median(figures("tolvane", "first")) / minimal_first),
        ("start-up, main window (splash closed at once) / minimal window",
         statistics.median(figures("tolvane", "launch_to_main")) / minimal_first),
        ("peak memory / minimal",
         statistics.median(figures("tolvane", "memory"))
         / statistics.median(figures("minimal", "memory"))),
    ]
    print()
    print(f"Ratios tolvane / minimal (target: within {TARGET_RATIO}x)")
    for title, ratio in ratios:
        verdict = "within target" if ratio <= TARGET_RATIO else "over target"
        print(f"  {title:64} {ratio:5.2f}x  {verdict}")


if __name__ == "__main__":
    main()
