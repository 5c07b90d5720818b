// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/plane_legends.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/formats.h"

namespace tolvane::plane {

namespace {

// One legend's rows: a band's sample, a line's sample over it, the words,
// at the picture's text scale.
struct Rows {
    Items& items;
    double s;
    Font font;
    double D(double pixels) const { return pixels * s; }
    void Entry(double x, double y, double textWidth, const std::optional<Style>& line,
               const std::optional<Style>& fill, std::string text) {
        if (fill) items.Add(BoxItem{{x, y - D(5), D(24), D(10)}, *fill});
        if (line) items.Add(LineItem{{x, y}, {x + D(24), y}, *line});
        Words(std::move(text), {x + D(30), y - D(8), textWidth, D(16)});
    }
    void Words(std::string text, Rect box, std::optional<Font> other = std::nullopt) {
        items.Text(std::move(text), box, kAlignLeft | kAlignVCenter, other.value_or(font),
                   Style::Of(Role::LegendText));
    }
};

int Px(double pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }

}  // namespace

void AddBicarbonateLegend(Items& items, Size size, const Rect& plot, double s,
                          const std::vector<CompensationLine>& lines) {
    // The plot's margins as the view lays them out.
    const double left = 58 * s;
    const double right = 30 * s;
    const double legendRow = 18 * s;
    const double top = plot.Bottom() + 44 * s;
    Rows rows{items, s, Font{Px(11, s), false}};
    const double columnWidth = std::max(rows.D(200), (size.width - left - right) / 2.0);
    rows.Words("Expected compensation from the normal point, with its coefficient",
               {left, top, size.width - left, rows.D(16)}, Font{Px(11, s), true});
    // The six lines in two columns, then the pH lines, the bands and the
    // marks, one row each.
    const auto entry = [&](int row, int column, std::optional<Style> line,
                           std::optional<Style> fill, std::string text) {
        rows.Entry(left + column * columnWidth, top + rows.D(26) + row * legendRow,
                   columnWidth - rows.D(34), line, fill, std::move(text));
    };
    int index = 0;
    for (const CompensationLine& line : lines) {
        entry(index / 2, index % 2, Style::OfRule(Role::Rule, line.rule),
              Style::OfRule(Role::LegendFill, line.rule, 38),
              line.name + " (" + FormatGeneral(line.coefficient) + ")");
        ++index;
    }
    entry(3, 0, Style::Of(Role::LegendIsopleth), std::nullopt,
          "Equal pH: [HCO3] = 24.1 x pCO2 / [H+]");
    entry(3, 1, Style::Of(Role::LegendBeyond), std::nullopt,
          "Fainter: the line beyond the normal point");
    entry(4, 0, std::nullopt, Style::Of(Role::LegendFill, 50),
          "Band: no mixed disorder, within 3 mmHg or 2 mmol/L of its line");
    // The square mark of an expected point, in place of a line.
    const double y = top + rows.D(26) + 5 * legendRow;
    items.Add(BoxItem{{left + rows.D(8), y - rows.D(4), rows.D(8), rows.D(8)},
                      Style::Of(Role::LegendMark)});
    rows.Words("M, R: the points that the metabolic and the respiratory reading expect",
               {left + rows.D(30), y - rows.D(8), size.width - left, rows.D(16)});
}

void AddSbeLegend(Items& items, Size size, const Rect& plot, double s,
                  const std::vector<SbeRuleLine>& lines) {
    constexpr double kLegendRow = 18;
    const double top = plot.Bottom() + 44 * s;
    const double left = 58 * s;
    const double width = size.width - left - 30 * s;
    Rows rows{items, s, Font{Px(11, s), false}};
    rows.Words("Copenhagen rules from pCO2 40 / SBE 0, with their slope",
               {left, top, size.width - left, 16 * s}, Font{Px(11, s), true});
    // One row a rule, then the bands: the formulas are too long for two columns.
    const auto entry = [&](int row, std::optional<Style> pen, Style fill, std::string text) {
        rows.Entry(left, top + (26 + row * kLegendRow) * s, width - 30 * s, pen, fill,
                   std::move(text));
    };
    int index = 0;
    for (const SbeRuleLine& line : lines) {
        const CompensationRule look = BicarbonateRuleOf(line.line);
        const std::string slope = AxisNumber(line.slope);
        const std::string formula = IsMetabolic(line.line) ? "pCO2 = 40 + " + slope + " x SBE"
                                                           : "SBE = " + slope + " x (pCO2 - 40)";
        entry(index, Style::OfRule(Role::Rule, look), Style::OfRule(Role::LegendFill, look, 38),
              line.name + ": " + formula);
        ++index;
    }
    entry(4, std::nullopt, Style::Of(Role::LegendFill, 40),
          "Band: no second disorder, within 3 mmHg or 2 mmol/L of its line");
}

}  // namespace tolvane::plane
