// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the acid-base plane in its two views, in plane units:
// pCO2 (mmHg) across and [HCO3] or the standard base excess (mmol/L) up.
// The views and their ladders, the lines of equal pH from Henderson's
// relation, the six lines of expected compensation from the normal point
// with their bands, the points that the engine's two hypotheses expect, and
// the four Copenhagen lines from the reference point. The rules are the
// engine's; this file only places them in a view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/compensation.h"
#include "engine/copenhagen.h"
#include "engine/state.h"
#include "plane/plane_geometry.h"

namespace tolvane::plane {

// The part of the [HCO3] plane on show. The whole views start at 0, so
// that every line of equal pH leaves the corner; the zoom near the normal
// point does not.
struct PlaneView {
    double pCO2Max = 100.0;
    double HCO3Max = 50.0;
    double pCO2Min = 0.0;
    double HCO3Min = 0.0;
    bool operator==(const PlaneView&) const = default;
    Range Across() const { return {pCO2Min, pCO2Max}; }
    Range Up() const { return {HCO3Min, HCO3Max}; }
};

// The zoom near the normal point, where the six bands meet: pCO2 25 to 55
// mmHg, [HCO3] 16 to 32 mmol/L.
PlaneView ZoomView();

// The smallest view of a fixed ladder (100, 150, 200, 300, 500, 1000, ...
// mmHg; 50, 100, 150, 200, 300, 500, ... mmol/L) that holds the status and
// the normal point with a margin. Within one step the scale stays put.
PlaneView ViewFor(float pCO2, float HCO3);

// One line of expected compensation, on its own side of the normal point
// only, with the band around it: the rule's band limit either side, along
// pCO2 for a metabolic rule (3 mmHg), along [HCO3] for a respiratory one
// (2 mmol/L). The band includes its edges, as the engine's limits do.
struct CompensationLine {
    CompensationRule rule;
    std::string name;  // "Acute respiratory acidosis"
    float coefficient;
    Point start;  // the normal point, (40, 24)
    Point end;    // where it leaves the quadrant or the view
    // The same line beyond the normal point, where the engine also measures
    // against it (a respiratory hypothesis of the acidosis rules for a pCO2
    // below 40, say): from the normal point to where it leaves the view.
    // The start when the line has no far side in the view.
    Point farEnd;
    Polygon band;
    bool metabolic;  // the band runs along pCO2
};

// The six lines for the coefficients within the view.
std::vector<CompensationLine> CompensationLines(const CompensationFactors& factors, PlaneView view);

// Lines that run the same way from the normal point lie on one another.
bool Coincide(const CompensationLine& a, const CompensationLine& b);

// A line of equal pH, [HCO3] = 24.1 x pCO2 / [H+], from the origin to where
// it leaves the view.
struct Isopleth {
    int pHHundredths;  // 690 ... 780
    Point end;
};
std::vector<Isopleth> Isopleths(PlaneView view);

// The points that the two hypotheses of the engine's branch expect for the
// status: the metabolic one at the expected pCO2 and the status's [HCO3],
// the respiratory one at the status's pCO2 and the expected [HCO3] of the
// acute rule. None where the engine takes no branch.
struct ExpectedPoints {
    Point metabolic;
    Point respiratory;
};
std::optional<ExpectedPoints> ExpectedPointsOf(const BloodGasStatus& status,
                                               const CompensationFactors& factors);

// Acute rules are drawn dashed, chronic and metabolic ones solid.
bool IsDashed(CompensationRule rule);

// The part of the base-excess plane on show: pCO2 from 0 to pCO2Max, SBE
// from -sbeLimit to +sbeLimit, so that SBE 0 is always halfway up.
struct SbeView {
    double pCO2Max = 100.0;
    double sbeLimit = 20.0;
    bool operator==(const SbeView&) const = default;
    Range Across() const { return {0.0, pCO2Max}; }
    Range Up() const { return {-sbeLimit, sbeLimit}; }
};

// The smallest view of the ladders (pCO2 as the bicarbonate view's; SBE 20,
// 30, 50, 100, ... either way) that holds the point and the normal box.
SbeView SbeViewFor(float pCO2, double sbe);

// The program's rule whose colour and dash a Copenhagen line takes, so that
// a disorder looks the same in both views: a respiratory line takes its
// acidosis rule's look, the side it is drawn on most.
CompensationRule BicarbonateRuleOf(CopenhagenLine line);

// One rule's line, straight from `from` to `to` through the reference point
// (40, 0) where the rule reads both sides of it, and ending where the
// expectation leaves the view or what bodies do. The band is the rule's own
// either side: along pCO2 for a metabolic rule, along SBE for a respiratory
// one.
struct SbeRuleLine {
    CopenhagenLine line;
    std::string name;  // "Chronic respiratory"
    double slope;
    Point from;
    Point to;
    Polygon band;
};

std::vector<SbeRuleLine> SbeRuleLines(const CopenhagenCoefficients& coefficients, SbeView view);

}  // namespace tolvane::plane
