// SPDX-License-Identifier: GPL-3.0-or-later
// What the web page asks of the engine, the output and the plane: thin
// calls into the same code the desktop program and its command line use,
// their answers handed over as plain JavaScript values.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/case_bank.h"
#include "engine/case_source.h"
#include "engine/consistency.h"
#include "engine/electrolyte_values.h"
#include "engine/electrolytes.h"
#include "engine/formats.h"
#include "engine/interpretation.h"
#include "engine/practice_session.h"
#include "engine/practice_steps.h"
#include "engine/practice_texts.h"
#include "engine/state.h"
#include "engine/trial.h"
#include "engine/units.h"
#include "engine/working.h"
#include "output/exam_export.h"
#include "output/exam_set.h"
#include "output/interpret_report.h"
#include "output/status_report.h"
#include "plane/bicarbonate_picture.h"
#include "plane/sbe_picture.h"
#include "plane/svg_writer.h"
#include "platform/clock.h"
#include "platform/random_source.h"

using emscripten::val;

namespace tolvane {
namespace {

val Strings(const std::vector<std::string>& texts) {
    val list = val::array();
    for (const std::string& text : texts) list.call<void>("push", text);
    return list;
}

val Error(const std::string& message) {
    val answer = val::object();
    answer.set("error", message);
    return answer;
}

// A value as the command line takes it, or why not.
std::variant<float, std::string> Held(const char* name, double value, InterpretValueRange range) {
    if (const std::optional<float> held = HeldInterpretValue(value, range)) return *held;
    return std::string(name) + " must be a number above " +
           FormatGeneral(static_cast<float>(range.low)) + " and below " +
           FormatGeneral(static_cast<float>(range.high)) + ".";
}

// The status lines on one line, for the pictures' descriptions.
std::string StatusDescription(const BloodGasStatus& status) {
    std::string text;
    for (const std::string& line : FormatStatusLines(status))
        text += (text.empty() ? "" : "; ") + line;
    return text;
}

// Both views of the plane with the case on them, as SVG documents.
val Pictures(const BloodGasStatus& status, const CompensationFactors& factors,
             const CopenhagenCoefficients& coefficients) {
    const std::string description = StatusDescription(status);
    plane::BicarbonateScene bicarbonate;
    bicarbonate.factors = factors;
    bicarbonate.status = status;
    plane::SbeScene sbe;
    sbe.coefficients = coefficients;
    sbe.status = status;
    val pictures = val::object();
    pictures.set("bicarbonate",
                 plane::SvgDocument(plane::DescribeBicarbonatePlane(bicarbonate, {600, 560},
                                                                    plane::ApproximateMeasure()),
                                    bicarbonate.title, description));
    pictures.set("sbe", plane::SvgDocument(
                            plane::DescribeSbePlane(sbe, {600, 560}, plane::ApproximateMeasure()),
                            sbe.title, description));
    return pictures;
}

// The electrolytes given (an object of Na, K, Cl and albumin in g/L, each a
// number or null), or nothing when none is; checked as --na, --k, --cl and
// --albumin are.
std::variant<std::optional<ElectrolyteValues>, std::string> Electrolytes(val given) {
    const auto number = [&](const ElectrolyteRow& row) -> std::optional<double> {
        const val value = given[std::string(row.key)];
        if (value.isNull() || value.isUndefined()) return std::nullopt;
        return value.as<double>();
    };
    bool any = false;
    for (const ElectrolyteRow& row : kElectrolyteTable) any = any || number(row).has_value();
    if (!any) return std::optional<ElectrolyteValues>{};
    ElectrolyteValues values = DefaultElectrolytes();
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        const std::optional<double> value = number(row);
        if (!value) {
            if (row.field == &ElectrolyteValues::Na || row.field == &ElectrolyteValues::Cl)
                return std::string(row.name) + ": missing; the anion gap needs both Na and Cl.";
            continue;
        }
        if (!std::isfinite(*value)) return std::string(row.name) + " must be a number.";
        if (auto refusal = RangeRefusal(row, *value, values.albuminUnit))
            return std::string(row.name) + ": " + *refusal;
        values.*row.field = static_cast<float>(*value);
    }
    return std::optional<ElectrolyteValues>(values);
}

// The command line's --interpret: pH a number or null, units "mmHg" or
// "kPa" for the pCO2, the electrolytes as Electrolytes reads them.
val Interpret(double pCO2, double HCO3, val pH, const std::string& unitsName, val electrolytes) {
    const PressureUnits units = unitsName == "kPa" ? PressureUnits::KPa : PressureUnits::MmHg;
    const auto pCO2Held = Held("pCO2", pCO2, InterpretpCO2Range(units));
    if (const auto* error = std::get_if<std::string>(&pCO2Held)) return Error(*error);
    const auto HCO3Held = Held("[HCO3]", HCO3, kInterpretComponentRange);
    if (const auto* error = std::get_if<std::string>(&HCO3Held)) return Error(*error);
    std::optional<float> givenpH;
    if (!pH.isNull() && !pH.isUndefined()) {
        const auto pHHeld = Held("pH", pH.as<double>(), kInterpretpHRange);
        if (const auto* error = std::get_if<std::string>(&pHHeld)) return Error(*error);
        givenpH = std::get<float>(pHHeld);
    }
    const auto values = Electrolytes(electrolytes);
    if (const auto* error = std::get_if<std::string>(&values)) return Error(*error);
    const BloodGasStatus status =
        InterpretedStatus(InterpretedpCO2(pCO2, units), std::get<float>(HCO3Held), givenpH);
    // As the command line and the main window, only a consistent status.
    if (!IsConsistent(status)) return Error(InconsistencyMessage(status, "\n"));
    const CompensationFactors factors;
    const CopenhagenCoefficients coefficients;
    const InterpretReport r = ReportInterpretation(
        status, factors, coefficients, std::get<std::optional<ElectrolyteValues>>(values), units);
    if (!r.electrolyteRefusal.empty()) return Error(r.electrolyteRefusal);
    val copenhagen = val::object();
    copenhagen.set("primary", r.primary);
    copenhagen.set("expectation", r.expectation);
    copenhagen.set("verdict", r.verdict);
    copenhagen.set("agrees", r.agrees);
    copenhagen.set("agreement", r.agreement);
    copenhagen.set("lines", Strings(r.copenhagenLines));
    val answer = val::object();
    answer.set("pH", static_cast<double>(status.pH));
    answer.set("H", static_cast<double>(status.H));
    answer.set("pCO2", static_cast<double>(status.pCO2));
    answer.set("HCO3", static_cast<double>(status.HCO3));
    answer.set("diagnosis", r.diagnosis);
    answer.set("working", r.working);
    answer.set("sbe", r.sbe);
    answer.set("copenhagen", copenhagen);
    const auto orNull = [](const std::optional<double>& value) {
        return value ? val(*value) : val::null();
    };
    if (r.units == PressureUnits::KPa) answer.set("pCO2kPa", r.pCO2kPa);
    if (r.hasElectrolytes) {
        answer.set("anionGap", orNull(r.anionGap));
        answer.set("anionGapCorrected", orNull(r.anionGapCorrected));
        answer.set("deltaRatio", orNull(r.deltaRatio));
        val reading = val::object();
        reading.set("reading", r.electrolyteReading);
        reading.set("lines", Strings(r.electrolyteLines));
        answer.set("electrolytes", reading);
    }
    answer.set("statusLines", Strings({r.statusLines.begin(), r.statusLines.end()}));
    answer.set("text", InterpretReportText(r));
    answer.set("pictures", Pictures(status, factors, coefficients));
    return answer;
}

// A seed as typed: whole digits, at most kExamSeedDigits of them.
std::optional<std::uint64_t> ReadSeed(const std::string& text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(kExamSeedDigits)) return {};
    std::uint64_t seed = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return {};
        seed = seed * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return seed;
}

