// SPDX-License-Identifier: GPL-3.0-or-later
// The practice steps of a case, worked out from its status, and the checking
// of the answers.
#include "engine/practice_steps.h"

#include <algorithm>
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

// The second disorders a primary can have beside it: none, or one of the
// other kind. A respiratory acidosis beside a respiratory primary is no
// reading the program can make, so it is not offered.
std::vector<std::string> SecondChoices(Origin primary) {
    const std::vector<std::string> all = Choices(kSecondDisorderChoices);
    const std::size_t first = primary == Origin::Metabolic ? 1 : 3;
    return {all[0], all[first], all[first + 1]};
}

// The index in SecondChoices of a reading.
int SecondChoice(bool mixed, Direction direction) {
    if (!mixed) return 0;
    return direction == Direction::Alkalosis ? 2 : 1;
}

PracticeStepKey ChoiceStep(PracticeStep step, std::vector<std::string> choices, int right,
                           std::vector<std::string> lines) {
    PracticeStepKey key;
    key.step = step;
    key.question = StepQuestion(step);
    key.choices = std::move(choices);
    key.rightChoice = right;
    key.workingLines = std::move(lines);
    return key;
}

// A computed value to two decimals, "-0.00" written "0.00".
std::string Fixed(float value) {
    return FormatFixed(std::abs(static_cast<double>(value)) < 0.005 ? 0.0f : value, 2);
}

// The chronic rule's expectation with the case's numbers, as the working
// writes the acute one.
std::string ChronicExpectationLine(const StatusWorking& w, bool alkalosis, float expected) {
    const std::string pCO2 = FormatMapValue(w.status.pCO2);
    const std::string slope = FormatGeneral(alkalosis ? w.factors.rescal : w.factors.rescac);
    return "Respiratory hypothesis, chronic rule: expected [HCO3] = " +
           (alkalosis ? "24 - " + slope + " x (40 - " + pCO2 + ")"
                      : "24 + " + slope + " x (" + pCO2 + " - 40)") +
           " = " + Fixed(expected) + " mmol/L";
}

// A test for a second disorder with the case's numbers in its formula: the
// working's line writes it in letters.
std::string TestNumbersLine(const StatusWorking& w, const MixedTestWorking& test, bool metabolic,
                            float coefficient) {
    const std::string pCO2 = FormatMapValue(w.status.pCO2);
    const std::string HCO3 = FormatMapValue(w.status.HCO3);
    const std::string slope = FormatGeneral(coefficient);
    const bool alkalosis = w.branch == Direction::Alkalosis;
    std::string formula;
    if (metabolic) {
        formula = alkalosis ? pCO2 + " - 40 - (" + HCO3 + " - 24) x " + slope
                            : "40 - " + pCO2 + " - (24 - " + HCO3 + ") x " + slope;
    } else {
        formula = alkalosis ? "24 - " + HCO3 + " - (40 - " + pCO2 + ") x " + slope
                            : HCO3 + " - 24 - (" + pCO2 + " - 40) x " + slope;
    }
    return "With the case's numbers: " + formula + " = " + Fixed(test.difference) +
           (metabolic ? " mmHg" : " mmol/L");
}

// The deviations that choose the primary with the case's numbers.
std::string DeviationsNumbersLine(const StatusWorking& w) {
    const bool alkalosis = w.branch == Direction::Alkalosis;
    const auto deviation = [&](const char* name, float H, float D) {
        return std::string(name) + " = " + (alkalosis ? "40 - " + Fixed(H) : Fixed(H) + " - 40") +
               " = " + Fixed(D);
    };
    return "With the case's numbers: " + deviation("Dm", w.Hm, w.Dm) + ", " +
           deviation("Dr", w.Hr, w.Dr);
}

std::vector<std::string> Joined(std::vector<std::string> lines, const std::string& more) {
    lines.push_back(more);
    return lines;
}

PracticeStepKey NumberStep(PracticeStep step, float value, float tolerance, const char* unit,
                           std::vector<std::string> lines) {
    PracticeStepKey key;
    key.step = step;
    key.question = StepQuestion(step);
    key.rightNumber = value;
    key.tolerance = tolerance;
    key.unit = unit;
    key.workingLines = std::move(lines);
    return key;
}

}  // namespace

