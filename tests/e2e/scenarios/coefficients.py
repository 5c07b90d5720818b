# SPDX-License-Identifier: GPL-3.0-or-later
"""The Options and compensation table windows: a coefficient changes the interpretation."""


from harness.layout import INPUT_OK, INPUT_TITLE, TABLE_DEFAULT, TABLE_OK, TABLE_TITLE


class CoefficientScenarios:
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