// The exam file of the Export Exam Set window and --export: format
// "moodle", "gift" or "qti"; an empty seed asks for a new one; the cases
// from the bank's kinds as --kinds lists them, or "options" for cases
// within the default limits.
val ExamFile(const std::string& formatName, int cases, const std::string& seedText, bool primary,
             bool compensation, bool second, bool sbe, const std::string& category,
             const std::string& source, bool clinical) {
    const std::optional<ExamFormat> format = ParseExamFormat(formatName);
    if (!format) return Error("The formats are moodle, gift and qti.");
    if (cases < kExamCasesRow.minimum || cases > kExamCasesRow.maximum)
        return Error("The number of cases must be a whole number from " +
                     std::to_string(kExamCasesRow.minimum) + " to " +
                     std::to_string(kExamCasesRow.maximum) + ".");
    ExamSetRequest request;
    request.cases = cases;
    if (seedText.empty()) {
        request.seed = NewExamSeed();
    } else if (const std::optional<std::uint64_t> seed = ReadSeed(seedText)) {
        request.seed = *seed;
    } else {
        return Error("The seed must be a whole number of at most " +
                     std::to_string(kExamSeedDigits) + " digits.");
    }
    request.parts = ExamParts{primary, compensation, second, sbe};
    if (source == CaseOriginName(CaseOrigin::Options)) {
        request.source = CaseSourceChoice{CaseOrigin::Options};
    } else {
        const CaseMixParse mix = ParseCaseMix(source);
        if (!mix.mix) return Error(mix.error);
        request.source = CaseSourceChoice{CaseOrigin::Bank, *mix.mix, clinical};
    }
    const ExamSet set = DrawExamSet(request);
    const std::string bytes = ExamFileBytes(*format, set, category);
    val answer = val::object();
    answer.set(
        "bytes",
        val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data())));
    answer.set("cases", static_cast<int>(set.cases.size()));
    answer.set("skipped", set.skippedUnknown);
    answer.set("seed", std::to_string(request.seed));
    answer.set("formatName", ExamFormatName(*format));
    answer.set("sourceText",
               request.source.origin == CaseOrigin::Bank ? set.sourceText : std::string());
    answer.set("notice", set.notice);
    return answer;
}

