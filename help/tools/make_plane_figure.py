#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the acid-base plane of the help document as SVG.

pCO2 (mmHg) runs along x and [HCO3] (mmol/L) up y. Lines of equal pH come
from the program's own Henderson relation, HCO3 = 24.1 x pCO2 / [H+], and
the six compensation lines leave the normal point (40, 24) with the
program's default coefficients.

Usage: make_plane_figure.py > ../orvik.hlp/figures/acid-base-plane.svg
"""

WIDTH, HEIGHT = 560, 590
LEFT, TOP, PLOT_W, PLOT_H = 64, 24, 464, 380
X_MAX, Y_MAX = 100.0, 50.0


def px(pco2):
    return LEFT + pco2 / X_MAX * PLOT_W


def py(hco3):
    return TOP + PLOT_H - hco3 / Y_MAX * PLOT_H


def clip_ray(slope):
    """End point of HCO3 = slope x pCO2 inside the plot, from the origin."""
    if slope * X_MAX <= Y_MAX:
        return X_MAX, slope * X_MAX
    return Y_MAX / slope, Y_MAX


def main():
    out = []
    add = out.append
    add('<?xml version="1.0" encoding="UTF-8"?>')
    add(f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}" '
        f'font-family="DejaVu Sans, Arial, Helvetica, sans-serif">')
    add('<title>The acid-base plane: pCO2 against [HCO3]</title>')
    add(f'<rect x="0" y="0" width="{WIDTH}" height="{HEIGHT}" fill="#ffffff"/>')
    add(f'<rect x="{LEFT}" y="{TOP}" width="{PLOT_W}" height="{PLOT_H}" '
        f'fill="#fbfcff" stroke="#333333" stroke-width="1"/>')

    # Grid and ticks.
    for v in range(0, 101, 10):
        x = px(v)
        if 0 < v < 100:
            add(f'<line x1="{x:.1f}" y1="{TOP}" x2="{x:.1f}" y2="{TOP + PLOT_H}" '
                f'stroke="#e3e6ee" stroke-width="1"/>')
        add(f'<text x="{x:.1f}" y="{TOP + PLOT_H + 16}" font-size="11" '
            f'text-anchor="middle" fill="#333333">{v}</text>')
    for v in range(0, 51, 5):
        y = py(v)
        if 0 < v < 50:
            add(f'<line x1="{LEFT}" y1="{y:.1f}" x2="{LEFT + PLOT_W}" y2="{y:.1f}" '
                f'stroke="#e3e6ee" stroke-width="1"/>')
        add(f'<text x="{LEFT - 6}" y="{y + 4:.1f}" font-size="11" '
            f'text-anchor="end" fill="#333333">{v}</text>')
    add(f'<text x="{LEFT + PLOT_W / 2:.1f}" y="{TOP + PLOT_H + 36}" font-size="13" '
        f'text-anchor="middle" fill="#111111">pCO2 (mmHg)</text>')
    add(f'<text x="18" y="{TOP + PLOT_H / 2:.1f}" font-size="13" text-anchor="middle" '
        f'fill="#111111" transform="rotate(-90 18 {TOP + PLOT_H / 2:.1f})">[HCO3] (mmol/L)</text>')

    # Lines of equal pH: HCO3 = 24.1 x pCO2 / [H+], [H+] = 10^(9 - pH).
    for tenths in range(69, 81):
        ph = tenths / 10.0
        h = 10 ** (9 - ph)
        slope = 24.1 / h
        x2, y2 = clip_ray(slope)
        bold = tenths == 74
        add(f'<line x1="{px(0):.1f}" y1="{py(0):.1f}" x2="{px(x2):.1f}" y2="{py(y2):.1f}" '
            f'stroke="{"#7a7a7a" if bold else "#b0b0b0"}" stroke-width="{1.6 if bold else 1}" '
            f'stroke-dasharray="5,3"/>')
        # Label at the end of the line, just inside the frame.
        if y2 >= Y_MAX - 1e-9:
            lx, ly, anchor = px(x2), py(y2) - 4, "middle"
        else:
            lx, ly, anchor = px(x2) + 4, py(y2) + 4, "start"
        add(f'<text x="{lx:.1f}" y="{ly:.1f}" font-size="10" text-anchor="{anchor}" '
            f'fill="#555555">{ph:.1f}</text>')

    # The six compensation lines with the default coefficients.
    lines = [
        ("Metabolic acidosis (1.2)", "#c0392b", (40, 24), (40 - 1.2 * 22, 2)),
        ("Metabolic alkalosis (0.8)", "#e67e22", (40, 24), (40 + 0.8 * 26, 50)),
        ("Acute respiratory acidosis (0.1)", "#1f5fbf", (40, 24), (100, 24 + 0.1 * 60)),
        ("Chronic respiratory acidosis (0.35)", "#16a085", (40, 24), (100, 24 + 0.35 * 60)),
        ("Acute respiratory alkalosis (0.2)", "#8e44ad", (40, 24), (10, 24 - 0.2 * 30)),
        ("Chronic respiratory alkalosis (0.5)", "#2e8b2e", (40, 24), (10, 24 - 0.5 * 30)),
    ]
    for _, colour, (x1, y1), (x2, y2) in lines:
        add(f'<line x1="{px(x1):.1f}" y1="{py(y1):.1f}" x2="{px(x2):.1f}" y2="{py(y2):.1f}" '
            f'stroke="{colour}" stroke-width="3"/>')

    # The normal point.
    add(f'<circle cx="{px(40):.1f}" cy="{py(24):.1f}" r="5" fill="#000000"/>')
    add(f'<text x="{px(40) - 8:.1f}" y="{py(24) - 9:.1f}" font-size="11" text-anchor="end" '
        f'fill="#000000">normal 40 / 24</text>')

    # Legend, in two columns under the plot.
    top = TOP + PLOT_H + 58
    add(f'<text x="{LEFT}" y="{top}" font-size="12" font-weight="bold" fill="#111111">'
        f'Expected compensation from the normal point, default coefficients</text>')
    items = [(name, colour, "3", None) for name, colour, _, _ in lines]
    items.append(("Equal pH: [HCO3] = 24.1 x pCO2 / [H+]", "#b0b0b0", "1", "5,3"))
    for i, (name, colour, width, dash) in enumerate(items):
        column, row = i % 2, i // 2
        x = LEFT + column * 250
        y = top + 22 + row * 26
        dash_attr = f' stroke-dasharray="{dash}"' if dash else ""
        add(f'<line x1="{x}" y1="{y}" x2="{x + 22}" y2="{y}" stroke="{colour}" '
            f'stroke-width="{width}"{dash_attr}/>')
        add(f'<text x="{x + 28}" y="{y + 4}" font-size="11" fill="#111111">{name}</text>')
    add('</svg>')
    print("\n".join(out))


if __name__ == "__main__":
    main()
