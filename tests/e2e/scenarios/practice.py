# SPDX-License-Identifier: GPL-3.0-or-later
"""The Practice window: opened with Ctrl+L, one case answered from the
keyboard alone to its end, the score shown, the main window untouched, and
the results saved over an earlier file only after a Yes."""

import contextlib
import os
import re

from harness.steps import StepFailed, wait_for

PRACTICE_TITLE = "Practice"
SAVE_TITLE = "Save Results As"
# The steps that ask for a number rather than a choice: the expected
# values, and the anion gap and its correction of a case bank's metabolic
# acidosis.
NUMBER_STEP = re.compile(r"^Step \d+ of \d+: (Expected |The anion gap|The albumin is low)")
# Four or six steps of the blood gas, and up to three of the electrolytes.
SCORE = re.compile(r"^Cases: 1, steps right: \d+ of [4-9]$")


class PracticeScenarios:
    def practice(self):
        s, p = self.suite, self.program
        p.raise_window(self.main)
        p.focus_window(self.main)
        p.wait_focus(self.main)
        status_before = p.status_labels()
        diagnosis_before = p.diagnosis()

        p.keys("ctrl+l")
        window = p.window_titled(PRACTICE_TITLE)
        acc = p.accessible_window(PRACTICE_TITLE)
        p.focus_window(window)
        p.wait_focus(window)
        with contextlib.suppress(StepFailed):
            wait_for("the first step", lambda: p.label(acc, "Step").startswith("Step 1 "),
                     timeout=5, alive=p.alive)
        question = p.label(acc, "Step")
        s.check("practice: Ctrl+L opens it at the first step of a case",
                question.startswith("Step 1 of "), f"step {question!r}")

        # Each step from the keyboard: Alt and the first choice's number and
        # Enter, or a number typed and Enter, whatever the answer is worth.
        answered = 0
        for _ in range(9):
            if not question.startswith("Step "):
                break
            if NUMBER_STEP.match(question):
                p.type_text("24")
                p.keys("Return")
            else:
                p.keys("alt+1", "Return")
            answered += 1
            previous = question
            with contextlib.suppress(StepFailed):
                wait_for("the next step", lambda: p.label(acc, "Step") != previous, timeout=5,
                         alive=p.alive)
            question = p.label(acc, "Step")
            verdict = p.label(acc, "Verdict")
            s.check(f"practice: step {answered} answered by keyboard has its verdict",
                    re.match(r"^[^:]+: (right|wrong)\. ", verdict) is not None,
                    f"verdict {verdict!r}")
        s.check("practice: the case answered to its end",
                question.startswith("The case is done"), f"step {question!r}")
        score = p.label(acc, "Score")
        s.check("practice: the score shows the case and its steps", SCORE.match(score) is not None,
                f"score {score!r} after {answered} steps")
        diagnosis = p.label(acc, "Diagnosis")
        s.check("practice: the program's diagnosis shows at the end",
                diagnosis.startswith("The program's diagnosis:\n"), f"{diagnosis!r}")
        shot = os.path.join(self.shots, "practice.png")
        s.check("screenshot: practice window", p.screenshot(window, shot), shot)

        s.expect("practice: the main window's status untouched", p.status_labels(),
                 status_before)
        s.expect("practice: the main window's diagnosis untouched", p.diagnosis(),
                 diagnosis_before)
        self.results_replaced_only_after_yes(window)
        p.focus_window(window)
        p.wait_focus(window)
        p.keys("ctrl+w")
        p.wait_gone(PRACTICE_TITLE)

    def results_replaced_only_after_yes(self, window):
        """Save Results As over a file that exists asks first: No keeps the
        file, Yes replaces it with the session's results."""
        s, p = self.suite, self.program
        path = os.path.join(self.workdir, "results.csv")
        with open(path, "w") as f:
            f.write("earlier")
        question = f'"{path}" already exists. Replace it?'
        for answer, kept in (("Escape", True), ("Return", False)):
            p.raise_window(window)
            p.focus_window(window)
            p.wait_focus(window)
            p.keys("ctrl+s")
            dialog = p.window_titled(SAVE_TITLE)
            p.wait_focus(dialog)
            p.type_text(path)
            p.keys("Return")

            def asked():
                with contextlib.suppress(StepFailed):
                    box, _, texts = p.message_box(SAVE_TITLE, timeout=1)
                    return box if question in texts else None
                return None

            with contextlib.suppress(StepFailed):
                wait_for("the question before the file is replaced", asked, timeout=10,
                         alive=p.alive)
            box = asked()
            s.check(f"practice: Save Results As asks before replacing a file ({answer})",
                    box is not None, f"windows {[w['title'] for w in p.windows()]}")
            if box is None:
                return
            p.wait_focus(box)
            p.keys(answer)
            p.wait_gone(SAVE_TITLE)
            with open(path) as f:
                written = f.read()
            if kept:
                s.expect("practice: No leaves the file as it was", written, "earlier")
            else:
                s.check("practice: Yes replaces the file with the results",
                        written.startswith("Case,pH,"), f"{written[:40]!r}")
