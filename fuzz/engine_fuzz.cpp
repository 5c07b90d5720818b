// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the engine arbitrary statuses, coefficients and trial options, NaN
// and infinities included. Under the sanitizers it must never crash, divide
// by zero or overflow, every interpretation must be a text that the
// diagnosis grammar allows, its working must end in that diagnosis, and
// every Copenhagen reading must be one of its findings with the rules that
// finding has, and an electrolyte reading made from values in range only.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/compensation.h"
#include "engine/consistency.h"
#include "engine/copenhagen.h"
#include "engine/copenhagen_text.h"
#include "engine/diagnosis.h"
#include "engine/electrolytes.h"
#include "engine/electrolytes_text.h"
#include "engine/formats.h"
#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/testing/diagnosis_texts.h"
#include "engine/trial.h"
#include "engine/working.h"
#include "engine/working_text.h"
#include "output/status_report.h"
#include "platform/random_source.h"
#include "platform/testing/core_fakes.h"

namespace {

using namespace tolvane;
using tolvane::testing::FrozenClock;
using tolvane::testing::IsDiagnosisText;

const std::string kCrlf = "\r\n";

void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: [%s]\n", what, text.c_str());
    std::abort();
}

// A value of a row's range in hundredths, as a window or the command line
// sets it.
template <class Owner, class Value>
int HundredthWithin(const ParameterRow<Owner, Value>& row, FuzzedDataProvider& in) {
    return in.ConsumeIntegralInRange<int>(static_cast<int>(std::lround(row.minimum * 100)),
                                          static_cast<int>(std::lround(row.maximum * 100)));
}

// The base-excess reading of the status, under slopes a window sets or any
// double: a primary has its rules and nothing else any, a rule outside what
// bodies do names a second disorder only where its limit makes it plain, and
// the text is made.
void CheckCopenhagen(const BloodGasStatus& status, const CompensationFactors& factors,
                     FuzzedDataProvider& in) {
    CopenhagenCoefficients k;
    for (const SlopeRow& row : kSlopeTable) {
        k.*row.field =
            in.ConsumeBool() ? HundredthWithin(row, in) / 100.0 : in.ConsumeFloatingPoint<double>();
    }
    const CopenhagenReading r = ReadCopenhagen(status, k);
    const bool primary = r.finding == CopenhagenFinding::Primary;
    if (r.pCO2Rule.has_value() != (primary && r.primary == Origin::Metabolic) ||
        r.acuteRule.has_value() != (primary && r.primary == Origin::Respiratory) ||
        r.chronicRule.has_value() != r.acuteRule.has_value())
        Fail("Copenhagen rules that do not fit the finding", CopenhagenPrimaryText(r));
    for (const auto& rule : {r.pCO2Rule, r.acuteRule, r.chronicRule}) {
        if (!rule || !rule->outsideBody || !rule->second) continue;
        // Past a limit, a second disorder only beyond the band from both the
        // limit and the expectation, on one side of both.
        const bool plain = rule->limit && std::fabs(rule->observed - *rule->limit) > rule->band &&
                           std::fabs(rule->difference) > rule->band &&
                           (rule->observed > *rule->limit) == (rule->difference > 0);
        if (!plain)
            Fail("a second disorder from an expectation outside the body that no limit makes plain",
                 CopenhagenVerdictText(r));
    }
    const std::vector<std::string> lines = CopenhagenLines(r, WorkOutStatus(status, factors));
    if (lines.empty() || lines.front() != kCopenhagenHeading)
        Fail("Copenhagen text without its heading", lines.empty() ? "" : lines.front());
    (void)CopenhagenExpectationText(r);
}

