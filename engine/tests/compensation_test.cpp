// SPDX-License-Identifier: GPL-3.0-or-later
// The six rules of expected compensation: which coefficient each uses, its
// band, the value it expects and how far a status lies from it.
#include "engine/compensation.h"

#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/testing/trial_status.h"
#include "engine/working.h"

namespace tolvane {
namespace {

using R = CompensationRule;
using testing::TrialStatus;

// Coefficients that all differ, so that a rule reading the wrong field shows.
const CompensationFactors kDistinct{1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f};

TEST(CompensationRule, EachRuleItsCoefficientBandAndName) {
    const struct {
        R rule;
        const char* name;
        const char* field;
        float coefficient;  // of kDistinct
        bool metabolic, acidosis, chronic;
        float limit;
    } rows[] = {
        {R::MetabolicAcidosis, "Metabolic acidosis", "metac", 1.1f, true, true, false, 3},
        {R::MetabolicAlkalosis, "Metabolic alkalosis", "metal", 1.2f, true, false, false, 3},
        {R::AcuteRespiratoryAcidosis, "Acute respiratory acidosis", "resaac", 1.3f, false, true,
         false, 2},
        {R::ChronicRespiratoryAcidosis, "Chronic respiratory acidosis", "rescac", 1.4f, false, true,
         true, 2},
        {R::AcuteRespiratoryAlkalosis, "Acute respiratory alkalosis", "resaal", 1.5f, false, false,
         false, 2},
        {R::ChronicRespiratoryAlkalosis, "Chronic respiratory alkalosis", "rescal", 1.6f, false,
         false, true, 2},
    };
    std::set<R> listed;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::string(RuleName(row.rule)), row.name);
        EXPECT_EQ(std::string(CoefficientName(row.rule)), row.field);
        EXPECT_EQ(Coefficient(row.rule, kDistinct), row.coefficient);
        EXPECT_EQ(kDistinct.*CoefficientField(row.rule), row.coefficient);
        EXPECT_EQ(IsMetabolic(row.rule), row.metabolic);
        EXPECT_EQ(IsAcidosis(row.rule), row.acidosis);
        EXPECT_EQ(IsChronic(row.rule), row.chronic);
        EXPECT_EQ(BandLimit(row.rule), row.limit);
        listed.insert(row.rule);
    }
    // Every rule once, in the order above.
    EXPECT_EQ(listed.size(), kCompensationRules.size());
    for (std::size_t i = 0; i < kCompensationRules.size(); ++i)
        EXPECT_EQ(kCompensationRules[i], rows[i].rule);
}