std::optional<std::vector<PracticeStepKey>> PracticeSteps(const StatusWorking& working) {
    if (!working.record) return std::nullopt;
    const Interpretation& record = *working.record;
    if (record.Direction != Direction::None && record.Origin == Origin::None) return std::nullopt;

    const std::vector<std::string> lines = Lines(WorkingText(working));
    std::vector<PracticeStepKey> steps;
    // Off pH 7.40 the program reads no normal balance: "Normal" would be a
    // choice that is never right.
    const bool normalOffered = working.status.pH == kNormalpH;
    std::vector<std::string> directions = Choices(kDirectionChoices);
    if (!normalOffered) directions.pop_back();
    steps.push_back(ChoiceStep(PracticeStep::Direction, std::move(directions),
                               DirectionChoice(record.Direction), LinesStarting(lines, {"pH "})));
    steps.back().question = DirectionQuestion(normalOffered);
    if (record.Direction == Direction::None) return steps;

    steps.push_back(ChoiceStep(
        PracticeStep::Primary, Choices(kPrimaryChoices), record.Origin == Origin::Metabolic ? 1 : 0,
        Joined(LinesStarting(lines, {"Dm ="}), DeviationsNumbersLine(working))));
    const bool alkalosis = record.Direction == Direction::Alkalosis;
    // The hypotheses and the H+ they give explain the expected value; the
    // primary step shows only the deviations, so that it tells no
    // expectation before it is asked.
    const std::vector<std::string> hypotheses =
        LinesStarting(lines, {"Metabolic hypothesis", "Respiratory hypothesis", "Hm ="});
    if (record.Origin == Origin::Metabolic) {
        steps.push_back(NumberStep(PracticeStep::ExpectedpCO2, working.expectedpCO2, kpCO2Tolerance,
                                   "mmHg", hypotheses));
        steps.push_back(ChoiceStep(
            PracticeStep::SecondDisorder, SecondChoices(record.Origin),
            SecondChoice(record.Mixed, record.MixedDirection),
            Joined(LinesStarting(lines, {"Test on pCO2"}),
                   TestNumbersLine(working, *working.pCO2Test, true,
                                   alkalosis ? working.factors.metal : working.factors.metac))));
        return steps;
    }
    const CompensationRule chronic = alkalosis ? CompensationRule::ChronicRespiratoryAlkalosis
                                               : CompensationRule::ChronicRespiratoryAcidosis;
    steps.push_back(NumberStep(PracticeStep::ExpectedHCO3Acute, working.expectedHCO3,
                               kHCO3Tolerance, "mmol/L", hypotheses));
    // The chronic expectation by its own line: the chronic test's line
    // would tell the chronic reading's second disorder before it is asked.
    const float chronicHCO3 = ExpectedValue(chronic, working.factors, working.status);
    steps.push_back(NumberStep(PracticeStep::ExpectedHCO3Chronic, chronicHCO3, kHCO3Tolerance,
                               "mmol/L",
                               {ChronicExpectationLine(working, alkalosis, chronicHCO3)}));
    steps.push_back(ChoiceStep(
        PracticeStep::AcuteSecondDisorder, SecondChoices(record.Origin),
        SecondChoice(record.Mixed, record.MixedDirection),
        Joined(LinesStarting(lines, {"Acute test on [HCO3]"}),
               TestNumbersLine(working, *working.acuteTest, false,
                               alkalosis ? working.factors.resaal : working.factors.resaac))));
    steps.push_back(ChoiceStep(
        PracticeStep::ChronicSecondDisorder, SecondChoices(record.Origin),
        SecondChoice(record.ChronicMixed, record.ChronicMixedDirection),
        Joined(LinesStarting(lines, {"Chronic test on [HCO3]"}),
               TestNumbersLine(working, *working.chronicTest, false,
                               alkalosis ? working.factors.rescal : working.factors.rescac))));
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
        // The run's normal values are editable; the case shows none of them.
        steps.back().given = "Normal albumin " + FormatGeneral(values.normalAlbumin) + " g/L.";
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
        steps.back().given = "Normal gap " + FormatGeneral(static_cast<float>(reading.normalGap)) +
                             " mmol/L" + (reading.withK ? " with K" : "") + ".";
    }
    return steps;
}

std::string DecidingLine(const PracticeStepKey& key) {
    if (key.workingLines.empty()) return {};
    if (key.IsNumber()) {
        const std::string arrives = "= " + RightAnswerText(key);
        for (const std::string& line : key.workingLines)
            if (line.find(arrives) != std::string::npos) return line;
    }
    return key.workingLines.front();
}

std::vector<std::string> ShownWorkingLines(const std::vector<PracticeStepKey>& steps,
                                           std::size_t answered) {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < answered && i < steps.size(); ++i) {
        for (const std::string& line : steps[i].workingLines) {
            if (std::find(shown.begin(), shown.end(), line) == shown.end()) shown.push_back(line);
        }
    }
    return shown;
}

std::string PracticeCaseSource(const std::optional<CaseKind>& kind) {
    if (!kind) return "Options limits, as Trial";
    return std::string("case bank: ") + KindRow(*kind).id;
}

PracticeStepKey InPressureUnits(PracticeStepKey key, PressureUnits units) {
    if (key.step != PracticeStep::ExpectedpCO2 || units != PressureUnits::KPa) return key;
    const float mmHg = key.rightNumber;
    // The line that arrives at the expected pCO2 stays in the rules' mmHg,
    // its result said in kPa too; the other lines of the step are as they are.
    const std::string arrives = "= " + RightAnswerText(key);
    for (std::string& line : key.workingLines) {
        if (line.size() >= arrives.size() &&
            line.compare(line.size() - arrives.size(), arrives.size(), arrives) == 0)
            line += " = " + KPaText(static_cast<double>(mmHg)) + " kPa";
    }
    key.rightNumber = KPaRounded(mmHg);
    key.tolerance = KPaRounded(key.tolerance);
    key.unit = "kPa";
    return key;
}

double InRulesUnit(const PracticeStepKey& asked, double answer) {
    return asked.unit == "kPa" ? MmHgFromKPa(answer) : answer;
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
