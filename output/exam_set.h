// SPDX-License-Identifier: GPL-3.0-or-later
// An exam set for a learning platform: random trial cases drawn within the
// trial options from a seed, each read by the engine into the parts that a
// question asks, with the right answer of every part.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/case_source.h"
#include "engine/electrolytes.h"
#include "engine/parameter_table.h"
#include "engine/practice_steps.h"
#include "engine/state.h"
#include "engine/units.h"
#include "engine/working.h"

namespace tolvane {

// The parts a case can ask. Each can be left out.
struct ExamParts {
    bool primary = true;
    bool compensation = true;
    bool secondDisorder = true;
    // The standard base excess of the Copenhagen reading, as a number.
    bool baseExcess = false;
    // Where the electrolytes read a metabolic acidosis: the anion gap, and
    // the albumin-corrected gap where the albumin is low, as numbers.
    bool anionGap = false;
    // The delta ratio as a number, where the reading computes one.
    bool delta = false;
};

// What the student is told after an answer. A wrong choice's feedback that
// names the right answer makes another try free, so it can be held back.
enum class ExamFeedback {
    Working,  // each choice's feedback names the program's answer; the working follows
    Hints,    // each choice's feedback says right or wrong and where to look, no more
    None,     // nothing
};

// "working", "hints" or "none"; nothing for any other name.
std::optional<ExamFeedback> ParseExamFeedback(std::string_view name);

// The choices of the primary and second-disorder parts.
enum class DisorderChoice {
    None,  // no second disorder; as a primary: a normal acid-base balance
    MetabolicAcidosis,
    MetabolicAlkalosis,
    RespiratoryAcidosis,
    RespiratoryAlkalosis,
};

// A number to give: the expected compensation of the primary disorder, or
// the standard base excess.
struct CompensationPart {
    // "pCO2" for a metabolic primary, "[HCO3]" (acute) for a respiratory one,
    // "SBE" for the base excess.
    std::string quantity;
    std::string unit;
    float expected = 0.0f;
    float tolerance = 0.0f;
};

// One reading of the second disorder. A respiratory primary has two, the
// acute and the chronic one; a metabolic primary one with an empty reading.
struct SecondDisorderPart {
    std::string reading;  // "", "acute" or "chronic"
    DisorderChoice answer = DisorderChoice::None;
};

struct ExamCase {
    int number = 0;  // 1, 2, ... within the exported set
    StatusWorking working;
    // The diagnosis text as the main window shows it, lines joined by "\n".
    std::string diagnosis;
    // The program's working as the acid-base map sets it out, lines joined
    // by "\n", ending in "Diagnosis:" and the diagnosis: the general feedback.
    std::string workingText;
    DisorderChoice primary = DisorderChoice::None;
    // Present for a primary disorder; a normal status has nothing to compensate.
    std::optional<CompensationPart> compensation;
    std::vector<SecondDisorderPart> secondDisorders;
    // The standard base excess as the Copenhagen reading computes it, to one
    // decimal as the answer is given, with its tolerance.
    CompensationPart baseExcess;
    // mmHg, or kPa for the stem and the expected pCO2 with its tolerance.
    PressureUnits pCO2Units = PressureUnits::MmHg;
    // The case bank's electrolytes (none measured for a case within the
    // Options limits), its kind and clinical line, and the reading's parts.
    ElectrolyteValues electrolytes = DefaultElectrolytes();
    std::optional<CaseKind> kind;
    std::string clinical;
    std::optional<CompensationPart> anionGap;
    std::optional<CompensationPart> correctedGap;
    std::optional<CompensationPart> deltaRatio;
};

// A number part of the electrolytes with its title and response name.
struct ElectrolytePart {
    const char* title;     // "anion gap"
    const char* response;  // "ANION_GAP"
    const CompensationPart* part;
};

// The electrolyte parts that the set asks of the case, in order.
std::vector<ElectrolytePart> ElectrolyteParts(const ExamCase& c, const ExamParts& parts);

// mmol/L: the base excess is worked out from the pH and [HCO3] shown, which
// are rounded; one mmol/L takes in what the rounding moves it.
inline constexpr float kDefaultSbeTolerance = 1.0f;
// mmol/L: what the rounding can move a base excess worked out from the
// values shown, the pH to 0.01 (0.93 x 14.8 x 0.005) and the answer given to
// one decimal (0.05). A smaller tolerance would mark a right answer wrong.
inline constexpr double kSbeRounding = 0.93 * 14.8 * 0.005 + 0.05;
// The smallest tolerance taken for the base excess: one step of the window,
// above that rounding.
inline constexpr double kMinSbeTolerance = 0.5;
static_assert(kMinSbeTolerance >= kSbeRounding);
// The delta ratio's band edges lie 0.4 apart at the closest.
inline constexpr float kDeltaRatioTolerance = 0.1f;

// The number of cases a set has unless asked for another.
inline constexpr int kDefaultExamCases = 20;

struct ExamSetRequest {
    int cases = kDefaultExamCases;
    std::uint64_t seed = 0;
    ExamParts parts;
    ExamFeedback feedback = ExamFeedback::Working;
    // Tolerances of the compensation part; the program's own bands by default.
    // mmHg whatever the units of the set.
    float pCO2Tolerance = kpCO2MixedLimit;
    float HCO3Tolerance = kHCO3MixedLimit;
    float sbeTolerance = kDefaultSbeTolerance;
    TrialOptions options;
    CompensationFactors factors;
    // kPa: pCO2 in the stems, the expected pCO2 and its tolerance in kPa, to
    // two decimals as a blood gas machine shows it.
    PressureUnits pCO2Units = PressureUnits::MmHg;
    // Where the cases come from: within the Options limits unless asked
    // (the export's command line and window ask for the bank by default).
    CaseSourceChoice source{CaseOrigin::Options};
    // The run's normal gap and albumin for the electrolyte reading.
    ElectrolyteValues normals = DefaultElectrolytes();
};

// The number of cases of one set. A QTI package is a zip of its manifest
// and one item per case, and a zip holds at most 65535 entries
// (kMaxZipEntries); the limit leaves room below that.
inline constexpr int kMaxExamCases = 50000;

using ExamCountRow = ParameterRow<ExamSetRequest, int>;
inline constexpr ExamCountRow kExamCasesRow{"Number of cases",
                                            "cases",
                                            "",
                                            &ExamSetRequest::cases,
                                            1,
                                            kMaxExamCases,
                                            1,
                                            kDefaultExamCases,
                                            "exports.html#window"};

// The tolerances of the number parts: how far an answer may be from the
// program's own and still count, by default the program's own bands.
using ExamToleranceRow = ParameterRow<ExamSetRequest, float>;
inline constexpr std::array<ExamToleranceRow, 3> kExamToleranceTable = {{
    {"pCO2 expected", "pco2", "mmHg", &ExamSetRequest::pCO2Tolerance, 0.0, 20.0, 0.5,
     kpCO2MixedLimit, "exports.html#window"},
    {"[HCO3] expected", "hco3", "mmol/L", &ExamSetRequest::HCO3Tolerance, 0.0, 20.0, 0.5,
     kHCO3MixedLimit, "exports.html#window"},
    {"Base excess", "sbe", "mmol/L", &ExamSetRequest::sbeTolerance, kMinSbeTolerance, 20.0, 0.5,
     kDefaultSbeTolerance, "exports.html#window"},
}};

// A seed is typed back as at most this many digits, so a new seed stays below
// 10^19: every seed the program chooses and prints can be entered again.
inline constexpr int kExamSeedDigits = 19;

// A new seed for a set asked without one, from the system's random device.
std::uint64_t NewExamSeed();

struct ExamSet {
    std::vector<ExamCase> cases;
    // Cases drawn and left out because the program cannot classify them
    // ("Unknown acid-base status").
    int skippedUnknown = 0;
    std::uint64_t seed = 0;
    ExamParts parts;
    ExamFeedback feedback = ExamFeedback::Working;
    // "the case bank: all kinds, equal shares; clinical line on", or the
    // Options limits; and the bank's word on kinds it left out.
    std::string sourceText;
    std::string notice;
};

// Takes the text of an exported file piece by piece, in order.
using ExamSink = std::function<void(const std::string&)>;

// Told after each case; returns false to stop the run.
using ExamProgress = std::function<bool(int done, int total)>;

class ExamSetCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The export was cancelled."; }
};

