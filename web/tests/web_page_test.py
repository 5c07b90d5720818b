# SPDX-License-Identifier: GPL-3.0-or-later
"""The web edition in a real browser, held against the command line: the
Interpret view's texts against --interpret --json, a Practice case worked
by keyboard, an exam set downloaded against --export's file, the page from
the disk and from a static server, and an accessibility audit.

Run: web_page_test.py --web build/web --program build/app/tolvane
     --axe build/node/node_modules/axe-core/axe.min.js"""
import argparse
import json
import os
import pathlib
import random
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser

ARGS = None


def command_line(*arguments):
    return subprocess.run([ARGS.program, *arguments], capture_output=True, text=True,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.TemporaryDirectory(prefix="tolvane-downloads-")
        cls.browser = browser.chromium(cls.downloads.name)
        cls.driver = cls.browser.__enter__()
        cls.page = pathlib.Path(ARGS.web, "index.html").resolve().as_uri()

    @classmethod
    def tearDownClass(cls):
        cls.browser.__exit__(None, None, None)
        cls.downloads.cleanup()

    def open(self, view, url=None):
        # A new document each time: the same page with another fragment
        # would only scroll.
        self.driver.get("about:blank")
        self.driver.get((url or self.page) + "#" + view)
        browser.wait_ready(self.driver)

    def fresh_download(self, name):
        path = os.path.join(self.downloads.name, name)
        if os.path.exists(path):
            os.remove(path)
        return name

    def test_interpret_view_gives_the_command_lines_texts(self):
        self.open("interpret")
        rng = random.Random(20270104)
        cases = []
        for _ in range(300):
            case = {"pco2": "%.1f" % rng.uniform(8, 160), "hco3": "%.1f" % rng.uniform(2, 70)}
            if rng.random() < 0.3:
                case["ph"] = "%.2f" % rng.uniform(6.8, 7.8)
            if rng.random() < 0.2:
                case["units"] = "kPa"
                case["pco2"] = "%.2f" % (float(case["pco2"]) / 7.5)
            if rng.random() < 0.3:
                case["na"] = "%d" % rng.randint(125, 155)
                case["cl"] = "%d" % rng.randint(85, 125)
                if rng.random() < 0.5:
                    case["k"] = "%.1f" % rng.uniform(2.5, 6.5)
                if rng.random() < 0.5:
                    case["albumin"] = "%d" % rng.randint(15, 50)
            cases.append(case)
        # A status whose pH disagrees, and the edges of what is taken.
        cases += [{"pco2": "40", "hco3": "24", "ph": "7.10"}, {"pco2": "0", "hco3": "24"},
                  {"pco2": "1000", "hco3": "24"}, {"pco2": "60", "hco3": "14"}]
        shown = self.driver.execute_script("""
            const answers = [];
            for (const c of arguments[0]) {
              document.getElementById('pco2').value = c.pco2;
              document.getElementById('hco3').value = c.hco3;
              document.getElementById('ph').value = c.ph || '';
              document.getElementById('units').value = c.units || 'mmHg';
              for (const e of ['na', 'k', 'cl', 'albumin'])
                document.getElementById(e).value = c[e] || '';
              document.getElementById('interpret-button').click();
              const error = document.getElementById('interpret-error').textContent;
              answers.push(error ? {error} : {
                diagnosis: document.getElementById('diagnosis').textContent,
                working: document.getElementById('working').textContent,
                copenhagen: document.getElementById('copenhagen').textContent,
                case: document.getElementById('case').textContent,
                electrolytes: document.getElementById('electrolytes').textContent,
                text: document.getElementById('report-text').textContent,
                map: document.querySelector('#map svg') !== null,
                fields: window.tolvaneLastInterpretation});
            }
            return answers;""", cases)
        interpreted = 0
        for case, web in zip(cases, shown):
            arguments = ["--interpret", "--pco2", case["pco2"], "--hco3", case["hco3"]]
            for key in ("ph", "units", "na", "k", "cl", "albumin"):
                if key in case:
                    arguments += ["--" + key, case[key]]
            with self.subTest(case=case):
                run = command_line(*arguments, "--json")
                if run.returncode != 0:
                    self.assertIn("error", web)
                    continue
                interpreted += 1
                self.assertNotIn("error", web)
                expected = json.loads(run.stdout)
                fields = web["fields"]
                # Every field of the command line's, the same; none beside them.
                for key in ("pH", "H", "pCO2", "HCO3", "diagnosis", "working", "sbe",
                            "pCO2kPa", "anionGap", "anionGapCorrected", "deltaRatio",
                            "electrolytes"):
                    self.assertEqual(fields.get(key, "absent"), expected.get(key, "absent"), key)
                for key, value in expected["copenhagen"].items():
                    self.assertEqual(fields["copenhagen"][key], value, key)
                self.assertEqual(web["diagnosis"], expected["diagnosis"])
                self.assertEqual(web["working"], expected["working"])
                self.assertEqual(web["copenhagen"], "\n".join(expected["copenhagen"]["lines"]))
                self.assertTrue(web["map"])
                text = command_line(*arguments).stdout
                self.assertEqual(web["case"], "\n".join(text.split("\n")[1:5]))
                self.assertEqual(web["electrolytes"], "\n".join(
                    expected.get("electrolytes", {"lines": []})["lines"]))
                self.assertEqual(web["text"], text)
        self.assertGreater(interpreted, 150)

    def test_practice_case_worked_by_keyboard_to_its_end(self):
        self.open("interpret")
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.click()
        # The view's own link, reached by the keyboard.
        link = self.driver.find_element(By.ID, "link-practice")
        while self.driver.switch_to.active_element != link:
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
        link.send_keys(Keys.ENTER)
        self.driver.implicitly_wait(0)
        self.assertTrue(self.driver.find_element(By.ID, "practice").is_displayed())
        steps = 0
        verdicts = []
        while not self.driver.find_element(By.ID, "case-diagnosis").text:
            steps += 1
            self.assertLess(steps, 12, "the case never ends")
            active = self.driver.switch_to.active_element
            if active.get_attribute("id") == "number-answer":
                active.send_keys("30" + Keys.ENTER)
            else:
                # The first choice has the focus: the arrows move it, Space
                # chooses, Enter checks.
                active.send_keys(Keys.ARROW_DOWN)
                self.driver.switch_to.active_element.send_keys(Keys.SPACE)
                self.driver.switch_to.active_element.send_keys(Keys.ENTER)
            verdict = self.driver.find_element(By.ID, "verdict").text
            self.assertRegex(verdict, r": (right|wrong)\.")
            verdicts.append(verdict)
        self.assertGreaterEqual(steps, 3)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "next-case")
        # The live region speaks the last verdict once, emptied first.
        spoken = browser.wait_for(lambda: self.driver.find_element(
            By.ID, "announcer").get_attribute("textContent"))
        self.assertEqual(spoken, verdicts[-1] + " The case is done.")
        right = sum(": right." in v for v in verdicts)
        self.assertEqual(self.driver.find_element(By.ID, "score").text,
                         "Cases: 1, steps right: %d of %d" % (right, steps))
        self.assertTrue(self.driver.find_element(By.ID, "case-diagnosis").text.startswith(
            "The program's diagnosis:\n"))
        name = self.fresh_download("practice-results.csv")
        self.driver.find_element(By.ID, "download-results").send_keys(Keys.ENTER)
        rows = pathlib.Path(browser.wait_file(self.downloads.name, name)).read_bytes()
        self.assertEqual(rows.count(b"\r\n"), steps + 1)

    def test_exported_files_are_the_command_lines(self):
        for format_name, seed, parts, name, source, clinical in (
                ("moodle", "12345", {"part-sbe"}, "exam.xml", "all", True),
                ("gift", "987654321", set(), "exam.gift.txt", "options", True),
                ("qti", "42", {"part-second"}, "exam.zip", "mixed", False)):
            with self.subTest(format=format_name):
                self.open("export")
                driver = self.driver
                for select, value in (("export-format", format_name), ("export-source", source)):
                    driver.execute_script(
                        "document.getElementById(arguments[0]).value = arguments[1]",
                        select, value)
                for field, value in (("export-cases", "25"), ("export-seed", seed)):
                    box = driver.find_element(By.ID, field)
                    box.clear()
                    box.send_keys(value)
                choices = {"part-primary", "part-compensation", "part-second"} ^ parts
                for part in ("part-primary", "part-compensation", "part-second", "part-sbe"):
                    box = driver.find_element(By.ID, part)
                    if box.is_selected() != (part in choices):
                        box.click()
                box = driver.find_element(By.ID, "export-clinical")
                if box.is_selected() != clinical:
                    box.click()
                self.fresh_download(name)
                driver.find_element(By.ID, "export-button").click()
                got = pathlib.Path(browser.wait_file(self.downloads.name, name)).read_bytes()
                out = os.path.join(self.downloads.name, "cli-" + name)
                listed = ",".join(p[len("part-"):] for p in sorted(choices))
                origin = ["--cases-from", "options"] if source == "options" else [
                    "--cases-from", "bank", "--kinds", source,
                    "--clinical", "on" if clinical else "off"]
                run = command_line("--export", format_name, "--cases", "25", "--seed", seed,
                                   "--parts", listed, *origin, "--out", out)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(got, pathlib.Path(out).read_bytes())
                said = driver.find_element(By.ID, "export-said").text
                self.assertEqual(said, (run.stderr.replace("tolvane: ", "").strip() + " " +
                                        run.stdout.strip().replace(out, name)).strip())

    def test_page_opens_from_the_disk_and_from_a_static_server_and_calls_nothing_else(self):
        with browser.static_server(ARGS.web) as served:
            for url in (self.page, served):
                with self.subTest(url=url):
                    self.open("interpret", url)
                    # The first interpretation, of the form's own values.
                    expected = json.loads(command_line(
                        "--interpret", "--pco2", "40", "--hco3", "24", "--ph", "7.40",
                        "--json").stdout)
                    self.assertEqual(self.driver.find_element(By.ID, "diagnosis").text,
                                     expected["diagnosis"])
                    origin = url.rsplit("/", 1)[0]
                    fetched = self.driver.execute_script(
                        "return performance.getEntriesByType('resource').map(e => e.name)")
                    # A page from the disk has no resource timings.
                    self.assertEqual(bool(fetched), url.startswith("http"))
                    for name in fetched:
                        self.assertTrue(name.startswith(origin), name)
                    self.assertEqual(self.driver.execute_script(
                        "return localStorage.length + sessionStorage.length"), 0)
                    # The help beside it, with the figure of the plane drawn for it.
                    self.driver.find_element(By.LINK_TEXT, "Help").click()
                    self.driver.get(self.driver.current_url.rsplit("/", 1)[0] +
                                    "/compensation.html")
                    figure = self.driver.find_element(
                        By.CSS_SELECTOR, "img[src='figures/acid-base-plane.svg']")
                    self.assertGreater(browser.wait_for(lambda: self.driver.execute_script(
                        "return arguments[0].complete && arguments[0].naturalWidth",
                        figure)), 0)

    def test_no_accessibility_violation_in_any_view(self):
        axe = pathlib.Path(ARGS.axe).read_text()
        for view in ("interpret", "practice", "export"):
            for scheme in ("light", "dark"):
                with self.subTest(view=view, scheme=scheme):
                    self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                        "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                    self.open(view)
                    self.driver.execute_script(axe)
                    violations = self.driver.execute_async_script("""
                        const done = arguments[arguments.length - 1];
                        axe.run(document).then(r => done(r.violations.map(
                          v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))));""")
                    self.assertEqual(violations, [])
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--axe", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
