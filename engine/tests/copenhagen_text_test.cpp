// SPDX-License-Identifier: GPL-3.0-or-later
// The Copenhagen reading in words: the working line by line, no rounded
// number on the wrong side of the limit it is compared with, and the
// agreement with the program's own reading of the same status.
#include "engine/copenhagen_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/trial_status.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST(CopenhagenLines, SetOutTheWorkingOfARespiratoryAcidosis) {
    const BloodGasStatus s = TrialStatus(60, 26);
    const std::vector<std::string> expected = {
        "Copenhagen reading",
        "SBE = 0.93 x ([HCO3] - 24.4 + 14.8 x (pH - 7.40)) = 0.93 x (26 - 24.4 + 14.8 x "
        "(7.254805 - 7.40)) = -0.51 mmol/L",
        "Metabolic component: SBE -0.51 mmol/L, within -2 to +2: none.",
        "Respiratory component: pCO2 60 mmHg, above 45: respiratory acidosis.",
        "pH 7.25 is below 7.40: the acidosis side.",
        "Primary: respiratory acidosis, the component on the side of the pH.",
        "Acute rule: expected SBE = 0 x (60 - 40) = 0 mmol/L; observed minus expected = -0.51 "
        "mmol/L, within -2 to +2: expected compensation.",
        "Chronic rule: expected SBE = 0.4 x (60 - 40) = 8 mmol/L; observed minus expected = "
        "-8.51 mmol/L, beyond -2: mixed with metabolic acidosis.",
        "Verdict: acute: expected compensation; chronic: mixed with metabolic acidosis.",
        "The two readings agree: a primary respiratory acidosis (acute: expected compensation; "
        "chronic: mixed with metabolic acidosis).",
    };
    EXPECT_EQ(CopenhagenLines(ReadCopenhagen(s, {}), WorkOutStatus(s, {})), expected);
}

TEST(CopenhagenLines, AMetabolicPrimaryShowsItsRuleOnpCO2) {
    // 30/12: SBE about -14.0, expected pCO2 about 26.0, observed 30.
    const BloodGasStatus s = TrialStatus(30, 12);
    const std::string text = Joined(CopenhagenLines(ReadCopenhagen(s, {}), WorkOutStatus(s, {})));
    EXPECT_NE(text.find("Primary: metabolic acidosis, the component on the side of the pH."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Rule of the metabolic acidosis: expected pCO2 = 40 + 1 x SBE = 25.99 "
                        "mmHg (SBE -14.01); observed minus expected = 4.01 mmHg, beyond +3: "
                        "mixed with respiratory acidosis."),
              std::string::npos)
        << text;
}

// A number shown beside a limit: the text around it, and whether the value
// held lies beyond the limit.
struct HonestyRow {
    const char* name;
    float pH;
    float pCO2;
    double sbe;
    const char* before;  // the text just before the number, its last place in the text
    double limit;
    int side;  // of the value held against the limit: -1 below, 0 on it, +1 above
};

const HonestyRow kHonestyRows[] = {
    {"SbeJustBelowMinus2", 7.39f, 40, std::nextafter(-2.0, -3.0), "SBE ", -2.0, -1},
    {"SbeExactlyMinus2", 7.39f, 40, -2.0, "SBE ", -2.0, 0},
    {"SbeJustAbovePlus2", 7.41f, 40, std::nextafter(2.0, 3.0), "SBE ", 2.0, 1},
    {"SbeJustBelowPlus2", 7.41f, 40, 2.0 - 1e-9, "SBE ", 2.0, -1},
    {"pCO2JustAbove45", 7.35f, std::nextafter(45.0f, 46.0f), 0.0, "pCO2 ", 45.0, 1},
    {"pCO2JustBelow35", 7.45f, std::nextafter(35.0f, 34.0f), 0.0, "pCO2 ", 35.0, -1},
    // Chronic rule at pCO2 just above 45: the expectation lies just beyond 2
    // above the SBE of 0, and the difference just beyond -2.
    {"ChronicExpectationJustBeyond2", 7.35f, std::nextafter(45.0f, 46.0f), 0.0,
     "Chronic rule: expected SBE = 0.4 x (45.000004 - 40) = ", 2.0, 1},
    {"ChronicDifferenceJustBeyondMinus2", 7.35f, std::nextafter(45.0f, 46.0f), 0.0,
     "observed minus expected = ", -2.0, -1},
    // Metabolic acidosis, expected pCO2 30: a difference a hair under 3 is within.
    {"pCO2DifferenceJustUnder3", 7.30f, 33, -10.0 + 1e-9, "observed minus expected = ", 3.0, -1},
};

