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

// One row's sample and words: a band's sample, a line's sample over it or
// an expected point's mark.
struct Entry {
    std::optional<Style> line;
    std::optional<Style> fill;
    bool mark = false;
    std::string text;
    bool paired = false;  // may stand beside the next in two columns
};

struct Legend {
    std::string header;
    std::vector<Entry> entries;
};

int Px(double pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }

// The words of `text` in lines no wider than `width`; a word wider than
// that stands alone on its line.
std::vector<std::string> Fold(const std::string& text, double width, const Font& font,
                              const TextMeasure& measure) {
    if (measure.advance(text, font) <= width) return {text};
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + ' ' + word;
        if (!line.empty() && measure.advance(longer, font) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// The margins of the plot that the legend keeps to.
constexpr double kLeft = 58;
constexpr double kRight = 30;
constexpr double kEdge = 6;  // a folded text's room ends this far from the picture's edge

// Lays out the first `count` entries at the legend's scale `ls` (the
// picture's, or smaller where the legend must shrink); adds the items when
// `items` is given. Returns the legend's height.
double Flow(Items* items, const Legend& legend, std::size_t count, Size size, double top, double s,
            double ls, const TextMeasure& measure) {
    const auto u = [ls](double pixels) { return pixels * ls; };
    const double left = kLeft * s;
    const double width = size.width - left - kEdge * s;
    const Font font{Px(11, ls), false};
    const Font bold{Px(11, ls), true};
    const auto words = [&](std::string text, Rect box, const Font& f) {
        if (items != nullptr)
            items->Text(std::move(text), box, kAlignLeft | kAlignVCenter, f,
                        Style::Of(Role::LegendText));
    };
    double y = top;
    for (std::string& line : Fold(legend.header, width, bold, measure)) {
        words(std::move(line), {left, y, width, u(16)}, bold);
        y += u(16);
    }
    double centre = y + u(10);  // the first row's middle
    double last = y;
    const auto entry = [&](const Entry& e, double x, double at) {
        if (items == nullptr) return;
        if (e.fill) items->Add(BoxItem{{x, at - u(5), u(24), u(10)}, *e.fill});
        if (e.line) items->Add(LineItem{{x, at}, {x + u(24), at}, *e.line});
        if (e.mark)
            items->Add(BoxItem{{x + u(8), at - u(4), u(8), u(8)}, Style::Of(Role::LegendMark)});
    };
    const double column = (size.width - left - kRight * s) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = legend.entries[i];
        if (e.paired && i + 1 < count && legend.entries[i + 1].paired) {
            const Entry& next = legend.entries[i + 1];
            // The left column's words end short of the right's sample; the
            // right's may run to the picture's edge.
            const double room = column - u(34);
            const double lastRoom = size.width - kEdge * s - (left + column + u(30));
            if (measure.advance(e.text, font) <= room &&
                measure.advance(next.text, font) <= lastRoom) {
                for (const auto& [one, x] :
                     {std::pair{&e, left}, std::pair{&next, left + column}}) {
                    entry(*one, x, centre);
                    words(one->text, {x + u(30), centre - u(8), room, u(16)}, font);
                }
                last = centre + u(8);
                centre += u(18);
                ++i;
                continue;
            }
        }
        const double room = width - u(30);
        entry(e, left, centre);
        for (std::string& line : Fold(e.text, room, font, measure)) {
            words(std::move(line), {left + u(30), centre - u(8), room, u(16)}, font);
            last = centre + u(8);
            centre += u(16);
        }
        centre += u(2);
    }
    return last - top + u(10);
}

// The legend's scale and how many of its entries it shows: the picture's
// scale while the legend takes at most half of the room below the title,
// else smaller, down to 8 pixels of 11; then as many rows as fit.
struct Fit {
    double ls = 1.0;
    std::size_t count = 0;
    double height = 0.0;
    bool shown = true;
};

Fit FitLegend(const Legend& legend, Size size, double s, const TextMeasure& measure) {
    const double cap = (size.height - 88 * s) / 2;
    Fit fit;
    for (const double shrink : {1.0, 10.0 / 11, 9.0 / 11, 8.0 / 11}) {
        fit.ls = s * shrink;
        fit.count = legend.entries.size();
        fit.height = Flow(nullptr, legend, fit.count, size, 0, s, fit.ls, measure);
        if (fit.height <= cap) return fit;
    }
    while (fit.count > 0) {
        --fit.count;
        fit.height = Flow(nullptr, legend, fit.count, size, 0, s, fit.ls, measure);
        if (fit.height <= cap) return fit;
    }
    return {fit.ls, 0, 0.0, false};
}

void Draw(Items& items, const Legend& legend, Size size, double top, double s,
          const TextMeasure& measure) {
    const Fit fit = FitLegend(legend, size, s, measure);
    if (fit.shown) Flow(&items, legend, fit.count, size, top, s, fit.ls, measure);
}

double Height(const Legend& legend, Size size, double s, const TextMeasure& measure) {
    return FitLegend(legend, size, s, measure).height;
}

Legend BicarbonateLegend(const std::vector<CompensationLine>& lines) {
    Legend legend{"Expected compensation from the normal point, with its coefficient", {}};
    for (const CompensationLine& line : lines)
        legend.entries.push_back({Style::OfRule(Role::Rule, line.rule),
                                  Style::OfRule(Role::LegendFill, line.rule, 38), false,
                                  line.name + " (" + FormatGeneral(line.coefficient) + ")", true});
    legend.entries.push_back({Style::Of(Role::LegendIsopleth), std::nullopt, false,
                              "Equal pH: [HCO3] = 24.1 x pCO2 / [H+]", true});
    legend.entries.push_back({Style::Of(Role::LegendBeyond), std::nullopt, false,
                              "Fainter: the line beyond the normal point", true});
    legend.entries.push_back({std::nullopt, Style::Of(Role::LegendFill, 50), false,
                              "Band: no mixed disorder, within 3 mmHg or 2 mmol/L of its line"});
    // The square mark of an expected point, in place of a line.
    legend.entries.push_back(
        {std::nullopt, std::nullopt, true,
         "M, R: the points that the metabolic and the respiratory reading expect"});
    return legend;
}

Legend SbeLegend(const std::vector<SbeRuleLine>& lines) {
    // One row a rule, then the bands: the formulas are too long for two columns.
    Legend legend{"Copenhagen rules from pCO2 40 / SBE 0, with their slope", {}};
    for (const SbeRuleLine& line : lines) {
        const CompensationRule look = BicarbonateRuleOf(line.line);
        const std::string slope = AxisNumber(line.slope);
        const std::string formula = IsMetabolic(line.line) ? "pCO2 = 40 + " + slope + " x SBE"
                                                           : "SBE = " + slope + " x (pCO2 - 40)";
        legend.entries.push_back({Style::OfRule(Role::Rule, look),
                                  Style::OfRule(Role::LegendFill, look, 38), false,
                                  line.name + ": " + formula});
    }
    legend.entries.push_back({std::nullopt, Style::Of(Role::LegendFill, 40), false,
                              "Band: no second disorder, within 3 mmHg or 2 mmol/L of its line"});
    return legend;
}

}  // namespace

double BicarbonateLegendHeight(Size size, double s, const std::vector<CompensationLine>& lines,
                               const TextMeasure& measure) {
    return Height(BicarbonateLegend(lines), size, s, measure);
}

double SbeLegendHeight(Size size, double s, const std::vector<SbeRuleLine>& lines,
                       const TextMeasure& measure) {
    return Height(SbeLegend(lines), size, s, measure);
}

void AddBicarbonateLegend(Items& items, Size size, double top, double s,
                          const std::vector<CompensationLine>& lines, const TextMeasure& measure) {
    Draw(items, BicarbonateLegend(lines), size, top, s, measure);
}

void AddSbeLegend(Items& items, Size size, double top, double s,
                  const std::vector<SbeRuleLine>& lines, const TextMeasure& measure) {
    Draw(items, SbeLegend(lines), size, top, s, measure);
}

}  // namespace tolvane::plane
