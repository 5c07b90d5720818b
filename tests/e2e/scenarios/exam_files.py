# SPDX-License-Identifier: GPL-3.0-or-later
"""Q & A: the two exam files and their name boxes."""

import contextlib
import os

from harness.layout import OPTIONS_EXAMS, OPTIONS_OK, OPTIONS_TITLE
from harness.steps import StepFailed, wait_for
from harness.texts import CRLF, crlf_only, split_answers, split_questions


class ExamFileScenarios:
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