class HonestNumbers : public ::testing::TestWithParam<HonestyRow> {};

TEST_P(HonestNumbers, NoRoundedNumberLiesOnTheWrongSideOfItsLimit) {
    const HonestyRow& row = GetParam();
    const CopenhagenReading r = ReadCopenhagen(row.pH, row.pCO2, row.sbe, {});
    const std::string text = Joined(CopenhagenLines(r, WorkOutStatus(BloodGasStatus{}, {})));
    const auto at = text.rfind(row.before);
    ASSERT_NE(at, std::string::npos) << text;
    const char* number = text.c_str() + at + std::string(row.before).size();
    char* end = nullptr;
    const double shown = std::strtod(number, &end);
    ASSERT_NE(end, number) << text;
    EXPECT_EQ((shown > row.limit) - (shown < row.limit), row.side) << text;
    // More digits than the usual two are said to be the value held.
    const bool extended = std::string(end).rfind(" (the value held", 0) == 0;
    EXPECT_EQ(extended, std::fabs(shown - std::round(shown * 100) / 100) > 0) << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, HonestNumbers, ::testing::ValuesIn(kHonestyRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopenhagenLines, AValueOnItsLimitIsSaidToCountAsWithin) {
    const std::string sbe = Joined(
        CopenhagenLines(ReadCopenhagen(7.39f, 40, -2.0, {}), WorkOutStatus(BloodGasStatus{}, {})));
    EXPECT_NE(sbe.find("SBE -2 mmol/L, within -2 to +2 (the limit itself counts as within)"),
              std::string::npos)
        << sbe;
    const std::string pCO2 = Joined(
        CopenhagenLines(ReadCopenhagen(7.35f, 45, 0.0, {}), WorkOutStatus(BloodGasStatus{}, {})));
    EXPECT_NE(pCO2.find("pCO2 45 mmHg, within 35 to 45 (the limit itself counts as within)"),
              std::string::npos)
        << pCO2;
}

// An expectation past a body's limit: the rule's line, and the verdict.
struct BodyLimitRow {
    const char* name;
    float pH;
    float pCO2;
    double sbe;
    double acidosisSlope;
    const char* rule;  // the end of the rule's line
    const char* verdict;
};

const BodyLimitRow kBodyLimitRows[] = {
    // A pCO2 of 20 at an SBE of -35: breathing takes the pCO2 no lower than
    // 10, and 20 is plainly above it.
    {"PlainlyAboveTheFloor", 6.90f, 20, -35.0, 1.0,
     "expected pCO2 = 40 + 1 x SBE = 5 mmHg (SBE -35), below what bodies do (10 to 55 mmHg), so "
     "judged against the limit of 10 mmHg: observed minus limit = 10 mmHg, beyond +3: mixed with "
     "respiratory acidosis.",
     "Verdict: mixed with respiratory acidosis, judged against the body's limit."},
    {"NearTheFloor", 6.90f, 12, -35.0, 1.0,
     "expected pCO2 = 40 + 1 x SBE = 5 mmHg (SBE -35), below what bodies do (10 to 55 mmHg), so "
     "judged against the limit of 10 mmHg: observed minus limit = 2 mmHg and observed minus "
     "expected = 7 mmHg, neither beyond +3 from the limit nor beyond -3 from the expectation: no "
     "second disorder is judged.",
     "Verdict: expectation outside what bodies do."},
    {"PlainlyBelowTheCeiling", 7.70f, 45, 40.0, 1.0,
     "expected pCO2 = 40 + 0.6 x SBE = 64 mmHg (SBE 40), above what bodies do (10 to 55 mmHg), so "
     "judged against the limit of 55 mmHg: observed minus limit = -10 mmHg, beyond -3: mixed with "
     "respiratory alkalosis.",
     "Verdict: mixed with respiratory alkalosis, judged against the body's limit."},
    // Beyond the limit, and farther still beyond the expectation.
    {"PlainlyBeyondTheExpectation", 7.47f, 134, 66.6, 1.0,
     "expected pCO2 = 40 + 0.6 x SBE = 79.96 mmHg (SBE 66.6), above what bodies do (10 to 55 "
     "mmHg): observed minus expected = 54.04 mmHg, beyond +3 even from the expectation: mixed "
     "with respiratory acidosis.",
     "Verdict: mixed with respiratory acidosis, beyond an expectation past the body's limit."},
    {"BetweenTheCeilingAndTheExpectation", 7.70f, 60, 40.0, 1.0,
     "expected pCO2 = 40 + 0.6 x SBE = 64 mmHg (SBE 40), above what bodies do (10 to 55 mmHg), so "
     "judged against the limit of 55 mmHg: observed minus limit = 5 mmHg and observed minus "
     "expected = -4 mmHg, neither beyond -3 from the limit nor beyond +3 from the expectation: no "
     "second disorder is judged.",
     "Verdict: expectation outside what bodies do."},
    // An infinite slope gives no expectation to put beside a limit.
    {"NoFiniteExpectation", 7.25f, 34, -10.0, std::numeric_limits<double>::infinity(),
     "mmHg (SBE -10), outside what bodies do (10 to 55 mmHg): no second disorder is judged.",
     "Verdict: expectation outside what bodies do."},
};

class BodyLimits : public ::testing::TestWithParam<BodyLimitRow> {};

TEST_P(BodyLimits, AreUsedOnTheSideWhereTheyArePlainAndSaidToBe) {
    const BodyLimitRow& row = GetParam();
    CopenhagenCoefficients k;
    k.metabolicAcidosis = row.acidosisSlope;
    const std::string text = Joined(CopenhagenLines(ReadCopenhagen(row.pH, row.pCO2, row.sbe, k),
                                                    WorkOutStatus(BloodGasStatus{}, {})));
    EXPECT_NE(text.find(row.rule), std::string::npos) << text;
    EXPECT_NE(text.find(row.verdict), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, BodyLimits, ::testing::ValuesIn(kBodyLimitRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Both components within their ranges and the pH beyond 7.35 to 7.45.
TEST(CopenhagenLines, APHOutsideItsRangeIsNeverANormalBalance) {
    const struct {
        float pCO2;
        float HCO3;
        const char* primary;
        const char* verdict;
    } rows[] = {
        {45, 23.45f,
         "Primary: none; both components are within their normal ranges, but pH 7.33 is below "
         "7.35: an acidaemia, with both components at the edge of their ranges (pCO2 45 mmHg "
         "towards acidosis, SBE -1.78 mmol/L towards acidosis), which together move the pH out "
         "of its range.",
         "Verdict: acidaemia with both components at the edge of their ranges, no primary."},
        {35, 25.38f,
         "Primary: none; both components are within their normal ranges, but pH 7.48 is above "
         "7.45: an alkalaemia, with both components at the edge of their ranges (pCO2 35 mmHg "
         "towards alkalosis, SBE 1.99 mmol/L towards alkalosis), which together move the pH out "
         "of its range.",
         "Verdict: alkalaemia with both components at the edge of their ranges, no primary."},
    };
    for (const auto& row : rows) {
        const BloodGasStatus s = TrialStatus(row.pCO2, row.HCO3);
        const std::string text =
            Joined(CopenhagenLines(ReadCopenhagen(s, {}), WorkOutStatus(s, {})));
        EXPECT_NE(text.find(row.primary), std::string::npos) << text;
        EXPECT_NE(text.find(row.verdict), std::string::npos) << text;
        EXPECT_EQ(text.find("normal acid-base balance"), std::string::npos) << text;
    }
}

// A status, as a trial draws it or as given, and how the two readings meet.
struct AgreementRow {
    const char* name;
    BloodGasStatus status;
    const char* agreement;  // the start of the agreement line
};

BloodGasStatus AtpH740(float pCO2, float HCO3) {
    BloodGasStatus s;
    s.pCO2 = pCO2;
    s.HCO3 = HCO3;
    s.H = static_cast<float>(ExpectedH(pCO2, HCO3));
    return s;  // pH left at 7.4
}

const AgreementRow kAgreementRows[] = {
    {"RespiratoryAcidosisChronicMixed", TrialStatus(60, 26),
     "The two readings agree: a primary respiratory acidosis (acute: expected compensation; "
     "chronic: mixed with metabolic acidosis)."},
    {"MetabolicAcidosisMixed", TrialStatus(30, 12),
     "The two readings agree: a primary metabolic acidosis, mixed with respiratory acidosis."},
    {"MetabolicAcidosisCompensated", TrialStatus(12, 3),
     "The two readings agree: a primary metabolic acidosis, expected compensation."},
    {"NormalPoint", BloodGasStatus{}, "The two readings agree: a normal acid-base balance."},
    // 0.8 mmHg per mmol/L of bicarbonate against 0.6 per mmol/L of base.
    {"MetabolicAlkalosisPartsOnTheSecond", TrialStatus(39, 27),
     "The two readings part on the second disorder: the bicarbonate rules find a primary "
     "metabolic alkalosis, mixed with respiratory alkalosis; the base-excess rules find a "
     "primary metabolic alkalosis, expected compensation."},
    {"MetabolicAcidosisPartsOnTheSecond", TrialStatus(13, 4),
     "The two readings part on the second disorder: the bicarbonate rules find a primary "
     "metabolic acidosis, expected compensation; the base-excess rules find a primary metabolic "
     "acidosis, mixed with respiratory alkalosis."},
    // The same two disorders, the primary and the second swapped.
    {"PrimaryAndSecondSwapped", TrialStatus(42, 22),
     "The two readings find the same two disorders, respiratory acidosis and metabolic "
     "acidosis, named in another order: the bicarbonate rules find a primary respiratory acidosis "
     "(acute: mixed with metabolic acidosis; chronic: mixed with metabolic acidosis); the "
     "base-excess rules find a primary metabolic acidosis, mixed with respiratory acidosis."},
    // The same two disorders, one of them primary against both combined.
    {"CombinedAgainstAMixedMetabolicPrimary", TrialStatus(46, 10),
     "The two readings find the same two disorders, metabolic acidosis and respiratory "
     "acidosis, named in another order: the bicarbonate rules find a primary metabolic acidosis, "
     "mixed with respiratory acidosis; the base-excess rules find a combined respiratory and "
     "metabolic acidosis with no primary."},
    {"CombinedAgainstAMixedRespiratoryPrimary", TrialStatus(60, 15),
     "The two readings find the same two disorders, respiratory acidosis and metabolic "
     "acidosis, named in another order: the bicarbonate rules find a primary respiratory acidosis "
     "(acute: mixed with metabolic acidosis; chronic: mixed with metabolic acidosis); the "
     "base-excess rules find a combined respiratory and metabolic acidosis with no primary."},
    {"CombinedAlkalosisAgainstAMixedRespiratoryPrimary", TrialStatus(30, 35),
     "The two readings find the same two disorders, respiratory alkalosis and metabolic "
     "alkalosis, named in another order: the bicarbonate rules find a primary respiratory "
     "alkalosis (acute: mixed with metabolic alkalosis; chronic: mixed with metabolic "
     "alkalosis); the base-excess rules find a combined respiratory and metabolic alkalosis with "
     "no primary."},
    // The acute reading names one disorder only: not the same two.
    {"CombinedAgainstAPrimaryMixedOnlyWhenChronic", TrialStatus(50, 23.2f),
     "The two readings part on the primary disorder: the bicarbonate rules find a primary "
     "respiratory acidosis (acute: expected compensation; chronic: mixed with metabolic "
     "acidosis); the base-excess rules find a combined respiratory and metabolic acidosis with no "
     "primary."},
    {"AcidaemiaAtTheEdgesAgainstARespiratoryPrimary", TrialStatus(45, 23.45f),
     "The two readings part on the primary disorder: the bicarbonate rules find a primary "
     "respiratory acidosis (acute: expected compensation; chronic: mixed with metabolic "
     "acidosis); the base-excess rules find an acidaemia with both components at the edge of "
     "their ranges and no primary."},
    // Judged against the floor of pCO2, the second disorder is the program's.
    {"AgreeWhereTheBodysLimitJudges", TrialStatus(25, 2.5f),
     "The two readings agree: a primary metabolic acidosis, mixed with respiratory acidosis."},
    {"NormalAgainstARespiratoryPrimary", TrialStatus(35, 23),
     "The two readings part on the primary disorder: the bicarbonate rules find a primary "
     "respiratory alkalosis (acute: expected compensation; chronic: expected compensation); the "
     "base-excess rules find a normal acid-base balance."},
    {"OppositeSide", TrialStatus(35, 22),
     "The two readings part on the primary disorder: the bicarbonate rules find a primary "
     "respiratory alkalosis (acute: expected compensation; chronic: expected compensation); the "
     "base-excess rules find no primary, the abnormal component lying against the pH."},
    {"UnknownAtpH740", AtpH740(41, 24.5f),
     "The two readings part on the primary disorder: the bicarbonate rules find no "
     "classification (Unknown acid-base status); the base-excess rules find a normal acid-base "
     "balance."},
    {"AcidosisAtpH740", AtpH740(60, 36),
     "The two readings part on the primary disorder: the bicarbonate rules find a primary "
     "respiratory acidosis"},
};

class CopenhagenAgreement : public ::testing::TestWithParam<AgreementRow> {};

TEST_P(CopenhagenAgreement, SaysWhetherAndWhereTheReadingsPart) {
    const AgreementRow& row = GetParam();
    const CopenhagenReading r = ReadCopenhagen(row.status, {});
    const StatusWorking w = WorkOutStatus(row.status, {});
    const std::string text = CopenhagenAgreementText(r, w);
    EXPECT_EQ(text.rfind(row.agreement, 0), 0u) << text;
    EXPECT_EQ(CopenhagenAgrees(r, w), text.rfind("The two readings agree", 0) == 0);
    EXPECT_EQ(CopenhagenLines(r, w).back(), text);
}

INSTANTIATE_TEST_SUITE_P(Rows, CopenhagenAgreement, ::testing::ValuesIn(kAgreementRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopenhagenAgreement, FollowsTheProgramsCoefficients) {
    // 39/27 parts on the second disorder under metal 0.8 (expected pCO2
    // 42.4, observed 39); with metal 0.6 the bicarbonate rules expect 41.8
    // and find the expected compensation, as the base-excess rules do.
    const BloodGasStatus s = TrialStatus(39, 27);
    CompensationFactors factors;
    factors.metal = 0.6f;
    const CopenhagenReading r = ReadCopenhagen(s, {});
    EXPECT_FALSE(CopenhagenAgrees(r, WorkOutStatus(s, {})));
    EXPECT_TRUE(CopenhagenAgrees(r, WorkOutStatus(s, factors)));
}

TEST(CopenhagenExpectationText, NamesTheRulesOfThePrimary) {
    EXPECT_EQ(CopenhagenExpectationText(ReadCopenhagen(7.30f, 60, 3.0, {})),
              "acute: expected SBE = 0 x (60 - 40) = 0 mmol/L; chronic: expected SBE = 0.4 x "
              "(60 - 40) = 8 mmol/L");
    EXPECT_EQ(CopenhagenExpectationText(ReadCopenhagen(7.50f, 46, 10.0, {})),
              "expected pCO2 = 40 + 0.6 x SBE = 46 mmHg");
    EXPECT_EQ(CopenhagenExpectationText(ReadCopenhagen(7.10f, 50, -5.0, {})), "");
}

}  // namespace
}  // namespace tolvane
