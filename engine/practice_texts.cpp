// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/practice_texts.h"

#include "engine/compensation.h"
#include "engine/formats.h"
#include "engine/interpretation.h"
#include "engine/normal_point.h"
#include "engine/units.h"

namespace tolvane {

std::string NoCaseText(PracticeDraw drawn) {
    if (drawn == PracticeDraw::NoTrialCase)
        return "The Options limits admit no case: widen them in the Options window, then press "
               "Next case.";
    return "No case within the Options limits could be classified with the coefficients in "
           "force; change them, then press Next case.";
}

std::string LeftOutText() {
    return "This case is left out of practice: the program reads it as \"" +
           std::string(kUnknownStatusText) + "\".";
}

std::string CaseValuesText(const BloodGasStatus& s) {
    // pCO2 as the run shows it: mmHg, kPa or both.
    const std::string mmHg = FormatPattern(s.pCO2, "###") + " mmHg";
    const std::string kPa = KPaText(static_cast<double>(s.pCO2)) + " kPa";
    const std::string pCO2 = AppState.pCO2Units == PressureUnits::MmHg  ? mmHg
                             : AppState.pCO2Units == PressureUnits::KPa ? kPa
                                                                        : mmHg + " (" + kPa + ")";
    // The pH with the digits that decide its side of 7.40 (7.396, not 7.4).
    return "pH " + FormatDeciding(s.pH, {kNormalpH}, 2, true) + "    [H+] " +
           FormatPattern(s.H, "###") + " nmol/L    pCO2 " + pCO2 + "    [HCO3] " +
           FormatPattern(s.HCO3, "###") + " mmol/L";
}

std::string RulesText(PressureUnits units) {
    const std::string inMmHg = FormatGeneral(kpCO2Tolerance) + " mmHg";
    const std::string pCO2 =
        units == PressureUnits::KPa
            ? FormatGeneral(KPaRounded(kpCO2Tolerance)) + " kPa (" + inMmHg + ")"
            : inMmHg;
    return "Expected values are accepted within \u00B1" + pCO2 + " for pCO2 and \u00B1" +
           FormatGeneral(kHCO3Tolerance) +
           " mmol/L for [HCO3] (the standard base excess within \u00B1" +
           FormatGeneral(kSbeTolerance) +
           " mmol/L), with the coefficients of the compensation table in force. "
           "Cases the program cannot classify (\"" +
           std::string(kUnknownStatusText) +
           "\": pH exactly 7.40 outside the normal point, or an expected bicarbonate of zero) are "
           "left out of practice, as is the rare case whose two hypotheses fit equally well.";
}

std::string CoefficientsInForceText(const CompensationFactors& factors) {
    return "This case is graded with the coefficients of the compensation table in force, "
           "which may differ from a textbook's: " +
           CoefficientsText(factors) + ".";
}

std::string WithinText(const PracticeStepKey& key) {
    return key.IsNumber() ? " (\u00B1" + FormatGeneral(key.tolerance) + " " + key.unit + ")" : "";
}

std::string ChoiceText(std::size_t index, const std::string& choice) {
    return "&" + std::to_string(index + 1) + " " + choice;
}

std::string VerdictText(const PracticeStepKey& key, const std::string& answer, bool right) {
    const std::string name = StepName(key.step);
    const std::string rightAnswer = RightAnswerText(key);
    const std::string within = WithinText(key);
    if (answer.empty())
        return name + ": shown, counted as wrong. The answer is " + rightAnswer + within + ".";
    if (right && key.IsNumber())
        return name + ": right. You gave " + answer + "; the program's is " + rightAnswer + within +
               ".";
    if (right) return name + ": right. You gave " + answer + ", the program's answer.";
    return name + ": wrong. The answer is " + rightAnswer + within + "; you gave " + answer + ".";
}

std::string StepWorkingText(const std::vector<PracticeStepKey>& steps, std::size_t answered) {
    std::string lines;
    for (const std::string& line : ShownWorkingLines(steps, answered))
        lines += (lines.empty() ? "" : "\n") + line;
    return lines;
}

std::string SpokenText(const std::string& shown) {
    // Trimmed first; then columns become a list and lines sentences, with no
    // full stop at the end.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t first = 0;
    std::size_t last = shown.size();
    while (first < last && blank(shown[first])) ++first;
    while (last > first && blank(shown[last - 1])) --last;
    std::string text;
    for (std::size_t at = first; at < last;) {
        if (shown.compare(at, 4, "    ") == 0) {
            text += ", ";
            at += 4;
        } else if (shown[at] == '\n') {
            text += ". ";
            ++at;
        } else {
            text += shown[at++];
        }
    }
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string SpokenVerdict(const PracticeStepKey& key, const std::string& answer, bool right) {
    return SpokenText(VerdictText(key, answer, right) + " " + DecidingLine(key));
}

std::string CaseStepText(const PracticeStepKey& key, const std::string& answer, bool right) {
    return StepName(key.step) + ": " + (answer.empty() ? "shown" : answer) + ", " +
           (right ? "right" : "wrong (" + RightAnswerText(key) + ")");
}

}  // namespace tolvane
