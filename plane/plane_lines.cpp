// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/plane_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/normal_point.h"
#include "engine/working.h"

namespace tolvane::plane {

namespace {

constexpr double kReferencepCO2 = 40.0;  // the Copenhagen lines leave (40, 0)

// Where the line from `near` through the normal point, continued beyond
// it, leaves the view; the normal point itself when the line has no length.
Point FarEnd(Point normal, Point near, PlaneView view) {
    const Point direction = normal - near;
    double reach = std::numeric_limits<double>::infinity();
    if (direction.x > 0) reach = std::min(reach, (view.pCO2Max - normal.x) / direction.x);
    if (direction.x < 0) reach = std::min(reach, (view.pCO2Min - normal.x) / direction.x);
    if (direction.y > 0) reach = std::min(reach, (view.HCO3Max - normal.y) / direction.y);
    if (direction.y < 0) reach = std::min(reach, (view.HCO3Min - normal.y) / direction.y);
    if (!std::isfinite(reach)) return normal;
    return normal + direction * reach;
}

// How far along from `reference` toward `end` (0 to 1) the line's
// expectation stays within [low, high]; it starts inside.
double InsideShare(CopenhagenLine line, double slope, double reference, double end, double low,
                   double high) {
    const double atReference = CopenhagenExpected(line, slope, reference);
    const double atEnd = CopenhagenExpected(line, slope, end);
    if (!std::isfinite(atEnd)) return 0.0;
    if (atEnd > high) return (high - atReference) / (atEnd - atReference);
    if (atEnd < low) return (low - atReference) / (atEnd - atReference);
    return 1.0;
}

// The point of a Copenhagen line at a primary value, as (pCO2, SBE).
Point OnLine(CopenhagenLine line, double slope, double primary) {
    const double expected = CopenhagenExpected(line, slope, primary);
    return IsMetabolic(line) ? Point{expected, primary} : Point{primary, expected};
}

// The farthest primary value from the reference toward `end` that keeps
// the expectation in the view and within what bodies do.
double LineEnd(CopenhagenLine line, double slope, double reference, double end,
               const SbeView& view) {
    const double low =
        IsMetabolic(line) ? std::max(0.0, kBodypCO2Low) : std::max(-view.sbeLimit, -kBodySbeLimit);
    const double high = IsMetabolic(line) ? std::min(view.pCO2Max, kBodypCO2High)
                                          : std::min(view.sbeLimit, kBodySbeLimit);
    const double share = std::clamp(InsideShare(line, slope, reference, end, low, high), 0.0, 1.0);
    return reference + share * (end - reference);
}

}  // namespace

PlaneView ZoomView() { return {55, 32, 25, 16}; }

PlaneView ViewFor(float pCO2, float HCO3) {
    return {LadderFor(pCO2, 100.0), LadderFor(HCO3, 50.0)};
}

bool IsDashed(CompensationRule rule) { return !IsMetabolic(rule) && !IsChronic(rule); }

std::vector<CompensationLine> CompensationLines(const CompensationFactors& f, PlaneView view) {
    const Point normal{kNormalpCO2, kNormalHCO3};
    std::vector<CompensationLine> lines;
    for (const CompensationRule rule : kCompensationRules) {
        CompensationLine line{rule, RuleName(rule),   Coefficient(rule, f), normal, normal, normal,
                              {},   IsMetabolic(rule)};
        const double k = std::max(0.0, static_cast<double>(line.coefficient));
        const double band = BandLimit(rule);
        const auto valueAt = [&](double primary) { return LineValueAt(rule, k, primary); };
        // The primary value where the line leaves the quadrant or the view:
        // a falling line where its expected value reaches zero (a zero
        // expected bicarbonate is the engine's zero divisor), a rising one
        // at the view's edge.
        const bool rising = IsMetabolic(rule) != IsAcidosis(rule);
        double end = 0.0;
        if (IsMetabolic(rule)) {
            if (rising) {
                end = view.HCO3Max;
                if (k > 0.0) end = std::min(end, LinePrimaryAt(rule, k, view.pCO2Max));
            } else {
                end = k > 0.0 ? std::max(0.0, LinePrimaryAt(rule, k, 0.0)) : 0.0;
            }
            const double start = kNormalHCO3;
            line.end = {valueAt(end), end};
            line.band = {{valueAt(start) - band, start},
                         {valueAt(start) + band, start},
                         {valueAt(end) + band, end},
                         {valueAt(end) - band, end}};
        } else {
            if (rising) {
                end = view.pCO2Max;
                if (k > 0.0) end = std::min(end, LinePrimaryAt(rule, k, view.HCO3Max));
            } else {
                end = k > 0.0 ? std::max(0.0, LinePrimaryAt(rule, k, 0.0)) : 0.0;
            }
            const double start = kNormalpCO2;
            line.end = {end, valueAt(end)};
            line.band = {{start, valueAt(start) - band},
                         {end, valueAt(end) - band},
                         {end, valueAt(end) + band},
                         {start, valueAt(start) + band}};
        }
        line.farEnd = FarEnd(normal, line.end, view);
        lines.push_back(line);
    }
    return lines;
}

bool Coincide(const CompensationLine& a, const CompensationLine& b) {
    const Point da = a.end - a.start;
    const Point db = b.end - b.start;
    const double la = std::hypot(da.x, da.y);
    const double lb = std::hypot(db.x, db.y);
    if (la == 0.0 || lb == 0.0) return false;
    const double cross = (da.x * db.y - da.y * db.x) / (la * lb);
    const double dot = da.x * db.x + da.y * db.y;
    return std::abs(cross) < 1e-9 && dot > 0.0;
}

std::optional<ExpectedPoints> ExpectedPointsOf(const BloodGasStatus& status,
                                               const CompensationFactors& factors) {
    const StatusWorking working = WorkOutStatus(status, factors);
    if (working.branch == Direction::None) return std::nullopt;
    return ExpectedPoints{{working.expectedpCO2, status.HCO3}, {status.pCO2, working.expectedHCO3}};
}

std::vector<Isopleth> Isopleths(PlaneView view) {
    std::vector<Isopleth> lines;
    for (int hundredths = 690; hundredths <= 780; hundredths += 10) {
        const double slope = 24.1 / HFromPH(hundredths / 100.0);  // HCO3 per mmHg
        Point end{view.pCO2Max, slope * view.pCO2Max};
        if (end.y > view.HCO3Max) end = {view.HCO3Max / slope, view.HCO3Max};
        lines.push_back({hundredths, end});
    }
    return lines;
}

SbeView SbeViewFor(float pCO2, double sbe) {
    SbeView view;
    view.pCO2Max = ViewFor(pCO2, 0.0f).pCO2Max;
    view.sbeLimit = LadderFor(std::abs(sbe), 20.0);
    return view;
}

CompensationRule BicarbonateRuleOf(CopenhagenLine line) {
    switch (line) {
        case CopenhagenLine::MetabolicAcidosis:
            return CompensationRule::MetabolicAcidosis;
        case CopenhagenLine::MetabolicAlkalosis:
            return CompensationRule::MetabolicAlkalosis;
        case CopenhagenLine::AcuteRespiratory:
            return CompensationRule::AcuteRespiratoryAcidosis;
        case CopenhagenLine::ChronicRespiratory:
            return CompensationRule::ChronicRespiratoryAcidosis;
    }
    return CompensationRule::MetabolicAcidosis;
}

std::vector<SbeRuleLine> SbeRuleLines(const CopenhagenCoefficients& coefficients, SbeView view) {
    std::vector<SbeRuleLine> lines;
    for (const CopenhagenLine line : kCopenhagenLines) {
        const double slope = Slope(line, coefficients);
        const double band = CopenhagenBand(line);
        double low = 0.0;
        double high = 0.0;
        if (line == CopenhagenLine::MetabolicAcidosis) {
            low = LineEnd(line, slope, 0.0, -view.sbeLimit, view);
        } else if (line == CopenhagenLine::MetabolicAlkalosis) {
            high = LineEnd(line, slope, 0.0, view.sbeLimit, view);
        } else {
            // A respiratory primary reads both sides of 40 mmHg.
            low = LineEnd(line, slope, kReferencepCO2, 0.0, view);
            high = LineEnd(line, slope, kReferencepCO2, view.pCO2Max, view);
        }
        SbeRuleLine drawn{line,
                          CopenhagenLineName(line),
                          slope,
                          OnLine(line, slope, low),
                          OnLine(line, slope, high),
                          {}};
        const Point along = IsMetabolic(line) ? Point{band, 0} : Point{0, band};
        drawn.band = {drawn.from - along, drawn.to - along, drawn.to + along, drawn.from + along};
        lines.push_back(drawn);
    }
    return lines;
}

}  // namespace tolvane::plane