// Practice as the Practice window runs it: the same draw, steps, grading,
// verdicts and session.
class WebPractice {
public:
    // Draws a case with practice steps, from the case bank's kinds of a
    // group ("all", "mixed"...) or, for "options", within the default
    // limits as Trial; the answer tells the first step or why there is none.
    val NextCase(bool askBaseExcess, const std::string& source) {
        steps_.clear();
        working_.reset();
        current_ = 0;
        counted_ = false;
        DrawnCase drawn;
        drawn.electrolytes = WithoutMeasurements(DefaultElectrolytes());
        std::string notice;
        if (source == CaseOriginName(CaseOrigin::Options)) {
            const PracticeDraw result =
                DrawPracticeCase(drawn.status, options_, factors_, clock_, random_);
            if (result != PracticeDraw::Drawn) return Error(NoCaseText(result));
        } else {
            const CaseMixParse mix = ParseCaseMix(source);
            if (!mix.mix) return Error(mix.error);
            CaseSourceChoice choice;
            choice.mix = *mix.mix;
            const std::optional<DrawnCase> bank =
                DrawBankCase(choice, factors_, drawn.electrolytes, random_, notice);
            if (!bank) return Error(notice);
            drawn = *bank;
        }
        StatusWorking working = WorkOutStatus(drawn.status, factors_);
        std::optional<std::vector<PracticeStepKey>> steps = PracticeSteps(working);
        if (!steps) return Error(LeftOutText());
        if (askBaseExcess) {
            if (std::optional<PracticeStepKey> key = BaseExcessStep(working))
                steps->push_back(*key);
        }
        // The case as the Practice window shows it: the values, the bank's
        // electrolytes and its clinical line.
        values_ = CaseValuesText(drawn.status);
        kind_ = drawn.kind;
        std::string electrolytes;
        for (const ShownElectrolyte& shown : ShownElectrolytes(drawn.electrolytes))
            electrolytes += (electrolytes.empty() ? "" : "    ") + shown.name + " " + shown.value;
        if (!electrolytes.empty()) values_ += "\n" + electrolytes;
        if (!drawn.clinical.empty()) values_ += "\n" + std::string(drawn.clinical);
        working_ = std::move(working);
        steps_ = std::move(*steps);
        val answer = Step();
        answer.set("notice", notice);
        return answer;
    }

