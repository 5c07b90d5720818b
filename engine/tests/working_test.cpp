// SPDX-License-Identifier: GPL-3.0-or-later
// The working of an interpretation: the numbers behind each decision, and
// the record that InterpretStatus turns into its text.
#include "engine/working.h"

#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/diagnosis.h"
#include "engine/interpretation.h"
#include "engine/testing/trial_status.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

// The text of the working's record as InterpretStatus would give it.
std::string TextOf(const StatusWorking& w) {
    return w.record ? GetDiagnos(*w.record, "\r\n") : std::string(kUnknownStatusText);
}

TEST(WorkOutStatus, TheReferenceCasesWithTheirHypotheses) {
    enum Test { None, Acute = 1, Chronic = 2, PCO2 = 4 };
    const struct {
        float pCO2, HCO3;
        WorkingRoute route;
        float Hm, Hr;
        Origin origin;
        int tests;
    } rows[] = {
        {25, 10, WorkingRoute::Acidosis, 55.91f, 26.67f, Origin::Metabolic, PCO2},
        {30, 12, WorkingRoute::Acidosis, 51.41f, 31.30f, Origin::Metabolic, PCO2},
        {48, 34, WorkingRoute::Alkalosis, 34.02f, 45.00f, Origin::Metabolic, PCO2},
        {60, 26, WorkingRoute::Acidosis, 39.30f, 55.38f, Origin::Respiratory, Acute | Chronic},
        {55, 30, WorkingRoute::Acidosis, 37.92f, 51.76f, Origin::Respiratory, Acute | Chronic},
        {20, 14, WorkingRoute::Alkalosis, 55.09f, 24.00f, Origin::Respiratory, Acute | Chronic},
        {20, 20, WorkingRoute::Alkalosis, 44.34f, 24.00f, Origin::Respiratory, Acute | Chronic},
        {40, 24, WorkingRoute::Acidosis, 40.17f, 40.00f, Origin::Metabolic, PCO2},
    };
    const CompensationFactors d;
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.pCO2 << "/" << row.HCO3);
        const BloodGasStatus status = TrialStatus(row.pCO2, row.HCO3);
        const StatusWorking w = WorkOutStatus(status, d);
        EXPECT_EQ(w.route, row.route);
        EXPECT_EQ(w.branch, w.record->Direction);
        EXPECT_NEAR(w.Hm, row.Hm, 0.005);
        EXPECT_NEAR(w.Hr, row.Hr, 0.005);
        const bool acidosis = row.route == WorkingRoute::Acidosis;
        EXPECT_FLOAT_EQ(w.Dm, acidosis ? w.Hm - 40.0f : 40.0f - w.Hm);
        EXPECT_FLOAT_EQ(w.Dr, acidosis ? w.Hr - 40.0f : 40.0f - w.Hr);
        ASSERT_TRUE(w.record.has_value());
        EXPECT_EQ(w.record->Origin, row.origin);
        EXPECT_EQ(w.acuteTest.has_value(), (row.tests & Acute) != 0);
        EXPECT_EQ(w.chronicTest.has_value(), (row.tests & Chronic) != 0);
        EXPECT_EQ(w.pCO2Test.has_value(), (row.tests & PCO2) != 0);
        EXPECT_EQ(TextOf(w), InterpretStatus(status, d, "\r\n"));
    }
}

TEST(WorkOutStatus, TheMixedTestsCarryTheirDifferenceAndLimit) {
    const CompensationFactors d;
    // 60/26: acute da = 26 - 24 - 20 x 0.1 = 0, chronic dc = 26 - 24 - 0.35 x 20 = -5.
    const StatusWorking resp = WorkOutStatus(TrialStatus(60, 26), d);
    ASSERT_TRUE(resp.acuteTest && resp.chronicTest);
    EXPECT_NEAR(resp.acuteTest->difference, 0.0f, 1e-5);
    EXPECT_EQ(resp.acuteTest->limit, 2.0f);
    EXPECT_FALSE(resp.acuteTest->mixed);
    EXPECT_NEAR(resp.chronicTest->difference, -5.0f, 1e-5);
    EXPECT_TRUE(resp.chronicTest->mixed);
    EXPECT_EQ(resp.chronicTest->direction, Direction::Acidosis);

    // 30/12: dp = 40 - 30 - 12 x 1.2 = -4.4, a pCO2 higher than expected.
    const StatusWorking met = WorkOutStatus(TrialStatus(30, 12), d);
    ASSERT_TRUE(met.pCO2Test);
    EXPECT_NEAR(met.pCO2Test->difference, -4.4f, 1e-5);
    EXPECT_EQ(met.pCO2Test->limit, 3.0f);
    EXPECT_TRUE(met.pCO2Test->mixed);
    EXPECT_EQ(met.pCO2Test->direction, Direction::Acidosis);

    // Exactly on the limit is no second disorder: acidosis dp exactly -3 at 37/19.
    const StatusWorking edge = WorkOutStatus(TrialStatus(37, 19), d);
    ASSERT_TRUE(edge.pCO2Test);
    EXPECT_EQ(edge.pCO2Test->difference, -3.0f);
    EXPECT_FALSE(edge.pCO2Test->mixed);
    EXPECT_FALSE(edge.record->Mixed);

    // Alkalosis differences point the other way: 20/20 has dc = 24 - 20 - 0.5 x 20 = -6,
    // more bicarbonate than expected, a metabolic alkalosis on top.
    const StatusWorking alk = WorkOutStatus(TrialStatus(20, 20), d);
    ASSERT_TRUE(alk.chronicTest);
    EXPECT_NEAR(alk.chronicTest->difference, -6.0f, 1e-5);
    EXPECT_EQ(alk.chronicTest->direction, Direction::Alkalosis);
}

