// SPDX-License-Identifier: GPL-3.0-or-later
// The six rules of expected compensation, each a straight line from the
// normal point: a primary change of one value and the change of the other
// that the body makes in answer to it, in proportion to one coefficient.
// The classification, the map's lines and the words for the map's point all
// take the rules from here, so that the map cannot drift from the diagnosis.
#pragma once

#include <array>

#include "engine/normal_point.h"
#include "engine/parameter_table.h"
#include "engine/state.h"

namespace tolvane {

enum class CompensationRule {
    MetabolicAcidosis,            // [HCO3] falls, pCO2 falls: metac
    MetabolicAlkalosis,           // [HCO3] rises, pCO2 rises: metal
    AcuteRespiratoryAcidosis,     // pCO2 rises, [HCO3] rises: resaac
    ChronicRespiratoryAcidosis,   // the same: rescac
    AcuteRespiratoryAlkalosis,    // pCO2 falls, [HCO3] falls: resaal
    ChronicRespiratoryAlkalosis,  // the same: rescal
};

inline constexpr std::array<CompensationRule, 6> kCompensationRules = {
    CompensationRule::MetabolicAcidosis,         CompensationRule::MetabolicAlkalosis,
    CompensationRule::AcuteRespiratoryAcidosis,  CompensationRule::ChronicRespiratoryAcidosis,
    CompensationRule::AcuteRespiratoryAlkalosis, CompensationRule::ChronicRespiratoryAlkalosis,
};

// The six coefficients, one row per rule in the order of kCompensationRules:
// the rule's name as the compensation table names it, the field's name (the
// command line's key too), and the table window's scale of hundredths from
// 0.01 to 2. Every front end takes them from here.
using CoefficientRow = ParameterRow<CompensationFactors, float>;
inline constexpr CompensationFactors kDefaultFactors{};
inline constexpr std::array<CoefficientRow, 6> kCoefficientTable = {{
    {"Metabolic acidosis", "metac", "", &CompensationFactors::metac, 0.01, 2.0, 0.01,
     kDefaultFactors.metac, "table.html"},
    {"Metabolic alkalosis", "metal", "", &CompensationFactors::metal, 0.01, 2.0, 0.01,
     kDefaultFactors.metal, "table.html"},
    {"Acute respiratory acidosis", "resaac", "", &CompensationFactors::resaac, 0.01, 2.0, 0.01,
     kDefaultFactors.resaac, "table.html"},
    {"Chronic respiratory acidosis", "rescac", "", &CompensationFactors::rescac, 0.01, 2.0, 0.01,
     kDefaultFactors.rescac, "table.html"},
    {"Acute respiratory alkalosis", "resaal", "", &CompensationFactors::resaal, 0.01, 2.0, 0.01,
     kDefaultFactors.resaal, "table.html"},
    {"Chronic respiratory alkalosis", "rescal", "", &CompensationFactors::rescal, 0.01, 2.0, 0.01,
     kDefaultFactors.rescal, "table.html"},
}};

// The rule's row of kCoefficientTable.
const CoefficientRow& CoefficientRowOf(CompensationRule rule);

// The band within which the compensation is as expected: a difference
// beyond the limit is a second disorder, exactly on it is not.
inline constexpr float kHCO3MixedLimit = 2.0f;  // mmol/L, the respiratory rules
inline constexpr float kpCO2MixedLimit = 3.0f;  // mmHg, the metabolic rules

// A metabolic rule has [HCO3] as its primary value and expects a pCO2; a
// respiratory one has pCO2 as its primary value and expects an [HCO3].
bool IsMetabolic(CompensationRule rule);
bool IsAcidosis(CompensationRule rule);
bool IsChronic(CompensationRule rule);

// "Acute respiratory acidosis", as the compensation table names it (its
// row's name, a literal, so the pointer ends in a NUL).
const char* RuleName(CompensationRule rule);
// The coefficient the rule uses: its field, its value, the field's name ("resaac").
float CompensationFactors::*CoefficientField(CompensationRule rule);
float Coefficient(CompensationRule rule, const CompensationFactors& factors);
const char* CoefficientName(CompensationRule rule);
// kpCO2MixedLimit for a metabolic rule, kHCO3MixedLimit for a respiratory one.
float BandLimit(CompensationRule rule);

// The expected compensating value of the status under the rule (pCO2 for a
// metabolic rule, [HCO3] for a respiratory one), in single precision step
// by step as the classification decides with it: for example
// 40 - metac x (24 - [HCO3]), 24 + (pCO2 - 40) x resaac.
float ExpectedValue(CompensationRule rule, const CompensationFactors& factors,
                    const BloodGasStatus& status);

// How much more the compensating value has moved from normal, the way the
// rule moves it, than the rule expects: the classification's da, dc and dp,
// for example [HCO3] - 24 - (pCO2 - 40) x resaac, 40 - pCO2 - (24 - [HCO3])
// x metac. Single precision as the classification decides with it; beyond
// BandLimit either way is a second disorder.
float ExcessCompensation(CompensationRule rule, const CompensationFactors& factors,
                         const BloodGasStatus& status);

// The rule's line for drawing, in double and for a given coefficient: the
// compensating value expected at a primary value, and the primary value at
// which the line reaches a compensating value (the coefficient not zero).
double LineValueAt(CompensationRule rule, double coefficient, double primary);
double LinePrimaryAt(CompensationRule rule, double coefficient, double value);

// The status's distance from the rule's line as drawn, in double: the
// observed compensating value minus the line's value at the status's
// primary value (positive: [HCO3] above a respiratory line, pCO2 right of
// a metabolic one). It differs from ExcessCompensation, up to its sign, by
// the rounding of singles only.
double DistanceFromLine(CompensationRule rule, const CompensationFactors& factors,
                        const BloodGasStatus& status);

}  // namespace tolvane
