// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/interpret_report.h"

#include <cmath>

#include "engine/copenhagen_text.h"
#include "engine/electrolytes.h"
#include "engine/electrolytes_text.h"
#include "engine/interpretation.h"
#include "engine/working.h"
#include "engine/working_text.h"
#include "output/status_report.h"

namespace tolvane {

std::optional<float> HeldInterpretValue(double given, InterpretValueRange range) {
    const float held = static_cast<float>(given);
    if (!std::isfinite(given) || !std::isnormal(held) || held <= range.low || held >= range.high)
        return std::nullopt;
    return held;
}

InterpretValueRange InterpretpCO2Range(PressureUnits units) {
    if (units == PressureUnits::KPa)
        return {kInterpretComponentRange.low, KPaFromMmHg(kInterpretComponentRange.high)};
    return kInterpretComponentRange;
}

float InterpretedpCO2(double given, PressureUnits units) {
    return static_cast<float>(units == PressureUnits::KPa ? MmHgFromKPa(given) : given);
}

BloodGasStatus InterpretedStatus(float pCO2, float HCO3, std::optional<float> pH) {
    BloodGasStatus s;
    s.pCO2 = pCO2;
    s.HCO3 = HCO3;
    if (pH) {
        s.pH = *pH;
        s.H = static_cast<float>(HFromPH(s.pH));
    } else {
        s.H = static_cast<float>(ExpectedH(s.pCO2, s.HCO3));
        s.pH = static_cast<float>(PHFromH(s.H));
    }
    return s;
}

InterpretReport ReportInterpretation(const BloodGasStatus& status,
                                     const CompensationFactors& factors,
                                     const CopenhagenCoefficients& copenhagen,
                                     const std::optional<ElectrolyteValues>& electrolytes,
                                     PressureUnits units) {
    const StatusWorking working = WorkOutStatus(status, factors);
    const CopenhagenReading reading = ReadCopenhagen(status, copenhagen);
    InterpretReport report;
    report.statusLines = FormatStatusLines(status);
    // Exactly as InterpretStatus gives it to the main window.
    report.diagnosis = InterpretStatus(status, factors, "\n");
    report.working = WorkingText(working);
    report.sbe = reading.sbe;
    report.primary = CopenhagenPrimaryText(reading);
    report.expectation = CopenhagenExpectationText(reading);
    report.verdict = CopenhagenVerdictText(reading);
    report.agrees = CopenhagenAgrees(reading, working);
    report.agreement = CopenhagenAgreementText(reading, working);
    report.copenhagenLines = CopenhagenLines(reading, working);
    report.units = units;
    report.pCO2kPa = KPaFromMmHg(static_cast<double>(status.pCO2));
    if (units == PressureUnits::KPa) {
        // The case's pCO2 as it was given; the working is in the rules' mmHg.
        std::string& line = report.statusLines.back();
        line = "pCO2 = " + KPaText(status.pCO2) + " kPa (" + line.substr(7) + ")";
    }
    if (electrolytes) {
        const ElectrolyteReading e = ReadElectrolytes(*electrolytes, working);
        report.hasElectrolytes = true;
        if (e.Read()) {
            report.anionGap = e.gap;
            report.anionGapCorrected = e.correctedGap;
        }
        report.deltaRatio = e.deltaRatio;
        report.electrolyteReading = ElectrolyteReadingText(e);
        report.electrolyteLines = ElectrolyteLines(e);
        if (e.finding == ElectrolyteFinding::Refused) report.electrolyteRefusal = e.refusal;
    }
    return report;
}

std::string InterpretReportText(const InterpretReport& report) {
    std::string text = "Case\n";
    for (const std::string& line : report.statusLines) text += line + '\n';
    text += "\nDiagnosis\n" + report.diagnosis + "\n\nWorking\n" + report.working + "\n\n";
    for (const std::string& line : report.copenhagenLines) text += line + '\n';
    if (report.hasElectrolytes) {
        text += '\n';
        for (const std::string& line : report.electrolyteLines) text += line + '\n';
    }
    return text;
}

}  // namespace tolvane
