// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/interpretation.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/testing/trial_status.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

BloodGasStatus AtNormalpH(float pCO2, float HCO3) { return {7.4f, 40.0f, pCO2, HCO3}; }

CompensationFactors AllFactors(float value) { return {value, value, value, value, value, value}; }

const std::string kMetAcid = "Primary Metabolic acidosis";
const std::string kMetAlk = "Primary Metabolic alkalosis";
const std::string kWithRespAcid = "\r\nMixed with respiratory acidosis";
const std::string kWithRespAlk = "\r\nMixed with respiratory alkalosis";
const std::string kAcuteAcid = "(I) Acute primary respiratory acidosis";
const std::string kChronicAcid = "\r\n\r\n(II) Chronic primary respiratory acidosis";
const std::string kAcuteAlk = "(I) Acute primary respiratory alkalosis";
const std::string kChronicAlk = "\r\n\r\n(II) Chronic primary respiratory alkalosis";
const std::string kWithMetAcid = "\r\nMixed with metabolic acidosis";
const std::string kWithMetAlk = "\r\nMixed with metabolic alkalosis";

struct Row {
    const char* name;
    BloodGasStatus status;
    CompensationFactors factors;
    std::string expected;
};

void CheckRows(const Row* begin, const Row* end) {
    for (const Row* row = begin; row != end; ++row) {
        SCOPED_TRACE(row->name);
        EXPECT_EQ(InterpretStatus(row->status, row->factors, "\r\n"), row->expected);
    }
}

TEST(InterpretStatus, ReferenceTable) {
    const CompensationFactors d;
    const Row rows[] = {
        {"25/10", TrialStatus(25, 10), d, kMetAcid},
        {"30/12", TrialStatus(30, 12), d, kMetAcid + kWithRespAcid},
        {"48/34", TrialStatus(48, 34), d, kMetAlk},
        {"60/26", TrialStatus(60, 26), d, kAcuteAcid + kChronicAcid + kWithMetAcid},
        {"55/30", TrialStatus(55, 30), d, kAcuteAcid + kWithMetAlk + kChronicAcid},
        {"20/14", TrialStatus(20, 14), d, kAcuteAlk + kWithMetAcid + kChronicAlk},
        {"20/20", TrialStatus(20, 20), d, kAcuteAlk + kChronicAlk + kWithMetAlk},
        // Henderson's 24.1 puts 40/24 at pH 7.396, and the metabolic
        // deviation 0.17 beats the respiratory 0.
        {"40/24", TrialStatus(40, 24), d, kMetAcid},
    };
    CheckRows(std::begin(rows), std::end(rows));

    const struct {
        float pCO2, HCO3, pH;
    } pHs[] = {{25, 10, 7.220f}, {30, 12, 7.220f}, {48, 34, 7.468f}, {60, 26, 7.255f},
               {55, 30, 7.355f}, {20, 14, 7.463f}, {20, 20, 7.618f}, {40, 24, 7.396f}};
    for (const auto& p : pHs) {
        SCOPED_TRACE(p.pCO2);
        EXPECT_NEAR(TrialStatus(p.pCO2, p.HCO3).pH, p.pH, 0.0005);
    }
}

TEST(InterpretStatus, ThresholdsAreExclusive) {
    // Each pair below lands exactly on a threshold in single precision; its
    // neighbour one unit further crosses it.
    const CompensationFactors d;
    const Row rows[] = {
        {"acidosis dp exactly -3", TrialStatus(37, 19), d, kMetAcid},
        {"acidosis dp -4", TrialStatus(38, 19), d, kMetAcid + kWithRespAcid},
        {"acidosis dp -2", TrialStatus(36, 19), d, kMetAcid},
        {"acidosis dp exactly +3", TrialStatus(25, 14), d, kMetAcid},
        {"acidosis dp +4", TrialStatus(24, 14), d, kMetAcid + kWithRespAlk},
        {"acidosis dc exactly 2", TrialStatus(80, 40), d, kAcuteAcid + kWithMetAlk + kChronicAcid},
        {"acidosis dc 3", TrialStatus(80, 41), d,
         kAcuteAcid + kWithMetAlk + kChronicAcid + kWithMetAlk},
        {"acidosis da exactly -2", TrialStatus(130, 31), d,
         kAcuteAcid + kChronicAcid + kWithMetAcid},
        {"acidosis da -3", TrialStatus(130, 30), d,
         kAcuteAcid + kWithMetAcid + kChronicAcid + kWithMetAcid},
        {"alkalosis da exactly 2", TrialStatus(30, 20), d, kAcuteAlk + kChronicAlk},
        {"alkalosis da 3", TrialStatus(30, 19), d, kAcuteAlk + kWithMetAcid + kChronicAlk},
        {"alkalosis dp exactly 3", TrialStatus(51, 34), d, kMetAlk},
        {"alkalosis dp 4", TrialStatus(52, 34), d, kMetAlk + kWithRespAcid},
    };
    CheckRows(std::begin(rows), std::end(rows));
}

