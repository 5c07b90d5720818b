// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/interpret_report.h"

#include <cmath>

#include "engine/copenhagen_text.h"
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
                                     const CopenhagenCoefficients& copenhagen) {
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
    return report;
}

std::string InterpretReportText(const InterpretReport& report) {
    std::string text = "Case\n";
    for (const std::string& line : report.statusLines) text += line + '\n';
    text += "\nDiagnosis\n" + report.diagnosis + "\n\nWorking\n" + report.working + "\n\n";
    for (const std::string& line : report.copenhagenLines) text += line + '\n';
    return text;
}

}  // namespace tolvane
