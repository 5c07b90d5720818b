# SPDX-License-Identifier: GPL-3.0-or-later
"""The Practice window: opened with Ctrl+L, one case answered from the
keyboard alone to its end, the score shown, the main window untouched, its
case and the bank's electrolytes in the Electrolytes window opened from it
with Ctrl+G, the results saved over an earlier file only after a Yes, and
with pCO2 in kPa the expected pCO2 asked and graded in kPa."""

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
# A value of the practice case as its label shows it, "pCO2 28 mmHg", "Na 140 mmol/L".
SHOWN = re.compile(r"(pCO2|\[HCO3\]|Na|K|Cl|Albumin) ([0-9.]+) ")
ELECTROLYTES_TITLE = "Electrolytes"
KPA_QUESTION = "Expected pCO2 for the metabolic primary (kPa)?"
KPA_VERDICT = re.compile(r"^Expected pCO2: (right|wrong)\. .*\d\.\d\d kPa \(\u00B10\.13 kPa\)")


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
        self.electrolytes_of_the_practice_case(window, acc)
        self.results_replaced_only_after_yes(window)
        self.expected_pco2_in_kpa(window, acc)
        p.focus_window(window)
        p.wait_focus(window)
        # Ctrl+W and Ctrl+F4 both close it, whichever the desktop's theme binds.
        for key in ("ctrl+w", "ctrl+F4"):
            p.raise_window(self.main)
            p.focus_window(self.main)
            p.wait_focus(self.main)
            p.keys("ctrl+l")
            window = p.window_titled(PRACTICE_TITLE)
            p.focus_window(window)
            p.wait_focus(window)
            p.keys(key)
            p.wait_gone(PRACTICE_TITLE)
            s.check(f"practice: {key} closes the window",
                    PRACTICE_TITLE not in [w["title"] for w in p.windows()])

    def electrolytes_of_the_practice_case(self, window, acc):
        """Ctrl+G in Practice: the Electrolytes window shows Practice's own
        case, not the main window's, with the case bank's electrolytes."""
        s, p = self.suite, self.program
        shown = dict(SHOWN.findall(p.label(acc, "Practice case") + " "))
        p.focus_window(window)
        p.wait_focus(window)
        p.keys("ctrl+g")
        electrolytes = p.window_titled(ELECTROLYTES_TITLE)
        eacc = p.accessible_window(ELECTROLYTES_TITLE)
        case = p.label(eacc, "Case")
        s.check("practice: Ctrl+G shows Practice's case in the Electrolytes window",
                f"pCO2 {shown.get('pCO2')} mmHg, [HCO3] {shown.get('[HCO3]')} mmol/L" in case,
                f"case {case!r}, practice {shown!r}")
        reading = self.a11y.text(self.a11y.get(eacc, "Electrolyte reading"))
        if "Na" in shown and "Cl" in shown:
            with_k = f" + {shown['K']}" if "K" in shown else ""
            worked = (f"= {shown['Na']}{with_k} - ({shown['Cl']} + {shown['[HCO3]']}) = ")
            s.check("practice: the bank case's electrolytes come with it", worked in reading,
                    f"reading {reading!r}, expected {worked!r}")
        else:
            s.check("practice: a case without electrolytes has none made up",
                    reading.endswith("Na and Cl are missing."), f"reading {reading!r}")
        p.focus_window(electrolytes)
        p.wait_focus(electrolytes)
        p.keys("Escape")
        p.wait_gone(ELECTROLYTES_TITLE)

    def choose_units(self, window, acc, shown, steps):
        """The pCO2 in box by the mouse, then Down or Up and Enter in its list.
        On Linux a combo box is named by the item it shows."""
        p = self.program
        p.raise_window(window)
        p.focus_window(window)
        p.wait_focus(window)
        p.click_screen(*self.a11y.centre(self.a11y.get(acc, shown, "combo box")))
        p.keys(*steps, "Return")

    def expected_pco2_in_kpa(self, window, acc):
        """kPa chosen: the case shows pCO2 in kPa, and a metabolic primary's
        expected pCO2 is asked, graded and explained in kPa."""
        s, p = self.suite, self.program
        self.choose_units(window, acc, "mmHg", ["Down"])
        with contextlib.suppress(StepFailed):
            wait_for("pCO2 in kPa", lambda: " kPa    " in p.label(acc, "Practice case"),
                     timeout=5, alive=p.alive)
        case = p.label(acc, "Practice case")
        s.check("practice: with kPa chosen the case shows pCO2 in kPa", " kPa    " in case,
                f"case {case!r}")
        asked = False
        p.focus_window(window)
        p.wait_focus(window)
        for _ in range(30):
            p.keys("ctrl+n")
            with contextlib.suppress(StepFailed):
                wait_for("a new case", lambda: p.label(acc, "Step").startswith("Step 1 "),
                         timeout=5, alive=p.alive)
            question = p.label(acc, "Step")
            for _ in range(9):
                if not question.startswith("Step ") or KPA_QUESTION in question:
                    break
                p.keys("alt+1", "Return")
                previous = question
                with contextlib.suppress(StepFailed):
                    wait_for("the next step", lambda: p.label(acc, "Step") != previous,
                             timeout=5, alive=p.alive)
                question = p.label(acc, "Step")
            if KPA_QUESTION in question:
                asked = True
                break
        s.check("practice: with kPa the expected pCO2 is asked in kPa", asked,
                f"last step {question!r}")
        if asked:
            p.type_text("4.5")
            p.keys("Return")
            with contextlib.suppress(StepFailed):
                wait_for("the verdict in kPa",
                         lambda: KPA_VERDICT.match(p.label(acc, "Verdict")) is not None,
                         timeout=5, alive=p.alive)
            verdict = p.label(acc, "Verdict")
            s.check("practice: the expected pCO2 is graded in kPa with its tolerance converted",
                    KPA_VERDICT.match(verdict) is not None and "ou gave 4.5 kPa" in verdict,
                    f"verdict {verdict!r}")
        # mmHg again for the windows that come after.
        self.choose_units(window, acc, "kPa", ["Up"])
        with contextlib.suppress(StepFailed):
            wait_for("pCO2 in mmHg", lambda: " mmHg    " in p.label(acc, "Practice case"),
                     timeout=5, alive=p.alive)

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