TEST(CompensationRule, ExpectedValueAndExcessOfEachRule) {
    const CompensationFactors d;  // 1.2, 0.8, 0.1, 0.35, 0.2, 0.5
    const struct {
        const char* name;
        R rule;
        BloodGasStatus status;
        double expected;  // pCO2 for a metabolic rule, [HCO3] for a respiratory one
        double excess;    // more compensation than expected, the way the rule moves
        double distance;  // above or right of the line
    } rows[] = {
        // pCO2 40 - 1.2 x (24 - 12) = 25.6; it fell 10, 4.4 less than the 14.4 expected.
        {"metabolic acidosis 30/12", R::MetabolicAcidosis, TrialStatus(30, 12), 25.6, -4.4, 4.4},
        // pCO2 40 + 0.8 x (34 - 24) = 48, met exactly.
        {"metabolic alkalosis 48/34", R::MetabolicAlkalosis, TrialStatus(48, 34), 48, 0, 0},
        // pCO2 40 + 0.8 x 10 = 48; 52 rose 4 more than expected.
        {"metabolic alkalosis 52/34", R::MetabolicAlkalosis, TrialStatus(52, 34), 48, 4, 4},
        // [HCO3] 24 + 0.1 x (60 - 40) = 26.
        {"acute respiratory acidosis 60/26", R::AcuteRespiratoryAcidosis, TrialStatus(60, 26), 26,
         0, 0},
        // [HCO3] 24 + 0.35 x 20 = 31; 26 rose 5 less.
        {"chronic respiratory acidosis 60/26", R::ChronicRespiratoryAcidosis, TrialStatus(60, 26),
         31, -5, -5},
        // [HCO3] 24 - 0.2 x (40 - 20) = 20; 14 fell 10, 6 more than expected.
        {"acute respiratory alkalosis 20/14", R::AcuteRespiratoryAlkalosis, TrialStatus(20, 14), 20,
         6, -6},
        // [HCO3] 24 - 0.5 x 20 = 14; 20 fell 6 less.
        {"chronic respiratory alkalosis 20/20", R::ChronicRespiratoryAlkalosis, TrialStatus(20, 20),
         14, -6, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(ExpectedValue(row.rule, d, row.status), row.expected, 1e-5);
        EXPECT_NEAR(ExcessCompensation(row.rule, d, row.status), row.excess, 1e-5);
        EXPECT_NEAR(DistanceFromLine(row.rule, d, row.status), row.distance, 1e-5);
    }
}

// The classification compares the rule's single, not a double near it.
TEST(CompensationRule, TheExcessIsTheSingleThatTheClassificationCompares) {
    const CompensationFactors d;
    // 22.4 is held as 22.3999996: da = -1.6000004 - 0.4 is -2.0000005 in
    // singles, just beyond the limit.
    const BloodGasStatus hand{7.33f, 46.77f, 44, 22.4f};
    EXPECT_EQ(ExcessCompensation(R::AcuteRespiratoryAcidosis, d, hand), -2.0000005f);
    // 37/19: dp = 3 - 5 x 1.2 is exactly -3 in singles, on the limit and so
    // within; in double it would be -3.0000002, beyond.
    EXPECT_EQ(ExcessCompensation(R::MetabolicAcidosis, d, TrialStatus(37, 19)), -3.0f);

    // Over a grid, each test of the working is its rule's excess and limit.
    for (const CompensationFactors& f : {d, kDistinct}) {
        for (float pCO2 = 10; pCO2 <= 150; pCO2 += 7) {
            for (float HCO3 = 1; HCO3 <= 150; HCO3 += 3) {
                const BloodGasStatus s = TrialStatus(pCO2, HCO3);
                const StatusWorking w = WorkOutStatus(s, f);
                if (w.branch == Direction::None) continue;
                const bool acidosis = w.branch == Direction::Acidosis;
                const R metabolic = acidosis ? R::MetabolicAcidosis : R::MetabolicAlkalosis;
                const R acute =
                    acidosis ? R::AcuteRespiratoryAcidosis : R::AcuteRespiratoryAlkalosis;
                const R chronic =
                    acidosis ? R::ChronicRespiratoryAcidosis : R::ChronicRespiratoryAlkalosis;
                EXPECT_EQ(w.expectedpCO2, ExpectedValue(metabolic, f, s));
                EXPECT_EQ(w.expectedHCO3, ExpectedValue(acute, f, s));
                if (w.pCO2Test) {
                    EXPECT_EQ(w.pCO2Test->difference, ExcessCompensation(metabolic, f, s));
                    EXPECT_EQ(w.pCO2Test->limit, BandLimit(metabolic));
                }
                if (w.acuteTest) {
                    EXPECT_EQ(w.acuteTest->difference, ExcessCompensation(acute, f, s));
                    EXPECT_EQ(w.chronicTest->difference, ExcessCompensation(chronic, f, s));
                    EXPECT_EQ(w.chronicTest->limit, BandLimit(chronic));
                }
            }
        }
    }
}

// The drawn line is the rule's: the expectation lies on it, the distance
// from it is the excess signed for the plane, and the inverse finds it.
TEST(CompensationRule, TheDrawnLineIsTheRulesLine) {
    for (const R rule : kCompensationRules) {
        SCOPED_TRACE(RuleName(rule));
        const double k = Coefficient(rule, kDistinct);
        // A falling rule measures its changes downward from normal.
        const bool falls = IsMetabolic(rule) == IsAcidosis(rule);
        for (float pCO2 = 10; pCO2 <= 150; pCO2 += 11) {
            for (float HCO3 = 1; HCO3 <= 150; HCO3 += 13) {
                const BloodGasStatus s = TrialStatus(pCO2, HCO3);
                const double primary = IsMetabolic(rule) ? HCO3 : pCO2;
                EXPECT_NEAR(ExpectedValue(rule, kDistinct, s), LineValueAt(rule, k, primary), 1e-4);
                const double excess = ExcessCompensation(rule, kDistinct, s);
                EXPECT_NEAR(DistanceFromLine(rule, kDistinct, s), falls ? -excess : excess, 1e-4);
                EXPECT_NEAR(LinePrimaryAt(rule, k, LineValueAt(rule, k, primary)), primary, 1e-9);
            }
        }
        // Every line runs through the normal point.
        const double normalPrimary = IsMetabolic(rule) ? kNormalHCO3 : kNormalpCO2;
        EXPECT_EQ(LineValueAt(rule, k, normalPrimary), IsMetabolic(rule) ? 40.0 : 24.0);
    }
}

}  // namespace
}  // namespace tolvane
