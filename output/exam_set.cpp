// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/exam_set.h"

#include <cmath>
#include <random>
#include <stdexcept>
#include <utility>

#include "engine/copenhagen.h"
#include "engine/diagnosis.h"
#include "engine/electrolytes_text.h"
#include "engine/trial.h"
#include "engine/working_text.h"
#include "platform/clock.h"
#include "platform/random_source.h"

namespace tolvane {
namespace {

// The trial generator reseeds from its clock before every case. A set drawn
// from a seed must not depend on the time of day, so its clock stands still;
// the generator folds each reseed into its state and still moves on.
class StillClock final : public Clock {
public:
    double SecondsSinceMidnight() override { return 0.0; }
};

DisorderChoice Metabolic(Direction direction) {
    return direction == Direction::Alkalosis ? DisorderChoice::MetabolicAlkalosis
                                             : DisorderChoice::MetabolicAcidosis;
}

DisorderChoice Respiratory(Direction direction) {
    return direction == Direction::Alkalosis ? DisorderChoice::RespiratoryAlkalosis
                                             : DisorderChoice::RespiratoryAcidosis;
}

// Draws beyond the number asked before a run whose draws are all
// unclassifiable gives up.
constexpr int kSpareDraws = 10000;

}  // namespace

std::optional<ExamFeedback> ParseExamFeedback(std::string_view name) {
    if (name == "working") return ExamFeedback::Working;
    if (name == "hints") return ExamFeedback::Hints;
    if (name == "none") return ExamFeedback::None;
    return std::nullopt;
}

std::uint64_t NewExamSeed() {
    std::uint64_t limit = 1;
    for (int digit = 0; digit < kExamSeedDigits; ++digit) limit *= 10;
    std::random_device device;
    return ((static_cast<std::uint64_t>(device()) << 32) ^ device()) % limit;
}

std::optional<ExamCase> ReadExamCase(const BloodGasStatus& status, const ExamSetRequest& request) {
    ExamCase c;
    c.working = WorkOutStatus(status, request.factors);
    if (!c.working.record) return std::nullopt;
    const Interpretation& record = *c.working.record;
    c.diagnosis = GetDiagnos(record, "\n");
    c.workingText = WorkingText(c.working);
    c.pCO2Units = request.pCO2Units;
    c.baseExcess = CompensationPart{
        "SBE", "mmol/L",
        static_cast<float>(std::round(StandardBaseExcess(status.pH, status.HCO3) * 10.0) / 10.0),
        request.sbeTolerance};
    if (record.Direction == Direction::None) return c;  // normal: nothing more to ask

    if (record.Origin == Origin::Metabolic) {
        c.primary = Metabolic(record.Direction);
        c.compensation =
            CompensationPart{"pCO2", "mmHg", c.working.expectedpCO2, request.pCO2Tolerance};
        if (request.pCO2Units == PressureUnits::KPa) {
            c.compensation = CompensationPart{"pCO2", "kPa", KPaRounded(c.working.expectedpCO2),
                                              KPaRounded(request.pCO2Tolerance)};
        }
        c.secondDisorders.push_back(
            {"", record.Mixed ? Respiratory(record.MixedDirection) : DisorderChoice::None});
        return c;
    }
    // A respiratory primary, and a tie between the two hypotheses, which the
    // diagnosis reads as respiratory too, with an acute and a chronic reading.
    c.primary = Respiratory(record.Direction);
    c.compensation =
        CompensationPart{"[HCO3]", "mmol/L", c.working.expectedHCO3, request.HCO3Tolerance};
    c.secondDisorders.push_back(
        {"acute", record.Mixed ? Metabolic(record.MixedDirection) : DisorderChoice::None});
    c.secondDisorders.push_back({"chronic", record.ChronicMixed
                                                ? Metabolic(record.ChronicMixedDirection)
                                                : DisorderChoice::None});
    return c;
}

std::optional<ExamCase> ReadExamCase(const DrawnCase& drawn, const ExamSetRequest& request) {
    std::optional<ExamCase> c = ReadExamCase(drawn.status, request);
    if (!c) return c;
    c->kind = drawn.kind;
    c->clinical = std::string(drawn.clinical);
    c->electrolytes = drawn.electrolytes;
    const ElectrolyteReading reading = ReadElectrolytes(drawn.electrolytes, c->working);
    if (!reading.Read()) return c;
    // The reading's lines explain the electrolyte parts, after the working.
    c->workingText += "\n";
    for (const std::string& line : ElectrolyteLines(reading)) c->workingText += "\n" + line;
    if (reading.acidosis == AcidosisSource::None) return c;
    c->anionGap =
        CompensationPart{"AG", "mmol/L", static_cast<float>(reading.gap), kAnionGapTolerance};
    if (reading.correctedGap && AlbuminIsLow(drawn.electrolytes)) {
        c->correctedGap = CompensationPart{
            "AGc", "mmol/L", static_cast<float>(*reading.correctedGap), kAnionGapTolerance};
    }
    if (reading.deltaRatio) {
        c->deltaRatio = CompensationPart{"delta ratio", "", static_cast<float>(*reading.deltaRatio),
                                         kDeltaRatioTolerance};
    }
    return c;
}

std::vector<ElectrolytePart> ElectrolyteParts(const ExamCase& c, const ExamParts& parts) {
    std::vector<ElectrolytePart> out;
    if (parts.anionGap && c.anionGap) out.push_back({"anion gap", "ANION_GAP", &*c.anionGap});
    if (parts.anionGap && c.correctedGap)
        out.push_back({"corrected anion gap", "CORRECTED_GAP", &*c.correctedGap});
    if (parts.delta && c.deltaRatio) out.push_back({"delta ratio", "DELTA_RATIO", &*c.deltaRatio});
    return out;
}

void TellWritten(const ExamProgress& progress, const ExamCase& c, int total) {
    if (progress && !progress(c.number, total)) throw ExamSetCancelled();
}

namespace {

// Draws the cases of request from the case bank in turn, each handed to
// visit: every case the bank draws is classifiable.
void DrawBankCases(const ExamSetRequest& request, ExamSetOutline& outline,
                   const std::function<void(ExamCase&)>& visit) {
    SeededCases cases(request.source, request.options, request.factors, request.normals,
                      request.seed);
    if (!cases.CanDraw()) throw std::runtime_error(cases.Notice());
    CaseSourceChoice drawn = request.source;
    drawn.mix = cases.Mix();
    outline.sourceText = CaseSourceText(drawn);
    outline.notice = cases.Notice();
    for (int number = 1; number <= request.cases; ++number) {
        const std::optional<DrawnCase> next = cases.Next();
        if (!next) throw std::runtime_error(cases.Notice());
        std::optional<ExamCase> c = ReadExamCase(*next, request);
        if (!c) throw std::runtime_error("The case bank drew a case the program cannot classify.");
        c->number = number;
        visit(*c);
    }
}

// Draws the cases of request in turn, each handed to visit; outline tells
// where they come from and how many draws were left out as unknown.
void DrawCases(const ExamSetRequest& request, ExamSetOutline& outline,
               const std::function<void(ExamCase&)>& visit) {
    if (request.source.origin == CaseOrigin::Bank) return DrawBankCases(request, outline, visit);
    if (!OptionsAdmitTrialCase(request.options))
        throw std::runtime_error("No trial case fits the trial options.");
    outline.sourceText = CaseSourceText(request.source);
    StillClock clock;
    MixingRandomSource random(request.seed);
    BloodGasStatus status;
    for (int drawn = 0; drawn < request.cases;) {
        if (!NewTrial(status, request.options, clock, random))
            throw std::runtime_error("No trial case fits the trial options.");
        std::optional<ExamCase> c = ReadExamCase(status, request);
        if (!c) {
            if (++outline.skippedUnknown > request.cases + kSpareDraws)
                throw std::runtime_error("The trial options give only cases of unknown status.");
            continue;
        }
        c->number = ++drawn;
        visit(*c);
    }
}

}  // namespace

ExamCases CasesOf(const ExamSet& set) {
    return {static_cast<int>(set.cases.size()), set.parts, set.feedback,
            [&set](const std::function<void(const ExamCase&)>& visit) {
                for (const ExamCase& c : set.cases) visit(c);
            }};
}

ExamCases DrawnCases(const ExamSetRequest& request, ExamSetOutline* outline) {
    return {request.cases, request.parts, request.feedback,
            [request, outline](const std::function<void(const ExamCase&)>& visit) {
                ExamSetOutline drawn;
                DrawCases(request, drawn, [&](ExamCase& c) { visit(c); });
                if (outline != nullptr) *outline = std::move(drawn);
            }};
}

ExamSet DrawExamSet(const ExamSetRequest& request, const ExamProgress& progress) {
    ExamSet set;
    set.seed = request.seed;
    set.parts = request.parts;
    set.feedback = request.feedback;
    set.cases.reserve(static_cast<std::size_t>(request.cases > 0 ? request.cases : 0));
    ExamSetOutline outline;
    DrawCases(request, outline, [&](ExamCase& c) {
        set.cases.push_back(std::move(c));
        TellWritten(progress, set.cases.back(), request.cases);
    });
    set.skippedUnknown = outline.skippedUnknown;
    set.sourceText = std::move(outline.sourceText);
    set.notice = std::move(outline.notice);
    return set;
}

}  // namespace tolvane
