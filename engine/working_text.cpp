// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/working_text.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/compensation.h"
#include "engine/diagnosis.h"
#include "engine/formats.h"
#include "engine/interpretation.h"
#include "engine/normal_point.h"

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

// Fixed decimals beyond the six of FormatFixed, for the value held.
std::string HeldDigits(float value, int decimals) {
    if (decimals <= 6) return FormatFixed(value, decimals);
    return FormatDecimals(static_cast<double>(value), decimals);
}

int SideOf(double value, double threshold) {
    return value < threshold ? -1 : (value > threshold ? 1 : 0);
}

// A number as it is usually shown, unless that text, read back, would lie on
// another side of a threshold than the value held (7.396 shown as 7.4
// beside "below 7.40"; -2.0000005 shown as -2.00 beside "beyond -2"): then
// with as many decimals as show the side, and a word that it is the value
// held. `sides` gives the held value's side of each threshold.
std::string ShownBeside(float value, const std::string& usual,
                        const std::vector<std::pair<double, int>>& sides) {
    const auto agrees = [&](const std::string& text) {
        const double read = ReadNumber(text);
        for (const auto& [threshold, side] : sides)
            if (SideOf(read, threshold) != side) return false;
        return true;
    };
    if (agrees(usual)) return usual;
    for (int decimals = 3; decimals <= 9; ++decimals) {
        const std::string held = HeldDigits(value, decimals);
        if (agrees(held)) return held + " (the value held, shown as " + usual + ")";
    }
    return usual;
}

// The pH of a branch route beside "below 7.40" or "above 7.40".
std::string PHBesideNormal(float pH) {
    return ShownBeside(pH, PH(pH), {{7.40, pH < kNormalpH ? -1 : (pH > kNormalpH ? 1 : 0)}});
}

}  // namespace

std::string StatedPH(float pH) {
    const int side = pH < kNormalpH ? -1 : (pH > kNormalpH ? 1 : 0);
    for (int decimals = 2; decimals <= 9; ++decimals) {
        const std::string held = HeldDigits(pH, decimals);
        if (SideOf(ReadNumber(held), 7.40) == side) return held;
    }
    return HeldDigits(pH, 9);
}

namespace {

// A test's difference beside its verdict, "beyond -2" or "within +-2".
std::string DifferenceBesideLimit(const MixedTestWorking& test) {
    const double value = test.difference;
    const double limit = test.limit;
    return ShownBeside(test.difference, Fixed(test.difference),
                       {{-limit, SideOf(value, -limit)}, {limit, SideOf(value, limit)}});
}

// Dm and Dr to as many decimals as tell them apart, when they differ.
std::pair<std::string, std::string> DeviationsApart(float Dm, float Dr) {
    std::pair<std::string, std::string> shown{Fixed(Dm), Fixed(Dr)};
    if (Dm == Dr || shown.first != shown.second) return shown;
    for (int decimals = 3; decimals <= 9; ++decimals) {
        shown = {HeldDigits(Dm, decimals), HeldDigits(Dr, decimals)};
        if (shown.first != shown.second) {
            const std::string note = " (the value held)";
            return {shown.first + note, shown.second + note};
        }
    }
    return shown;
}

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
    return name + ": " + formula + " = " + DifferenceBesideLimit(test) + " " + unit + ", " +
           verdict + ".";
}

// How the classification started: the route and the rules it chose.
void RouteLines(const StatusWorking& w, std::vector<std::string>& lines) {
    const BloodGasStatus& s = w.status;
    const std::string pCO2 = FormatMapValue(s.pCO2);
    const bool alkalosis = w.branch == Direction::Alkalosis;
    switch (w.route) {
        case WorkingRoute::Acidosis:
            lines.push_back("pH " + PHBesideNormal(s.pH) + " is below 7.40: the acidosis rules.");
            break;
        case WorkingRoute::Alkalosis:
            lines.push_back("pH " + PHBesideNormal(s.pH) + " is above 7.40: the alkalosis rules.");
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
            lines.push_back("pH " + PHBesideNormal(s.pH) + " is " +
                            (alkalosis ? "above" : "below") + " 7.40: the " +
                            (alkalosis ? "alkalosis" : "acidosis") + " rules.");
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
    const std::string pCO2 = FormatMapValue(w.status.pCO2);
    const std::string HCO3 = FormatMapValue(w.status.HCO3);
    const bool alkalosis = w.branch == Direction::Alkalosis;
    const std::string metabolic = General(Coefficient(
        alkalosis ? CompensationRule::MetabolicAlkalosis : CompensationRule::MetabolicAcidosis,
        w.factors));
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
                        respiratory + " (" +
                        CoefficientName(alkalosis ? CompensationRule::AcuteRespiratoryAlkalosis
                                                  : CompensationRule::AcuteRespiratoryAcidosis) +
                        ") the expected [HCO3] is zero at pCO2 " + pCO2 +
                        " mmHg, so Hr = 24 x pCO2 / 0 has no value: the status is not "
                        "classified.");
    }
}

// The deviations that chose the primary disorder, and the tests for a second.
void DecisionLines(const StatusWorking& w, const Interpretation& record,
                   std::vector<std::string>& lines) {
    const std::string pCO2 = FormatMapValue(w.status.pCO2);
    const std::string HCO3 = FormatMapValue(w.status.HCO3);
    const bool alkalosis = w.branch == Direction::Alkalosis;
    const auto coefficient = [&w](CompensationRule rule) {
        return General(Coefficient(rule, w.factors));
    };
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
    const auto [Dm, Dr] = DeviationsApart(w.Dm, w.Dr);
    lines.push_back((alkalosis ? "Dm = 40 - Hm = " : "Dm = Hm - 40 = ") + Dm +
                    (alkalosis ? ", Dr = 40 - Hr = " : ", Dr = Hr - 40 = ") + Dr + ": " + winner);
    if (w.acuteTest) {
        lines.push_back(TestLine("Acute test on [HCO3]",
                                 alkalosis
                                     ? "da = 24 - HCO3 - (40 - pCO2) x " +
                                           coefficient(CompensationRule::AcuteRespiratoryAlkalosis)
                                     : "da = HCO3 - 24 - (pCO2 - 40) x " +
                                           coefficient(CompensationRule::AcuteRespiratoryAcidosis),
                                 *w.acuteTest, "mmol/L", "metabolic"));
    }
    if (w.chronicTest) {
        lines.push_back(TestLine(
            "Chronic test on [HCO3]",
            alkalosis
                ? "dc = 24 - HCO3 - " + coefficient(CompensationRule::ChronicRespiratoryAlkalosis) +
                      " x (40 - pCO2)"
                : "dc = HCO3 - 24 - " + coefficient(CompensationRule::ChronicRespiratoryAcidosis) +
                      " x (pCO2 - 40)",
            *w.chronicTest, "mmol/L", "metabolic"));
    }
    if (w.pCO2Test) {
        lines.push_back(TestLine("Test on pCO2",
                                 alkalosis ? "dp = pCO2 - 40 - (HCO3 - 24) x " +
                                                 coefficient(CompensationRule::MetabolicAlkalosis)
                                           : "dp = 40 - pCO2 - (24 - HCO3) x " +
                                                 coefficient(CompensationRule::MetabolicAcidosis),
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
