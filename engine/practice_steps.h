// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a practice case and their answers, read off the engine's own
// working of the case: which answer is right at each step, how a number is
// accepted, and which lines of the working decide the step. Nothing here
// classifies again; a step's answer is what the working decided.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/case_bank.h"
#include "engine/electrolyte_values.h"
#include "engine/interpretation.h"
#include "engine/units.h"
#include "engine/working.h"

namespace tolvane {

class Clock;
class RandomSource;

enum class PracticeStep {
    Direction,              // acidosis, alkalosis or normal
    Primary,                // respiratory or metabolic
    ExpectedpCO2,           // a metabolic primary: the pCO2 its compensation expects
    ExpectedHCO3Acute,      // a respiratory primary: the [HCO3] acute compensation expects
    ExpectedHCO3Chronic,    // the same, chronic
    SecondDisorder,         // a metabolic primary: the one reading of a second disorder
    AcuteSecondDisorder,    // a respiratory primary: the acute reading
    ChronicSecondDisorder,  // the chronic reading
    StandardBaseExcess,     // optional: the SBE of the Copenhagen reading
    // With electrolytes, in a metabolic acidosis:
    AnionGap,           // Na (+ K) - (Cl + [HCO3])
    CorrectedAnionGap,  // where the albumin is low: corrected for it
    DeltaReading,       // what the delta ratio tells
};

// How far a student's expected value may lie from the program's and still
// count as right: the arithmetic of a pencil, both edges included.
inline constexpr float kpCO2Tolerance = 1.0f;      // mmHg
inline constexpr float kHCO3Tolerance = 0.5f;      // mmol/L
inline constexpr float kSbeTolerance = 1.0f;       // mmol/L, three numbers in one formula
inline constexpr float kAnionGapTolerance = 1.0f;  // mmol/L, both gaps

// The choices of the choice steps, in the order they are offered.
inline constexpr const char* kDirectionChoices[] = {"Acidosis", "Alkalosis", "Normal"};
inline constexpr const char* kPrimaryChoices[] = {"Respiratory", "Metabolic"};
inline constexpr const char* kSecondDisorderChoices[] = {
    "none", "respiratory acidosis", "respiratory alkalosis", "metabolic acidosis",
    "metabolic alkalosis"};

// One step of a case with its key.
struct PracticeStepKey {
    PracticeStep step = PracticeStep::Direction;
    // The choices offered, empty for a number step.
    std::vector<std::string> choices;
    int rightChoice = -1;
    // A number step: the program's value, the accepted distance and its unit.
    float rightNumber = 0.0f;
    float tolerance = 0.0f;
    std::string unit;
    // The lines of the working that decide the step, as the working words them.
    std::vector<std::string> workingLines;
    // The question as the step asks it of this case.
    std::string question;
    // The run's values the question gives, which the case does not show:
    // "Normal gap 16 mmol/L with K."; empty for most steps.
    std::string given;