TEST(WorkOutStatus, TheRoutesAtpH740AndBeyondClassification) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CompensationFactors acuteOne;
    acuteOne.resaac = 1.0f;
    CompensationFactors alkaliTwo;
    alkaliTwo.resaal = 2.0f;
    const CompensationFactors d;
    const struct {
        const char* name;
        BloodGasStatus status;
        CompensationFactors factors;
        WorkingRoute route;
        bool record;
    } rows[] = {
        {"start-up status", {7.4f, 40, 40, 24}, d, WorkingRoute::Normal, true},
        {"pH 7.40, pCO2 41", {7.4f, 40, 41, 24}, d, WorkingRoute::UnknownAtNormalpH, false},
        {"pH 7.40, pCO2 55", {7.4f, 40, 55, 33}, d, WorkingRoute::AcidosisAtNormalpH, true},
        {"acidosis at pCO2 16 with resaac 1", TrialStatus(16, 5), acuteOne,
         WorkingRoute::ZeroExpectedHCO3, false},
        {"alkalosis at pCO2 28 with resaal 2", TrialStatus(28, 30), alkaliTwo,
         WorkingRoute::ZeroExpectedHCO3, false},
        {"no bicarbonate", {7.0f, 100, 40, 0}, d, WorkingRoute::Unclassifiable, false},
        {"pH not a number", {nan, 40, 40, 24}, d, WorkingRoute::Unclassifiable, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const StatusWorking w = WorkOutStatus(row.status, row.factors);
        EXPECT_EQ(w.route, row.route);
        EXPECT_EQ(w.record.has_value(), row.record);
        EXPECT_EQ(TextOf(w), InterpretStatus(row.status, row.factors, "\r\n"));
    }
}

TEST(WorkOutStatus, AZeroExpectationNamesItsCoefficient) {
    CompensationFactors f;
    f.resaac = 1.0f;
    const StatusWorking acid = WorkOutStatus(TrialStatus(16, 5), f);
    EXPECT_EQ(acid.expectedHCO3, 0.0f);
    EXPECT_EQ(acid.branch, Direction::Acidosis);
    EXPECT_EQ(acid.respiratoryCoefficient, 1.0f);
    EXPECT_NEAR(acid.expectedpCO2, 40 - 1.2 * 19, 1e-4);
    EXPECT_FALSE(acid.acuteTest || acid.chronicTest || acid.pCO2Test);

    f = CompensationFactors{};
    f.resaal = 2.0f;
    const StatusWorking alk = WorkOutStatus(TrialStatus(28, 30), f);
    EXPECT_EQ(alk.expectedHCO3, 0.0f);
    EXPECT_EQ(alk.branch, Direction::Alkalosis);
    EXPECT_EQ(alk.respiratoryCoefficient, 2.0f);
}

TEST(WorkOutStatus, ATieRunsNoMixedTest) {
    // Over a grid of trial statuses: an origin exactly where the two
    // deviations differ, and on a tie no origin and no mixed test.
    const CompensationFactors d;
    for (float pCO2 = 10; pCO2 <= 150; pCO2 += 1) {
        for (float HCO3 = 1; HCO3 <= 150; HCO3 += 1) {
            const StatusWorking w = WorkOutStatus(TrialStatus(pCO2, HCO3), d);
            if (!w.record || w.record->Direction == Direction::None) continue;
            if (w.Dr == w.Dm) {
                EXPECT_EQ(w.record->Origin, Origin::None);
                EXPECT_FALSE(w.acuteTest || w.chronicTest || w.pCO2Test);
            } else {
                EXPECT_NE(w.record->Origin, Origin::None);
            }
        }
    }
}

}  // namespace
}  // namespace tolvane
