// SPDX-License-Identifier: GPL-3.0-or-later
// The working set out in words from the engine's own record: its numbers
// are the ones that decided, and it ends in the diagnosis.
#include "engine/working_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/formats.h"
#include "engine/interpretation.h"
#include "engine/testing/trial_status.h"
#include "engine/working.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

// The working's last lines are the diagnosis, with lone line breaks.
std::string DiagnosisOfText(const std::string& working) {
    const auto at = working.find("Diagnosis:\n");
    return at == std::string::npos ? std::string() : working.substr(at + 11);
}

std::string Shown(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) ++i;  // CR LF shows as one line break
        shown += text[i];
    }
    return shown;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(WorkingText, SetsOutTheEnginesOwnNumbersAndEndsInItsDiagnosis) {
    const CompensationFactors d;
    CompensationFactors acuteOne;
    acuteOne.resaac = 1.0f;
    CompensationFactors alkaliTwo;
    alkaliTwo.resaal = 2.0f;
    const struct {
        const char* name;
        BloodGasStatus status;
        CompensationFactors factors;
        const char* mustSay;
    } rows[] = {
        {"25/10", TrialStatus(25, 10), d, "55.91"},
        {"30/12", TrialStatus(30, 12), d, "beyond -3: mixed with respiratory acidosis"},
        {"48/34", TrialStatus(48, 34), d, "34.02"},
        {"60/26", TrialStatus(60, 26), d, "dc = HCO3 - 24 - 0.35 x (pCO2 - 40) = -5.00"},
        {"55/30", TrialStatus(55, 30), d, "beyond +2: mixed with metabolic alkalosis"},
        {"20/14", TrialStatus(20, 14), d, "Dr is larger: the primary disorder is respiratory."},
        {"20/20", TrialStatus(20, 20), d, "dc = 24 - HCO3 - 0.5 x (40 - pCO2) = -6.00"},
        {"40/24", TrialStatus(40, 24), d, "Dm = Hm - 40 = 0.17, Dr = Hr - 40 = 0.00"},
        // Held as 7.396: the digits that show it below 7.40, not the 7.4 of the status box.
        {"40/24 direction", TrialStatus(40, 24), d,
         "pH 7.396 (the value held, shown as 7.4) is below 7.40: the acidosis rules."},
        // 22.4 entered by hand is held as 22.3999996: da is beyond -2, if barely.
        {"da just beyond its limit",
         {7.33f, static_cast<float>(HFromPH(7.33)), 44, 22.4f},
         d,
         "= -2.0000005 (the value held, shown as -2.00) mmol/L, beyond -2: mixed with metabolic "
         "acidosis."},
        {"start-up", {7.4f, 40, 40, 24}, d, "the normal point"},
        {"pH 7.40, pCO2 41", {7.4f, 40, 41, 24}, d, "pH is exactly 7.40, pCO2 41 mmHg is below 55"},
        {"pH 7.40, pCO2 60", {7.4f, 40, 60, 36}, d, "55 or more: taken as an acidosis"},
        {"zero divisor, acidosis", TrialStatus(16, 5), acuteOne,
         "coefficient 1 (resaac) the expected [HCO3] is zero at pCO2 16 mmHg"},
        {"zero divisor, alkalosis", TrialStatus(28, 30), alkaliTwo,
         "coefficient 2 (resaal) the expected [HCO3] is zero at pCO2 28 mmHg"},
        {"exactly on the limit", TrialStatus(37, 19), d, "-3.00 mmHg, within"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const StatusWorking working = WorkOutStatus(row.status, row.factors);
        const std::string text = WorkingText(working);
        EXPECT_TRUE(Contains(text, row.mustSay)) << text;
        EXPECT_EQ(DiagnosisOfText(text), Shown(InterpretStatus(row.status, row.factors, "\r\n")));
        if (working.record && working.route != WorkingRoute::Normal) {
            EXPECT_TRUE(Contains(text, FormatFixed(working.Hm, 2))) << text;
            EXPECT_TRUE(Contains(text, FormatFixed(working.Hr, 2))) << text;
        }
    }
}

// Over a sweep of trial cases, no number shown contradicts the comparison
// printed beside it: the pH of a route lies on its side of 7.40, and each
// test's difference, read back, lies beyond or within its limit as said.
TEST(WorkingText, NoNumberShownContradictsItsComparison) {
    const CompensationFactors d;
    int extended = 0;
    for (int pCO2 = 10; pCO2 <= 120; ++pCO2) {
        for (int tenths = 50; tenths <= 600; tenths += 1) {
            const BloodGasStatus status = TrialStatus(static_cast<float>(pCO2), tenths / 10.0f);
            const std::string text = WorkingText(WorkOutStatus(status, d));
            const std::string first = text.substr(0, text.find('\n'));
            for (const char* side : {" is below 7.40", " is above 7.40"}) {
                const auto at = first.find(side);
                if (first.rfind("pH ", 0) != 0 || at == std::string::npos) continue;
                const double shown = std::strtod(first.c_str() + 3, nullptr);
                EXPECT_TRUE(side[4] == 'b' ? shown < 7.40 : shown > 7.40) << first;
                if (first.find("the value held") != std::string::npos) ++extended;
            }
            std::size_t start = 0;
            while (start < text.size()) {
                const std::size_t end = std::min(text.find('\n', start), text.size());
                const std::string l = text.substr(start, end - start);
                start = end + 1;
                const auto verdict = l.find(" mmol/L, ") != std::string::npos ? l.find(" mmol/L, ")
                                                                              : l.find(" mmHg, ");
                if (l.find("test on") == std::string::npos &&
                    l.find("Test on") == std::string::npos)
                    continue;
                const double limit = l.find("mmHg, ") != std::string::npos ? 3.0 : 2.0;
                const double shown = std::strtod(l.c_str() + l.rfind(" = ", verdict) + 3, nullptr);
                if (l.find("beyond", verdict) != std::string::npos)
                    EXPECT_GT(std::abs(shown), limit) << l;
                else
                    EXPECT_LE(std::abs(shown), limit) << l;
            }
        }
    }
    EXPECT_GT(extended, 0);  // the sweep meets the cases that need the digits
}

// Whole workings, line for line, for one case of each kind of line.
TEST(WorkingText, EveryLineOfARespiratoryAndAMetabolicCase) {
    const CompensationFactors d;
    EXPECT_EQ(WorkingText(WorkOutStatus(TrialStatus(60, 26), d)),
              "pH 7.25 is below 7.40: the acidosis rules.\n"
              "Metabolic hypothesis: expected pCO2 = 40 - 1.2 x (24 - 26) = 42.40 mmHg\n"
              "Respiratory hypothesis, acute rule: expected [HCO3] = 24 + 0.1 x (60 - 40) = "
              "26.00 mmol/L\n"
              "Hm = 24.1 x 42.40 / 26 = 39.30 nmol/L; Hr = 24 x 60 / 26.00 = 55.38 nmol/L\n"
              "Dm = Hm - 40 = -0.70, Dr = Hr - 40 = 15.38: Dr is larger: the primary disorder "
              "is respiratory.\n"
              "Acute test on [HCO3]: da = HCO3 - 24 - (pCO2 - 40) x 0.1 = 0.00 mmol/L, within "
              "\u00B12 (the limit itself counts as within): no mixed disorder.\n"
              "Chronic test on [HCO3]: dc = HCO3 - 24 - 0.35 x (pCO2 - 40) = -5.00 mmol/L, "
              "beyond -2: mixed with metabolic acidosis.\n"
              "Diagnosis:\n" +
                  Shown(InterpretStatus(TrialStatus(60, 26), d, "\r\n")));
    EXPECT_EQ(WorkingText(WorkOutStatus(TrialStatus(48, 34), d)),
              "pH 7.47 is above 7.40: the alkalosis rules.\n"
              "Metabolic hypothesis: expected pCO2 = 40 + 0.8 x (34 - 24) = 48.00 mmHg\n"
              "Respiratory hypothesis, acute rule: expected [HCO3] = 24 - 0.2 x (40 - 48) = "
              "25.60 mmol/L\n"
              "Hm = 24.1 x 48.00 / 34 = 34.02 nmol/L; Hr = 24 x 48 / 25.60 = 45.00 nmol/L\n"
              "Dm = 40 - Hm = 5.98, Dr = 40 - Hr = -5.00: Dm is larger: the primary disorder "
              "is metabolic.\n"
              "Test on pCO2: dp = pCO2 - 40 - (HCO3 - 24) x 0.8 = 0.00 mmHg, within \u00B13 "
              "(the limit itself counts as within): no mixed disorder.\n"
              "Diagnosis:\n" +
                  Shown(InterpretStatus(TrialStatus(48, 34), d, "\r\n")));
}

TEST(StatedPH, TwoDecimalsEachWrittenAndMoreWhereTheyWouldHideTheSide) {
    const struct {
        const char* name;
        float pH;
        const char* expected;
    } rows[] = {
        {"normal", 7.4f, "7.40"},
        {"whole", 7.0f, "7.00"},
        {"one decimal", 7.1f, "7.10"},
        {"two decimals", 7.25f, "7.25"},
        {"just above", 7.4023f, "7.402"},
        {"just below", 7.3951f, "7.395"},
        {"closer still", 7.40004f, "7.40004"},
    };
    for (const auto& row : rows) EXPECT_EQ(StatedPH(row.pH), row.expected) << row.name;
}

}  // namespace
}  // namespace tolvane
