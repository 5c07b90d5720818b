// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/working_text.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/diagnosis.h"
#include "engine/formats.h"
#include "engine/interpretation.h"

namespace tolvane {

namespace {

// The plus-minus sign, in UTF-8.
constexpr const char* kPlusMinus = "\u00B1";

std::string General(float value) { return FormatGeneral(value); }

// A computed value of the working, to two decimals as the help quotes them;
// what would show as "-0.00" shows as "0.00".
std::string Fixed(float value) {
    return FormatFixed(std::abs(static_cast<double>(value)) < 0.005 ? 0.0f : value, 2);
}

std::string PH(float pH) { return FormatPattern(pH, "#.##"); }

std::string DisorderWord(Direction direction) {
    return direction == Direction::Alkalosis ? "alkalosis" : "acidosis";
}

std::string TestLine(const std::string& name, const std::string& formula,
                     const MixedTestWorking& test, const std::string& unit,
                     const std::string& secondKind) {
    const std::string limit = General(test.limit);
    std::string verdict;
    if (test.mixed) {
        verdict = "beyond " + std::string(test.difference > 0 ? "+" : "-") + limit +
                  ": mixed with " + secondKind + " " + DisorderWord(test.direction);
    } else {
        verdict = "within " + std::string(kPlusMinus) + limit +
                  " (the limit itself counts as within): no mixed disorder";
    }
    return name + ": " + formula + " = " + Fixed(test.difference) + " " + unit + ", " + verdict +
           ".";
}

// How the classification started: the route and the rules it chose.
void RouteLines(const StatusWorking& w, std::vector<std::string>& lines) {
    const BloodGasStatus& s = w.status;
    const std::string pCO2 = FormatMapValue(s.pCO2);
    const bool alkalosis = w.branch == Direction::Alkalosis;
    switch (w.route) {
        case WorkingRoute::Acidosis:
            lines.push_back("pH " + PH(s.pH) + " is below 7.40: the acidosis rules.");
            break;
        case WorkingRoute::Alkalosis:
            lines.push_back("pH " + PH(s.pH) + " is above 7.40: the alkalosis rules.");
            break;
        case WorkingRoute::AcidosisAtNormalpH:
            lines.push_back("pH is exactly 7.40 with pCO2 " + pCO2 +
                            " mmHg, 55 or more: taken as an acidosis, the acidosis rules.");
            break;
        case WorkingRoute::Normal:
            lines.push_back(
                "pH is exactly 7.40 with pCO2 exactly 40 mmHg and [HCO3] exactly 24 mmol/L: "
                "the normal point.");
            break;
        case WorkingRoute::UnknownAtNormalpH:
            lines.push_back("pH is exactly 7.40, pCO2 " + pCO2 +
                            " mmHg is below 55, and the values are not exactly pCO2 40 and "
                            "[HCO3] 24.");
            lines.push_back(
                "A normal pH with abnormal values can hide two opposite disorders: the program "
                "does not classify it.");
            break;
        case WorkingRoute::ZeroExpectedHCO3:
            lines.push_back("pH " + PH(s.pH) + " is " + (alkalosis ? "above" : "below") +
                            " 7.40: the " + (alkalosis ? "alkalosis" : "acidosis") + " rules.");
            break;
        case WorkingRoute::Unclassifiable:
            lines.push_back(
                "A value is not a finite number, or [HCO3] is 0: the status cannot be "
                "classified.");
            break;
    }
}

// The two hypotheses of the branch taken, and why a zero expectation stops it.
void HypothesisLines(const StatusWorking& w, std::vector<std::string>& lines) {
    const CompensationFactors& f = w.factors;
    const std::string pCO2 = FormatMapValue(w.status.pCO2);
    const std::string HCO3 = FormatMapValue(w.status.HCO3);
    const bool alkalosis = w.branch == Direction::Alkalosis;
    const std::string metabolic = General(alkalosis ? f.metal : f.metac);
    const std::string respiratory = General(w.respiratoryCoefficient);
    lines.push_back(alkalosis ? "Metabolic hypothesis: expected pCO2 = 40 + " + metabolic + " x (" +
                                    HCO3 + " - 24) = " + Fixed(w.expectedpCO2) + " mmHg"
                              : "Metabolic hypothesis: expected pCO2 = 40 - " + metabolic +
                                    " x (24 - " + HCO3 + ") = " + Fixed(w.expectedpCO2) + " mmHg");
    lines.push_back(
        alkalosis ? "Respiratory hypothesis, acute rule: expected [HCO3] = 24 - " + respiratory +
                        " x (40 - " + pCO2 + ") = " + Fixed(w.expectedHCO3) + " mmol/L"
                  : "Respiratory hypothesis, acute rule: expected [HCO3] = 24 + " + respiratory +
                        " x (" + pCO2 + " - 40) = " + Fixed(w.expectedHCO3) + " mmol/L");
    if (w.route == WorkingRoute::ZeroExpectedHCO3) {
        lines.push_back("With the acute respiratory " +
                        std::string(alkalosis ? "alkalosis" : "acidosis") + " coefficient " +
                        respiratory + " (" + (alkalosis ? "resaal" : "resaac") +
                        ") the expected [HCO3] is zero at pCO2 " + pCO2 +
                        " mmHg, so Hr = 24 x pCO2 / 0 has no value: the status is not "
                        "classified.");
    }
}

// The deviations that chose the primary disorder, and the tests for a second.
void DecisionLines(const StatusWorking& w, const Interpretation& record,
                   std::vector<std::string>& lines) {
    const CompensationFactors& f = w.factors;
    const std::string pCO2 = FormatMapValue(w.status.pCO2);
    const std::string HCO3 = FormatMapValue(w.status.HCO3);
    const bool alkalosis = w.branch == Direction::Alkalosis;
    lines.push_back("Hm = 24.1 x " + Fixed(w.expectedpCO2) + " / " + HCO3 + " = " + Fixed(w.Hm) +
                    " nmol/L; Hr = 24 x " + pCO2 + " / " + Fixed(w.expectedHCO3) + " = " +
                    Fixed(w.Hr) + " nmol/L");
    std::string winner;
    switch (record.Origin) {
        case Origin::Respiratory:
            winner = "Dr is larger: the primary disorder is respiratory.";
            break;
        case Origin::Metabolic:
            winner = "Dm is larger: the primary disorder is metabolic.";
            break;
        case Origin::None:
            winner = "Dm equals Dr: no origin, both respiratory readings, no mixed test.";
            break;
    }
    lines.push_back((alkalosis ? "Dm = 40 - Hm = " : "Dm = Hm - 40 = ") + Fixed(w.Dm) +
                    (alkalosis ? ", Dr = 40 - Hr = " : ", Dr = Hr - 40 = ") + Fixed(w.Dr) + ": " +
                    winner);
    if (w.acuteTest) {
        lines.push_back(TestLine("Acute test on [HCO3]",
                                 alkalosis ? "da = 24 - HCO3 - (40 - pCO2) x " + General(f.resaal)
                                           : "da = HCO3 - 24 - (pCO2 - 40) x " + General(f.resaac),
                                 *w.acuteTest, "mmol/L", "metabolic"));
    }
    if (w.chronicTest) {
        lines.push_back(TestLine("Chronic test on [HCO3]",
                                 alkalosis
                                     ? "dc = 24 - HCO3 - " + General(f.rescal) + " x (40 - pCO2)"
                                     : "dc = HCO3 - 24 - " + General(f.rescac) + " x (pCO2 - 40)",
                                 *w.chronicTest, "mmol/L", "metabolic"));
    }
    if (w.pCO2Test) {
        lines.push_back(TestLine("Test on pCO2",
                                 alkalosis ? "dp = pCO2 - 40 - (HCO3 - 24) x " + General(f.metal)
                                           : "dp = 40 - pCO2 - (24 - HCO3) x " + General(f.metac),
                                 *w.pCO2Test, "mmHg", "respiratory"));
    }
}

}  // namespace

std::string WorkingText(const StatusWorking& w) {
    std::vector<std::string> lines;
    RouteLines(w, lines);
    const bool branch = w.branch != Direction::None;
    if (branch) HypothesisLines(w, lines);
    if (w.record && branch) DecisionLines(w, *w.record, lines);
    lines.push_back("Diagnosis:");
    lines.push_back(w.record ? GetDiagnos(*w.record, "\n") : std::string(kUnknownStatusText));

    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace tolvane
