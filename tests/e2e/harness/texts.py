# SPDX-License-Identifier: GPL-3.0-or-later
"""The texts the program shows, copies, prints and writes, and their formats."""

import re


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