TEST(InterpretStatus, NormalpH) {
    const CompensationFactors d;
    const Row rows[] = {
        {"start-up status", AtNormalpH(40, 24), d, "Normal acid base balance"},
        {"pCO2 41", AtNormalpH(41, 24), d, "Unknown acid-base status"},
        {"pCO2 41, HCO3 24.8", AtNormalpH(41, 24.8f), d, "Unknown acid-base status"},
        {"HCO3 24.8", AtNormalpH(40, 24.8f), d, "Unknown acid-base status"},
        {"pCO2 54", AtNormalpH(54, 24), d, "Unknown acid-base status"},
        // From pCO2 55 a normal pH is read as a compensated acidosis.
        {"pCO2 55", AtNormalpH(55, 24), d, kAcuteAcid + kChronicAcid + kWithMetAcid},
        {"pCO2 55, HCO3 24.8", AtNormalpH(55, 24.8f), d, kAcuteAcid + kChronicAcid + kWithMetAcid},
        {"pCO2 80, HCO3 40", AtNormalpH(80, 40), d, kAcuteAcid + kWithMetAlk + kChronicAcid},
        // The low side has no such rule: a consistent low pCO2 and low HCO3
        // at a normal pH stays unclassified.
        {"pCO2 25, HCO3 15", AtNormalpH(25, 15), d, "Unknown acid-base status"},
    };
    CheckRows(std::begin(rows), std::end(rows));
}

TEST(InterpretStatus, TiedHypothesesLeaveOriginNone) {
    // With these coefficients Hm and Hr come out as the same single.
    CompensationFactors f;
    f.metac = 1.67f;
    f.resaac = 0.55f;
    const BloodGasStatus s = TrialStatus(42, 22);
    const auto record = ClassifyStatus(s, f);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Direction, Direction::Acidosis);
    EXPECT_EQ(record->Origin, Origin::None);
    EXPECT_FALSE(record->Mixed);
    EXPECT_FALSE(record->ChronicMixed);
    EXPECT_EQ(InterpretStatus(s, f, "\r\n"), kAcuteAcid + kChronicAcid);

    // One step of metac away the tie breaks.
    f.metac = 1.68f;
    EXPECT_NE(ClassifyStatus(s, f)->Origin, Origin::None);
}

TEST(InterpretStatus, ExtremeCoefficients) {
    CompensationFactors acuteAcid1;
    acuteAcid1.resaac = 1.0f;
    CompensationFactors acuteAcid2;
    acuteAcid2.resaac = 2.0f;
    CompensationFactors acuteAlk2;
    acuteAlk2.resaal = 2.0f;
    const Row rows[] = {
        // The acute expectation of HCO3, the divisor of Hr, is exactly zero.
        {"zero divisor, acidosis, resaac 1", TrialStatus(16, 5), acuteAcid1,
         "Unknown acid-base status"},
        {"zero divisor, acidosis, resaac 2", TrialStatus(28, 5), acuteAcid2,
         "Unknown acid-base status"},
        {"zero divisor, alkalosis, resaal 2", TrialStatus(28, 24), acuteAlk2,
         "Unknown acid-base status"},
        // A negative divisor gives a negative Hr and runs on as written.
        {"negative divisor, acidosis", TrialStatus(10, 5), acuteAcid1, kMetAcid + kWithRespAlk},
        {"negative divisor, alkalosis", TrialStatus(20, 24), acuteAlk2,
         kAcuteAlk + kWithMetAlk + kChronicAlk + kWithMetAlk},
        {"all 0.01, acidosis", TrialStatus(30, 12), AllFactors(0.01f), kMetAcid + kWithRespAlk},
        {"all 2.00, acidosis", TrialStatus(30, 12), AllFactors(2.0f),
         kAcuteAcid + kWithMetAlk + kChronicAcid + kWithMetAlk},
        {"all 0.01, alkalosis", TrialStatus(48, 34), AllFactors(0.01f), kMetAlk + kWithRespAcid},
    };
    CheckRows(std::begin(rows), std::end(rows));
}

TEST(InterpretStatus, NonFiniteOrEmptyInputsAreUnknown) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CompensationFactors nanFactor;
    nanFactor.rescal = nan;
    const CompensationFactors d;
    const Row rows[] = {
        {"NaN pH", {nan, 40, 40, 24}, d, "Unknown acid-base status"},
        {"infinite pCO2", {7.2f, 40, inf, 24}, d, "Unknown acid-base status"},
        {"NaN HCO3", {7.5f, 40, 40, nan}, d, "Unknown acid-base status"},
        {"no bicarbonate", {7.2f, 40, 40, 0}, d, "Unknown acid-base status"},
        {"NaN coefficient", TrialStatus(20, 20), nanFactor, "Unknown acid-base status"},
    };
    CheckRows(std::begin(rows), std::end(rows));
}

TEST(InterpretStatus, ReadsSharedState) {
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    AppState.Status = TrialStatus(30, 12);
    EXPECT_EQ(InterpretStatus(), kMetAcid + kWithRespAcid);
    AppState.Factors = AllFactors(0.01f);
    EXPECT_EQ(InterpretStatus(), kMetAcid + kWithRespAlk);
    AppState.CRLF = std::string(1, '#');  // not a literal: GCC 12 -O3 false -Wrestrict (bug 105329)
    EXPECT_EQ(InterpretStatus(), "Primary Metabolic acidosis#Mixed with respiratory alkalosis");
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
}

}  // namespace
}  // namespace tolvane