// The electrolyte reading of the status, the values mostly within what
// bodies show and sometimes any single: a reading is made only from values
// in range with a gap not below zero, a delta ratio only in a metabolic
// acidosis with a fall of bicarbonate, and the texts are made.
void CheckElectrolytes(const BloodGasStatus& status, const CompensationFactors& factors,
                       FuzzedDataProvider& in) {
    ElectrolyteValues v = DefaultElectrolytes();
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        const int choice = in.ConsumeIntegralInRange<int>(0, 3);
        if (choice == 0) continue;  // left as it is: a measurement not entered
        v.*row.field = choice == 3 ? in.ConsumeFloatingPoint<float>()
                                   : static_cast<float>(in.ConsumeFloatingPointInRange<double>(
                                         row.minimum, row.maximum));
    }
    if (in.ConsumeBool()) v.albuminUnit = AlbuminUnit::GramsPerDecilitre;
    const ElectrolyteReading r = ReadElectrolytes(v, WorkOutStatus(status, factors));
    if (r.Read()) {
        for (const ElectrolyteRow& row : kElectrolyteTable) {
            const float value = v.*row.field;
            if (!std::isnan(value) && (value < row.minimum || value > row.maximum))
                Fail("a reading made from a value out of range", std::string(row.name));
        }
        if (!(r.gap >= 0.0) || !(r.ReadGap() >= 0.0)) Fail("a reading of a negative gap", "");
    }
    if (r.deltaRatio && (r.acidosis == AcidosisSource::None || !(r.HCO3 < 24.0f)))
        Fail("a delta ratio without a metabolic acidosis and a fall", ElectrolyteReadingText(r));
    const std::vector<std::string> lines = ElectrolyteLines(r);
    if (lines.size() < 2 || lines.front() != kElectrolyteHeading)
        Fail("electrolyte text without its heading and a line", ElectrolyteReadingText(r));
    (void)GamblegramDescription(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);

    BloodGasStatus status;
    status.pH = in.ConsumeFloatingPoint<float>();
    status.H = in.ConsumeFloatingPoint<float>();
    status.pCO2 = in.ConsumeFloatingPoint<float>();
    status.HCO3 = in.ConsumeFloatingPoint<float>();
    if (in.ConsumeBool()) status.pH = 7.4f;  // reach the normal-pH rules often

    CompensationFactors factors;
    for (const CoefficientRow& row : kCoefficientTable) {
        // Mostly the table window's grid of hundredths, sometimes any single.
        factors.*row.field =
            in.ConsumeBool() ? HundredthWithin(row, in) / 100.0f : in.ConsumeFloatingPoint<float>();
    }

    const std::string diagnosis = InterpretStatus(status, factors, kCrlf);
    if (!IsDiagnosisText(diagnosis)) Fail("not a diagnosis text", diagnosis);
    CheckCopenhagen(status, factors, in);
    CheckElectrolytes(status, factors, in);

    // The working is set out for every status and ends in the same diagnosis.
    const std::string working = WorkingText(WorkOutStatus(status, factors));
    const std::string ending = "Diagnosis:\n" + InterpretStatus(status, factors, "\n");
    if (working.size() < ending.size() ||
        working.compare(working.size() - ending.size(), ending.size(), ending) != 0)
        Fail("working that does not end in its diagnosis", working);

    // Every number text and message must be made without failing.
    (void)InconsistencyMessage(status, kCrlf);
    (void)IsConsistent(status);
    (void)BuildStatusReport(status, diagnosis, kCrlf);
    (void)FormatGeneral(status.H);
    (void)RoundToInt(static_cast<double>(status.pH) * 100.0);
    (void)RoundToInt32(static_cast<double>(status.H));

    // Trial draws within the ranges the Options window offers, pH limits any single.
    TrialOptions options;
    options.minpCO2 = in.ConsumeIntegralInRange<std::int16_t>(5, 40);
    options.maxpCO2 = in.ConsumeIntegralInRange<std::int16_t>(40, 200);
    options.minHCO3 = in.ConsumeIntegralInRange<std::int16_t>(1, 24);
    options.maxHCO3 = in.ConsumeIntegralInRange<std::int16_t>(24, 200);
    options.MinpH = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(680, 740) / 100.0f
                                     : in.ConsumeFloatingPoint<float>();
    options.MaxpH = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(740, 800) / 100.0f
                                     : in.ConsumeFloatingPoint<float>();
    FrozenClock clock(in.ConsumeFloatingPointInRange<double>(0.0, 86400.0));
    MixingRandomSource random(in.ConsumeIntegral<std::uint64_t>());
    BloodGasStatus drawn = status;
    if (NewTrial(drawn, options, clock, random)) {
        if (!IsConsistent(drawn)) Fail("trial case inconsistent", FormatGeneral(drawn.H));
        if (drawn.pCO2 < options.minpCO2 || drawn.pCO2 > options.maxpCO2 ||
            drawn.HCO3 < options.minHCO3 || drawn.HCO3 > options.maxHCO3)
            Fail("trial case outside limits", FormatGeneral(drawn.pCO2));
        if (drawn.pCO2 != std::floor(drawn.pCO2) || drawn.HCO3 != std::floor(drawn.HCO3))
            Fail("trial pCO2 or HCO3 not a whole number", FormatGeneral(drawn.HCO3));
        // H and pH follow from the drawn pair, each stored as a single.
        if (drawn.H != static_cast<float>(ExpectedH(drawn.pCO2, drawn.HCO3)) ||
            drawn.pH != static_cast<float>(PHFromH(drawn.H)))
            Fail("trial H or pH not derived from pCO2 and HCO3", FormatGeneral(drawn.pH));
        // Accepted only within the pH limits, both ends included (a NaN
        // limit admits nothing), and never at exactly pH 7.4.
        if (!(drawn.pH >= options.MinpH && drawn.pH <= options.MaxpH))
            Fail("trial pH outside the pH limits", FormatGeneral(drawn.pH));
        if (drawn.pH == 7.4f) Fail("trial case at exactly pH 7.4", FormatGeneral(drawn.pH));
        const std::string text = InterpretStatus(drawn, factors, kCrlf);
        if (!IsDiagnosisText(text)) Fail("not a diagnosis text", text);
    } else if (std::memcmp(&drawn, &status, sizeof drawn) != 0) {
        Fail("a trial that found no case changed the status", FormatGeneral(drawn.pH));
    }
    return 0;
}