// The cases a file is written from, handed to a writer one at a time and in
// order: those of a set drawn whole, or each drawn as it is written, so that
// an export of tens of thousands of cases holds one case at a time.
struct ExamCases {
    int count = 0;
    ExamParts parts;
    ExamFeedback feedback = ExamFeedback::Working;
    std::function<void(const std::function<void(const ExamCase&)>& visit)> forEach;
};

// The cases of a set drawn whole.
ExamCases CasesOf(const ExamSet& set);

// What a set drawn from a request was drawn from, and the draws it left out,
// for the summary of an export written as it is drawn.
struct ExamSetOutline {
    int skippedUnknown = 0;
    std::string sourceText;
    std::string notice;
};

// The cases of request, each drawn as it is visited: the cases of
// DrawExamSet(request). outline, if given, is filled as they are drawn.
ExamCases DrawnCases(const ExamSetRequest& request, ExamSetOutline* outline = nullptr);

// Tells progress that case c of `total` is written; throws ExamSetCancelled
// when it says stop.
void TellWritten(const ExamProgress& progress, const ExamCase& c, int total);

// Draws request.cases classifiable cases. The same request gives the same
// set. Throws std::runtime_error when the options admit no case, and
// ExamSetCancelled when progress says stop.
ExamSet DrawExamSet(const ExamSetRequest& request, const ExamProgress& progress = {});

// One case read from a status drawn by the trial generator; nothing for a
// status the program cannot classify.
std::optional<ExamCase> ReadExamCase(const BloodGasStatus& status, const ExamSetRequest& request);
// The same for a case with electrolytes, its kind and its clinical line.
std::optional<ExamCase> ReadExamCase(const DrawnCase& drawn, const ExamSetRequest& request);

}  // namespace tolvane
