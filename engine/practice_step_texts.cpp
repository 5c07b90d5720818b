// SPDX-License-Identifier: GPL-3.0-or-later
// The practice steps' questions, names and the texts of their coefficients
// and tolerances.
#include "engine/practice_steps.h"

#include "engine/compensation.h"
#include "engine/formats.h"

namespace tolvane {

std::string StepQuestion(PracticeStep step) {
    switch (step) {
        case PracticeStep::Direction:
            return "Acidosis, alkalosis or normal?";
        case PracticeStep::Primary:
            return "Which is the primary disorder?";
        case PracticeStep::ExpectedpCO2:
            return "Expected pCO2 for the metabolic primary (mmHg)?";
        case PracticeStep::ExpectedHCO3Acute:
            return "Expected [HCO3] for the respiratory primary, acute (mmol/L)?";
        case PracticeStep::ExpectedHCO3Chronic:
            return "Expected [HCO3] for the respiratory primary, chronic (mmol/L)?";
        case PracticeStep::SecondDisorder:
            return "A second disorder?";
        case PracticeStep::AcuteSecondDisorder:
            return "A second disorder, if the primary is acute?";
        case PracticeStep::ChronicSecondDisorder:
            return "A second disorder, if the primary is chronic?";
        case PracticeStep::StandardBaseExcess:
            return "Copenhagen reading: the standard base excess (mmol/L)?";
        case PracticeStep::AnionGap:
            return "The anion gap, Na + K - (Cl + [HCO3]) (mmol/L)?";
        case PracticeStep::CorrectedAnionGap:
            return "The albumin is low: the gap corrected for it, AG + 0.25 x (normal albumin - "
                   "albumin) (mmol/L)?";
        case PracticeStep::DeltaReading:
            return "What does the delta ratio, (gap - normal gap) / (24 - [HCO3]), tell?";
    }
    return {};
}

std::string DirectionQuestion(bool normalOffered) {
    const std::string split =
        " The program splits at pH 7.40: below it an acidosis, above it an alkalosis;";
    if (normalOffered)
        return "Acidosis, alkalosis or normal?" + split +
               " at 7.40 exactly it reads normal with pCO2 40 and [HCO3] 24, an acidosis with "
               "pCO2 55 mmHg or more.";
    return "Acidosis or alkalosis?" + split +
           " normal only at pH 7.40 exactly, so normal is not a choice here.";
}

std::string StepQuestion(const PracticeStepKey& key) {
    std::string question = key.question.empty() ? StepQuestion(key.step) : key.question;
    const std::string::size_type unit = question.rfind("(mmHg)");
    if (unit != std::string::npos) question.replace(unit, 6, "(" + key.unit + ")");
    return key.given.empty() ? question : question + " " + key.given;
}

std::string StepName(PracticeStep step) {
    switch (step) {
        case PracticeStep::Direction:
            return "Direction";
        case PracticeStep::Primary:
            return "Primary disorder";
        case PracticeStep::ExpectedpCO2:
            return "Expected pCO2";
        case PracticeStep::ExpectedHCO3Acute:
            return "Expected [HCO3], acute";
        case PracticeStep::ExpectedHCO3Chronic:
            return "Expected [HCO3], chronic";
        case PracticeStep::SecondDisorder:
            return "Second disorder";
        case PracticeStep::AcuteSecondDisorder:
            return "Second disorder, acute";
        case PracticeStep::ChronicSecondDisorder:
            return "Second disorder, chronic";
        case PracticeStep::StandardBaseExcess:
            return "Standard base excess";
        case PracticeStep::AnionGap:
            return "Anion gap";
        case PracticeStep::CorrectedAnionGap:
            return "Corrected anion gap";
        case PracticeStep::DeltaReading:
            return "Delta ratio";
    }
    return {};
}

namespace {

std::string CoefficientsJoined(const CompensationFactors& factors, bool keys, const char* gap) {
    std::string text;
    for (CompensationRule rule : kCompensationRules) {
        if (!text.empty()) text += gap;
        text += std::string(keys ? CoefficientName(rule) : RuleName(rule)) + " " +
                FormatGeneral(Coefficient(rule, factors));
    }
    return text;
}

}  // namespace

std::string CoefficientsText(const CompensationFactors& factors) {
    return CoefficientsJoined(factors, false, ", ");
}

std::string CoefficientKeysText(const CompensationFactors& factors) {
    return CoefficientsJoined(factors, true, "; ");
}

std::string ToleranceText(const PracticeStepKey& key) {
    return key.IsNumber() ? FormatGeneral(key.tolerance) + " " + key.unit : std::string();
}

}  // namespace tolvane
