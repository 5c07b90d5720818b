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

This file only orders the scenarios. What they run on (the X server, AT-SPI,
the private CUPS queue, the program) is in harness/; the scenarios are in
scenarios/, one module per window or command.
"""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import time

from harness.session import Session, missing_tools
from harness.steps import SKIP, StepFailed, Suite, log
from scenarios.acid_base_map import AcidBaseMapScenarios
from scenarios.coefficients import CoefficientScenarios
from scenarios.copenhagen_map import CopenhagenMapScenarios
from scenarios.electrolytes import ElectrolyteScenarios
from scenarios.exam_files import ExamFileScenarios
from scenarios.help import HelpScenarios
from scenarios.input_window import InputWindowScenarios
from scenarios.main_window import MainWindowScenarios
from scenarios.practice import PracticeScenarios
from scenarios.printing import PrintingScenarios
from scenarios.screen_reader import ScreenReaderScenarios
from scenarios.start_up import StartUpScenarios
from scenarios.status_commands import StatusCommandScenarios


class UserSession(StartUpScenarios, MainWindowScenarios, StatusCommandScenarios,
                  InputWindowScenarios, CoefficientScenarios, PrintingScenarios,
                  ExamFileScenarios, HelpScenarios, AcidBaseMapScenarios, CopenhagenMapScenarios,
                  PracticeScenarios, ElectrolyteScenarios, ScreenReaderScenarios,
                  Session):
    """The session with every scenario; main() gives their order."""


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
    session = UserSession(args, suite, workdir)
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
        session.scenario("Q & A with a quoted name", session.typed_name_with_a_quote)
        session.scenario("acid-base map", session.acid_base_map)
        session.scenario("Copenhagen reading on the map", session.copenhagen_on_map)
        session.scenario("Practice", session.practice)
        session.scenario("Electrolytes", session.electrolytes)
        session.scenario("help key", session.help_key)
        session.scenario("not blocked by dialogs", session.not_blocked_by_dialogs)
        # Last before Exit: they leave the status and the diagnosis changed.
        session.scenario("Orca speaks the case", session.screen_reader_speaks_the_case)
        session.scenario("scales and windows over AT-SPI", session.scales_and_windows_over_atspi)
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
