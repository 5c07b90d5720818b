// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/compensation.h"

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

const char* RuleName(CompensationRule rule) {
    switch (rule) {
        case CompensationRule::MetabolicAcidosis:
            return "Metabolic acidosis";
        case CompensationRule::MetabolicAlkalosis:
            return "Metabolic alkalosis";
        case CompensationRule::AcuteRespiratoryAcidosis:
            return "Acute respiratory acidosis";
        case CompensationRule::ChronicRespiratoryAcidosis:
            return "Chronic respiratory acidosis";
        case CompensationRule::AcuteRespiratoryAlkalosis:
            return "Acute respiratory alkalosis";
        case CompensationRule::ChronicRespiratoryAlkalosis:
            return "Chronic respiratory alkalosis";
    }
    return "";
}

float CompensationFactors::*CoefficientField(CompensationRule rule) {
    switch (rule) {
        case CompensationRule::MetabolicAcidosis:
            return &CompensationFactors::metac;
        case CompensationRule::MetabolicAlkalosis:
            return &CompensationFactors::metal;
        case CompensationRule::AcuteRespiratoryAcidosis:
            return &CompensationFactors::resaac;
        case CompensationRule::ChronicRespiratoryAcidosis:
            return &CompensationFactors::rescac;
        case CompensationRule::AcuteRespiratoryAlkalosis:
            return &CompensationFactors::resaal;
        case CompensationRule::ChronicRespiratoryAlkalosis:
            return &CompensationFactors::rescal;
    }
    return &CompensationFactors::metac;
}

float Coefficient(CompensationRule rule, const CompensationFactors& f) {
    return f.*CoefficientField(rule);
}

const char* CoefficientName(CompensationRule rule) {
    switch (rule) {
        case CompensationRule::MetabolicAcidosis:
            return "metac";
        case CompensationRule::MetabolicAlkalosis:
            return "metal";
        case CompensationRule::AcuteRespiratoryAcidosis:
            return "resaac";
        case CompensationRule::ChronicRespiratoryAcidosis:
            return "rescac";
        case CompensationRule::AcuteRespiratoryAlkalosis:
            return "resaal";
        case CompensationRule::ChronicRespiratoryAlkalosis:
            return "rescal";
    }
    return "";
}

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
