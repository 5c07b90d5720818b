// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/practice_steps.h"

#include <cmath>
#include <iterator>
#include <sstream>

#include "engine/case_bank.h"
#include "engine/compensation.h"
#include "engine/copenhagen.h"
#include "engine/copenhagen_text.h"
#include "engine/electrolytes.h"
#include "engine/electrolytes_text.h"
#include "engine/formats.h"
#include "engine/trial.h"
#include "engine/working_text.h"

namespace tolvane {

namespace {

// The slack on a number's edge: far below what a student types, far above
// the rounding of a single near 100.
constexpr double kEdgeSlack = 1e-4;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The working's lines that begin with any of the prefixes, in their order.
std::vector<std::string> LinesStarting(const std::vector<std::string>& lines,
                                       std::initializer_list<const char*> prefixes) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        for (const char* prefix : prefixes) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

template <std::size_t N>
std::vector<std::string> Choices(const char* const (&texts)[N]) {
    return {std::begin(texts), std::end(texts)};
}

int DirectionChoice(Direction direction) {
    switch (direction) {
        case Direction::Acidosis:
            return 0;
        case Direction::Alkalosis:
            return 1;
        case Direction::None:
            break;
    }
    return 2;
}

// The index in kSecondDisorderChoices of a reading: none, or the second
// disorder of the other kind than the primary.
int SecondChoice(bool mixed, Direction direction, Origin primary) {
    if (!mixed) return 0;
    const bool alkalosis = direction == Direction::Alkalosis;
    if (primary == Origin::Metabolic) return alkalosis ? 2 : 1;
    return alkalosis ? 4 : 3;
}

PracticeStepKey ChoiceStep(PracticeStep step, std::vector<std::string> choices, int right,
                           std::vector<std::string> lines) {
    PracticeStepKey key;
    key.step = step;
    key.choices = std::move(choices);
    key.rightChoice = right;
    key.workingLines = std::move(lines);
    return key;
}

PracticeStepKey NumberStep(PracticeStep step, float value, float tolerance, const char* unit,
                           std::vector<std::string> lines) {
    PracticeStepKey key;
    key.step = step;
    key.rightNumber = value;
    key.tolerance = tolerance;
    key.unit = unit;
    key.workingLines = std::move(lines);
    return key;
}

}  // namespace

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

std::optional<std::vector<PracticeStepKey>> PracticeSteps(const StatusWorking& working) {
    if (!working.record) return std::nullopt;
    const Interpretation& record = *working.record;
    if (record.Direction != Direction::None && record.Origin == Origin::None) return std::nullopt;

    const std::vector<std::string> lines = Lines(WorkingText(working));
    std::vector<PracticeStepKey> steps;
    steps.push_back(ChoiceStep(PracticeStep::Direction, Choices(kDirectionChoices),
                               DirectionChoice(record.Direction), LinesStarting(lines, {"pH "})));
    if (record.Direction == Direction::None) return steps;

    steps.push_back(ChoiceStep(
        PracticeStep::Primary, Choices(kPrimaryChoices), record.Origin == Origin::Metabolic ? 1 : 0,
        LinesStarting(lines, {"Metabolic hypothesis", "Respiratory hypothesis", "Hm =", "Dm ="})));
    const bool alkalosis = record.Direction == Direction::Alkalosis;
    if (record.Origin == Origin::Metabolic) {
        steps.push_back(NumberStep(PracticeStep::ExpectedpCO2, working.expectedpCO2, kpCO2Tolerance,
                                   "mmHg", LinesStarting(lines, {"Metabolic hypothesis"})));
        steps.push_back(ChoiceStep(PracticeStep::SecondDisorder, Choices(kSecondDisorderChoices),
                                   SecondChoice(record.Mixed, record.MixedDirection, record.Origin),
                                   LinesStarting(lines, {"Test on pCO2"})));
        return steps;
    }
    const CompensationRule chronic = alkalosis ? CompensationRule::ChronicRespiratoryAlkalosis
                                               : CompensationRule::ChronicRespiratoryAcidosis;
    steps.push_back(NumberStep(PracticeStep::ExpectedHCO3Acute, working.expectedHCO3,
                               kHCO3Tolerance, "mmol/L",
                               LinesStarting(lines, {"Respiratory hypothesis"})));
    steps.push_back(NumberStep(
        PracticeStep::ExpectedHCO3Chronic, ExpectedValue(chronic, working.factors, working.status),
        kHCO3Tolerance, "mmol/L", LinesStarting(lines, {"Chronic test on [HCO3]"})));
    steps.push_back(ChoiceStep(PracticeStep::AcuteSecondDisorder, Choices(kSecondDisorderChoices),
                               SecondChoice(record.Mixed, record.MixedDirection, record.Origin),
                               LinesStarting(lines, {"Acute test on [HCO3]"})));
    steps.push_back(
        ChoiceStep(PracticeStep::ChronicSecondDisorder, Choices(kSecondDisorderChoices),
                   SecondChoice(record.ChronicMixed, record.ChronicMixedDirection, record.Origin),
                   LinesStarting(lines, {"Chronic test on [HCO3]"})));
    return steps;
}

std::optional<PracticeStepKey> BaseExcessStep(const StatusWorking& working) {
    // The base excess does not depend on the reading's compensation slopes.
    const CopenhagenReading reading = ReadCopenhagen(working.status, CopenhagenCoefficients{});
    if (reading.finding == CopenhagenFinding::Unreadable) return std::nullopt;
    return NumberStep(
        PracticeStep::StandardBaseExcess, static_cast<float>(reading.sbe), kSbeTolerance, "mmol/L",
        LinesStarting(CopenhagenLines(reading, working), {"SBE =", "Metabolic component"}));
}

std::vector<PracticeStepKey> ElectrolyteSteps(const StatusWorking& working,
                                              const ElectrolyteValues& values) {
    std::vector<PracticeStepKey> steps;
    const ElectrolyteReading reading = ReadElectrolytes(values, working);
    if (!reading.Read() || reading.acidosis == AcidosisSource::None) return steps;
    const std::vector<std::string> lines = ElectrolyteLines(reading);
    steps.push_back(NumberStep(PracticeStep::AnionGap, static_cast<float>(reading.gap),
                               kAnionGapTolerance, "mmol/L",
                               LinesStarting(lines, {"Anion gap ="})));
    if (reading.correctedGap && AlbuminIsLow(values)) {
        steps.push_back(NumberStep(PracticeStep::CorrectedAnionGap,
                                   static_cast<float>(*reading.correctedGap), kAnionGapTolerance,
                                   "mmol/L", LinesStarting(lines, {"Albumin-corrected gap"})));
    }
    if (reading.delta) {
        std::vector<std::string> choices;
        int right = 0;
        for (const DeltaBand& band : kDeltaBands) {
            if (band.reading == *reading.delta) right = static_cast<int>(choices.size());
            choices.emplace_back(band.text);
        }
        steps.push_back(ChoiceStep(PracticeStep::DeltaReading, std::move(choices), right,
                                   LinesStarting(lines, {"Delta ratio ="})));
    }
    return steps;
}

bool IsPlaneStep(PracticeStep step) {
    return step == PracticeStep::ExpectedpCO2 || step == PracticeStep::ExpectedHCO3Acute ||
           step == PracticeStep::ExpectedHCO3Chronic;
}

std::string RightAnswerText(const PracticeStepKey& key) {
    if (!key.IsNumber()) return key.choices.at(static_cast<std::size_t>(key.rightChoice));
    return FormatFixed(key.rightNumber, 2) + " " + key.unit;
}

std::string NumberAnswerText(const PracticeStepKey& key, double answer) {
    return FormatGeneral(static_cast<float>(answer)) + " " + key.unit;
}

bool ChoiceIsRight(const PracticeStepKey& key, int choice) {
    return !key.IsNumber() && choice == key.rightChoice;
}

bool NumberIsRight(const PracticeStepKey& key, double answer) {
    if (!key.IsNumber() || !std::isfinite(answer)) return false;
    return std::abs(answer - static_cast<double>(key.rightNumber)) <=
           static_cast<double>(key.tolerance) + kEdgeSlack;
}

PracticeCaseKind CaseKindOf(const Interpretation& record) {
    if (record.Direction == Direction::None) return PracticeCaseKind::Normal;
    if (record.Origin == Origin::Metabolic)
        return record.Mixed ? PracticeCaseKind::MixedMetabolic : PracticeCaseKind::SimpleMetabolic;
    if (record.Mixed && record.ChronicMixed) return PracticeCaseKind::MixedRespiratory;
    if (record.Mixed) return PracticeCaseKind::MixedAcuteRespiratory;
    if (record.ChronicMixed) return PracticeCaseKind::MixedChronicRespiratory;
    return PracticeCaseKind::SimpleRespiratory;
}

std::string CaseKindName(PracticeCaseKind kind) {
    switch (kind) {
        case PracticeCaseKind::Normal:
            return "normal acid-base balance";
        case PracticeCaseKind::SimpleMetabolic:
            return "simple metabolic disorders";
        case PracticeCaseKind::MixedMetabolic:
            return "mixed disorders with a metabolic primary";
        case PracticeCaseKind::SimpleRespiratory:
            return "simple respiratory disorders";
        case PracticeCaseKind::MixedAcuteRespiratory:
            return "mixed disorders with an acute respiratory primary";
        case PracticeCaseKind::MixedChronicRespiratory:
            return "mixed disorders with a chronic respiratory primary";
        case PracticeCaseKind::MixedRespiratory:
            return "mixed disorders with a respiratory primary, acute and chronic";
    }
    return {};
}

PracticeDraw DrawPracticeCase(BloodGasStatus& status, const TrialOptions& options,
                              const CompensationFactors& factors, Clock& clock,
                              RandomSource& random) {
    for (int draw = 0; draw < kMaxPracticeDraws; ++draw) {
        if (!NewTrial(status, options, clock, random)) return PracticeDraw::NoTrialCase;
        if (PracticeSteps(WorkOutStatus(status, factors))) return PracticeDraw::Drawn;
    }
    return PracticeDraw::NoneClassified;
}

}  // namespace tolvane