    bool IsNumber() const { return choices.empty(); }
};

// The question a step asks, for example "Which is the primary disorder?".
std::string StepQuestion(PracticeStep step);
// The direction step's question, which says where the program splits the
// sides. "Normal" is offered only where the program can read a normal
// balance, at a pH of exactly 7.40; elsewhere the question says why not.
std::string DirectionQuestion(bool normalOffered);
// The question of the step as asked, in the unit of its number, with the
// values it gives.
std::string StepQuestion(const PracticeStepKey& key);
// A short name for the step, as the results file names it ("Direction").
std::string StepName(PracticeStep step);

// The steps of the case in order, or nothing when the case is left out of
// practice: "Unknown acid-base status" (no record) and the tie where both
// hypotheses give the same deviation (no origin to ask for).
std::optional<std::vector<PracticeStepKey>> PracticeSteps(const StatusWorking& working);

// How drawing a practice case ended.
enum class PracticeDraw {
    Drawn,           // the status holds a case with practice steps
    NoTrialCase,     // the options admit no trial case at all
    NoneClassified,  // every case drawn was left out of practice
};

// Draws trial cases within the options, as Trial does, until one has
// practice steps under the factors. Only coefficients far from their
// defaults make many cases unclassifiable: after this many left out in a
// row the draw gives up.
inline constexpr int kMaxPracticeDraws = 200;
PracticeDraw DrawPracticeCase(BloodGasStatus& status, const TrialOptions& options,
                              const CompensationFactors& factors, Clock& clock,
                              RandomSource& random);

// The optional last step: the standard base excess of the Copenhagen
// reading, explained by its lines; nothing when the reading cannot be made.
std::optional<PracticeStepKey> BaseExcessStep(const StatusWorking& working);

// The electrolyte steps of a case whose electrolytes read a metabolic
// acidosis: the anion gap, the corrected gap where the albumin is low, the
// delta ratio's reading where there is one; graded by the electrolyte
// reading and explained by its lines. None for any other case.
std::vector<PracticeStepKey> ElectrolyteSteps(const StatusWorking& working,
                                              const ElectrolyteValues& values);

// The one line of a step's working that decides it, for a verdict spoken
// with it: the line that arrives at the right number, else the first.
std::string DecidingLine(const PracticeStepKey& key);

// The lines of the working of the steps answered so far, in their order and
// each once: what the window shows, so that no line tells the answer of a
// step still to come.
std::vector<std::string> ShownWorkingLines(const std::vector<PracticeStepKey>& steps,
                                           std::size_t answered);

// The coefficients a case is graded with, as the compensation table names
// them ("Metabolic acidosis 1.2, ..."), and by their keys for a results
// file ("metac 1.2; metal 0.8; ...").
std::string CoefficientsText(const CompensationFactors& factors);
std::string CoefficientKeysText(const CompensationFactors& factors);
// A number step's tolerance either way with its unit ("1 mmHg"); empty for a choice.
std::string ToleranceText(const PracticeStepKey& key);
// Where a case came from, for a results file: "case bank: <kind>" or
// "Options limits, as Trial" for a case without a bank kind.
std::string PracticeCaseSource(const std::optional<CaseKind>& kind);
// The step as asked in the units chosen for pCO2: with kPa the expected
// pCO2 is asked, graded and explained in kPa, its value and tolerance
// converted and rounded to the two decimals shown; every other step, and
// mmHg or both units, stay in the rules' mmHg.
PracticeStepKey InPressureUnits(PracticeStepKey key, PressureUnits units);
// The number typed at a step as asked, in the unit of the rules.
double InRulesUnit(const PracticeStepKey& asked, double answer);

// The steps whose number is a point of the acid-base plane: the expected
// pCO2 and [HCO3].
bool IsPlaneStep(PracticeStep step);

// The right answer as the window and the results file show it: the choice,
// or the number to two decimals with its unit ("28.80 mmHg").
std::string RightAnswerText(const PracticeStepKey& key);
// A number answer as shown ("29 mmHg").
std::string NumberAnswerText(const PracticeStepKey& key, double answer);

bool ChoiceIsRight(const PracticeStepKey& key, int choice);
// Within the tolerance either way, the edges included. The program's value
// is a single; its decimal edge is allowed a little slack so that 29.8
// typed against 28.8 (stored as 28.799999) counts as on the edge.
bool NumberIsRight(const PracticeStepKey& key, double answer);

// The kind of disorder of a case, for the summary of a session.
enum class PracticeCaseKind {
    Normal,
    SimpleMetabolic,
    MixedMetabolic,
    SimpleRespiratory,
    MixedAcuteRespiratory,    // mixed on the acute reading only
    MixedChronicRespiratory,  // mixed on the chronic reading only
    MixedRespiratory,         // mixed on both readings
};

PracticeCaseKind CaseKindOf(const Interpretation& record);
// "mixed disorders with a chronic respiratory primary" and the like.
std::string CaseKindName(PracticeCaseKind kind);

}  // namespace tolvane
