// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/compensation.h"

#include <cstddef>

namespace tolvane {

namespace {

// Acidosis rules of a metabolic disorder and alkalosis rules of a
// respiratory one lower their primary value from normal; the others raise it.
bool PrimaryFalls(CompensationRule rule) { return IsMetabolic(rule) == IsAcidosis(rule); }

float NormalPrimary(CompensationRule rule) { return IsMetabolic(rule) ? kNormalHCO3 : kNormalpCO2; }

float NormalCompensating(CompensationRule rule) {
    return IsMetabolic(rule) ? kNormalpCO2 : kNormalHCO3;
}

float PrimaryValue(CompensationRule rule, const BloodGasStatus& s) {
    return IsMetabolic(rule) ? s.HCO3 : s.pCO2;
}

float CompensatingValue(CompensationRule rule, const BloodGasStatus& s) {
    return IsMetabolic(rule) ? s.pCO2 : s.HCO3;
}

// The change of a value from normal, the way the rule moves both values:
// 24 - [HCO3] for a metabolic acidosis, pCO2 - 40 for a respiratory one.
// Both values of a rule move the same way.
float Change(CompensationRule rule, float value, float normal) {
    return PrimaryFalls(rule) ? normal - value : value - normal;
}

// The table is read by a value of the enumeration.
static_assert(InValueOrder(kCompensationRules) &&
              kCoefficientTable.size() == kCompensationRules.size());

}  // namespace

bool IsMetabolic(CompensationRule rule) {
    return rule == CompensationRule::MetabolicAcidosis ||
           rule == CompensationRule::MetabolicAlkalosis;
}

bool IsAcidosis(CompensationRule rule) {
    return rule == CompensationRule::MetabolicAcidosis ||
           rule == CompensationRule::AcuteRespiratoryAcidosis ||
           rule == CompensationRule::ChronicRespiratoryAcidosis;
}

bool IsChronic(CompensationRule rule) {
    return rule == CompensationRule::ChronicRespiratoryAcidosis ||
           rule == CompensationRule::ChronicRespiratoryAlkalosis;
}

const CoefficientRow& CoefficientRowOf(CompensationRule rule) {
    return kCoefficientTable[static_cast<std::size_t>(rule)];
}

const char* RuleName(CompensationRule rule) { return CoefficientRowOf(rule).name.data(); }

float CompensationFactors::*CoefficientField(CompensationRule rule) {
    return CoefficientRowOf(rule).field;
}

float Coefficient(CompensationRule rule, const CompensationFactors& f) {
    return f.*CoefficientField(rule);
}

const char* CoefficientName(CompensationRule rule) { return CoefficientRowOf(rule).key.data(); }

float BandLimit(CompensationRule rule) {
    return IsMetabolic(rule) ? kpCO2MixedLimit : kHCO3MixedLimit;
}

// Every step below is single-precision float arithmetic, in the order the
// classification has always taken: the diagnostic boundaries (a difference
// of exactly 2 or 3) depend on it. A product is the same either way round,
// and a difference negated is exact, so one form serves the six rules.
float ExpectedValue(CompensationRule rule, const CompensationFactors& f,
                    const BloodGasStatus& status) {
    const float k = Coefficient(rule, f);
    const float primary = Change(rule, PrimaryValue(rule, status), NormalPrimary(rule));
    const float normal = NormalCompensating(rule);
    return PrimaryFalls(rule) ? normal - k * primary : normal + k * primary;
}

float ExcessCompensation(CompensationRule rule, const CompensationFactors& f,
                         const BloodGasStatus& status) {
    const float k = Coefficient(rule, f);
    const float primary = Change(rule, PrimaryValue(rule, status), NormalPrimary(rule));
    const float compensation =
        Change(rule, CompensatingValue(rule, status), NormalCompensating(rule));
    return compensation - primary * k;
}

double LineValueAt(CompensationRule rule, double coefficient, double primary) {
    return static_cast<double>(NormalCompensating(rule)) +
           coefficient * (primary - static_cast<double>(NormalPrimary(rule)));
}

double LinePrimaryAt(CompensationRule rule, double coefficient, double value) {
    return static_cast<double>(NormalPrimary(rule)) +
           (value - static_cast<double>(NormalCompensating(rule))) / coefficient;
}

double DistanceFromLine(CompensationRule rule, const CompensationFactors& f,
                        const BloodGasStatus& status) {
    return static_cast<double>(CompensatingValue(rule, status)) -
           LineValueAt(rule, Coefficient(rule, f), PrimaryValue(rule, status));
}

}  // namespace tolvane