    // The open step: its question, its choices or its unit.
    val Step() const {
        val answer = val::object();
        if (!working_) return Error("No case.");
        answer.set("values", values_);
        answer.set("steps", static_cast<int>(steps_.size()));
        answer.set("index", static_cast<int>(current_));
        if (current_ >= steps_.size()) {
            answer.set("done", true);
            answer.set("diagnosis", InterpretStatus(working_->status, factors_, "\n"));
            return answer;
        }
        const PracticeStepKey& key = steps_[current_];
        answer.set("done", false);
        answer.set("question", StepQuestion(key.step));
        answer.set("choices", Strings(key.choices));
        if (key.IsNumber()) answer.set("unit", key.unit + WithinText(key));
        return answer;
    }

    // Grades the open step: a choice's index, a typed number, or nothing
    // (the answer shown).
    val AnswerChoice(int choice) {
        const PracticeStepKey* key = Open();
        if (key == nullptr || key->IsNumber() || choice < 0 ||
            choice >= static_cast<int>(key->choices.size()))
            return Error("Choose an answer first.");
        return Grade(key->choices[static_cast<std::size_t>(choice)], ChoiceIsRight(*key, choice));
    }
    val AnswerNumber(double number) {
        const PracticeStepKey* key = Open();
        if (key == nullptr || !key->IsNumber() || !std::isfinite(number))
            return Error("Type the expected value first.");
        return Grade(NumberAnswerText(*key, number), NumberIsRight(*key, number));
    }
    val ShowAnswer() {
        if (Open() == nullptr) return Error("No step is open.");
        return Grade(std::string(), false);
    }

    std::string Score() const { return session_.ScoreText(); }
    std::string Summary() const { return session_.SummaryText(); }
    std::string ResultsCsv() const { return session_.ResultsCsv(); }

private:
    const PracticeStepKey* Open() const {
        return working_ && current_ < steps_.size() ? &steps_[current_] : nullptr;
    }

    val Grade(const std::string& given, bool right) {
        const PracticeStepKey& key = steps_[current_];
        // A case counts once its first step is answered.
        if (!counted_) {
            session_.BeginCase(working_->status, CaseKindOf(*working_->record),
                               static_cast<int>(steps_.size()), factors_,
                               PracticeCaseSource(kind_));
            counted_ = true;
        }
        session_.Record(key.step, given, RightAnswerText(key), right, ToleranceText(key));
        val answer = val::object();
        answer.set("right", right);
        answer.set("verdict", VerdictText(key, given, right));
        answer.set("record", CaseStepText(key, given, right));
        answer.set("working", Strings(key.workingLines));
        ++current_;
        answer.set("next", Step());
        return answer;
    }

    TrialOptions options_;
    CompensationFactors factors_;
    SystemClock clock_;
    // A stream of its own, reseeded from the clock at every draw, as the
    // Practice window's.
    MixingRandomSource random_{0x2545f4914f6cdd1dULL};
    PracticeSession session_;
    std::optional<StatusWorking> working_;
    std::string values_;
    // The bank's kind of the case on show; none for a case within the limits.
    std::optional<CaseKind> kind_;
    std::vector<PracticeStepKey> steps_;
    std::size_t current_ = 0;
    bool counted_ = false;
};

}  // namespace
}  // namespace tolvane

EMSCRIPTEN_BINDINGS(tolvane) {
    using namespace tolvane;
    emscripten::function("interpret", &Interpret);
    emscripten::function("examFile", &ExamFile);
    emscripten::class_<WebPractice>("Practice")
        .constructor<>()
        .function("nextCase", &WebPractice::NextCase)
        .function("step", &WebPractice::Step)
        .function("answerChoice", &WebPractice::AnswerChoice)
        .function("answerNumber", &WebPractice::AnswerNumber)
        .function("showAnswer", &WebPractice::ShowAnswer)
        .function("score", &WebPractice::Score)
        .function("summary", &WebPractice::Summary)
        .function("resultsCsv", &WebPractice::ResultsCsv);
}
