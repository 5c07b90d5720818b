// SPDX-License-Identifier: GPL-3.0-or-later
// The base-excess reading: SBE, the two components with their normal
// ranges taken from both sides, the primary on the side of the pH, the four
// rules with their bands, and the guards where an expectation leaves what
// bodies do.
#include "engine/copenhagen.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/copenhagen_text.h"
#include "engine/testing/trial_status.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The neighbouring value of x toward `to`.
double Next(double x, double to) { return std::nextafter(x, to); }
float Next(float x, float to) { return std::nextafter(x, to); }

TEST(StandardBaseExcess, IsTheVanSlykeFormOfTheStatusSingles) {
    // At pH 7.40 and [HCO3] 24.4 there is no base excess; each mmol/L of
    // bicarbonate is 0.93 of one, each 0.1 of pH 0.93 x 1.48.
    EXPECT_NEAR(StandardBaseExcess(7.4f, 24.4f), 0.0, 1e-6);
    EXPECT_NEAR(StandardBaseExcess(7.4f, 34.4f), 9.3, 1e-5);
    EXPECT_NEAR(StandardBaseExcess(7.3f, 24.4f), -1.3764, 1e-5);
    // Computed in double from the singles as held, not from their decimals.
    const float pH = 7.25533f;
    const float HCO3 = 26.0f;
    EXPECT_EQ(StandardBaseExcess(pH, HCO3),
              0.93 * (26.0 - 24.4 + 14.8 * (static_cast<double>(pH) - 7.40)));
}

struct ReadingRow {
    const char* name;
    float pH;
    float pCO2;
    double sbe;
    CopenhagenFinding finding;
    const char* primary;
    const char* verdict;
};

const CopenhagenFinding kNormal = CopenhagenFinding::Normal;
const CopenhagenFinding kPrimary = CopenhagenFinding::Primary;
const CopenhagenFinding kEdge = CopenhagenFinding::EdgeOfRanges;

const ReadingRow kReadingRows[] = {
    {"SbeExactlyMinus2IsNormal", 7.39f, 40, -2.0, kNormal, "normal", "normal acid-base balance"},
    {"SbeJustBelowMinus2IsAMetabolicAcidosis", 7.39f, 40, Next(-2.0, -3.0), kPrimary,
     "metabolic acidosis", "expected compensation"},
    {"SbeExactlyPlus2IsNormal", 7.41f, 40, 2.0, kNormal, "normal", "normal acid-base balance"},
    {"SbeJustAbovePlus2IsAMetabolicAlkalosis", 7.41f, 40, Next(2.0, 3.0), kPrimary,
     "metabolic alkalosis", "expected compensation"},
    {"pCO2Exactly45IsNormal", 7.35f, 45, 0.0, kNormal, "normal", "normal acid-base balance"},
    // Chronic: expected SBE 0.4 x 5.0000038 lies just over 2 above the SBE of 0.
    {"pCO2JustAbove45IsARespiratoryAcidosis", 7.35f, Next(45.0f, 46.0f), 0.0, kPrimary,
     "respiratory acidosis",
     "acute: expected compensation; chronic: mixed with metabolic acidosis"},
    {"pCO2Exactly35IsNormal", 7.45f, 35, 0.0, kNormal, "normal", "normal acid-base balance"},
    {"pCO2JustBelow35IsARespiratoryAlkalosis", 7.45f, Next(35.0f, 34.0f), 0.0, kPrimary,
     "respiratory alkalosis",
     "acute: expected compensation; chronic: mixed with metabolic alkalosis"},
    // Metabolic primaries: expected pCO2 = 40 + 1.0 x SBE (acidosis), 40 + 0.6 x SBE.
    {"MetabolicAcidosisCompensated", 7.30f, 30, -10.0, kPrimary, "metabolic acidosis",
     "expected compensation"},
    {"MetabolicAcidosispCO2ExactlyThreeAboveIsWithin", 7.30f, 33, -10.0, kPrimary,
     "metabolic acidosis", "expected compensation"},
    {"MetabolicAcidosisWithRespiratoryAcidosis", 7.25f, 34, -10.0, kPrimary, "metabolic acidosis",
     "mixed with respiratory acidosis"},
    {"MetabolicAcidosisWithRespiratoryAlkalosis", 7.38f, 26, -10.0, kPrimary, "metabolic acidosis",
     "mixed with respiratory alkalosis"},
    {"MetabolicAlkalosisCompensated", 7.50f, 46, 10.0, kPrimary, "metabolic alkalosis",
     "expected compensation"},
    {"MetabolicAlkalosisWithRespiratoryAlkalosis", 7.60f, 40, 10.0, kPrimary, "metabolic alkalosis",
     "mixed with respiratory alkalosis"},
    {"MetabolicAlkalosisWithRespiratoryAcidosis", 7.45f, 52, 10.0, kPrimary, "metabolic alkalosis",
     "mixed with respiratory acidosis"},
    // Respiratory primaries: acute expected SBE 0, chronic 0.4 x (pCO2 - 40).
    {"RespiratoryAcidosisAcuteBandExactly2IsWithin", 7.30f, 50, 2.0, kPrimary,
     "respiratory acidosis", "acute: expected compensation; chronic: expected compensation"},
    {"RespiratoryAcidosisBothRulesMixed", 7.30f, 60, 3.0, kPrimary, "respiratory acidosis",
     "acute: mixed with metabolic alkalosis; chronic: mixed with metabolic acidosis"},
    {"RespiratoryAlkalosisChronicCompensated", 7.45f, 25, -6.0, kPrimary, "respiratory alkalosis",
     "acute: mixed with metabolic acidosis; chronic: expected compensation"},
    // Both components on the side of the pH: nothing to compensate.
    {"CombinedAcidosis", 7.10f, 50, -5.0, CopenhagenFinding::Combined,
     "combined respiratory and metabolic acidosis", "combined disorder, no compensation to judge"},
    {"CombinedAlkalosis", 7.60f, 30, 5.0, CopenhagenFinding::Combined,
     "combined respiratory and metabolic alkalosis", "combined disorder, no compensation to judge"},
    // An abnormal component only against the pH.
    {"MetabolicAlkalosisBelow740", 7.38f, 40, 3.0, CopenhagenFinding::OppositeSide, "none",
     "abnormal component against the pH, no primary"},
    {"RespiratoryAcidosisAbove740", 7.41f, 46, 0.0, CopenhagenFinding::OppositeSide, "none",
     "abnormal component against the pH, no primary"},
    {"AbnormalAtExactly740", 7.4f, 50, 5.0, CopenhagenFinding::NeutralpH, "none",
     "pH exactly 7.40, no primary"},
    {"NormalAtExactly740", 7.4f, 40, 0.0, kNormal, "normal", "normal acid-base balance"},
    // Both components within their ranges, the pH outside 7.35 to 7.45: the
    // two together, each at the edge of its range, make the acidaemia.
    {"pHBelow735WithBothComponentsWithin", 7.33f, 45, -1.78, kEdge, "none",
     "acidaemia with both components at the edge of their ranges, no primary"},
    {"pHJustBelow735WithBothComponentsWithin", Next(7.35f, 7.0f), 44, -1.0, kEdge, "none",
     "acidaemia with both components at the edge of their ranges, no primary"},
    // A pH given apart from its components, which do not lean its way.
    {"pHBelow735WithBothComponentsAtTheirMiddles", 7.33f, 40, 0.0, kEdge, "none",
     "acidaemia with both components within their ranges, no primary"},
    {"pHExactly735IsNormal", 7.35f, 44, -1.0, kNormal, "normal", "normal acid-base balance"},
    {"pHAbove745WithBothComponentsWithin", 7.48f, 35, 1.99, kEdge, "none",
     "alkalaemia with both components at the edge of their ranges, no primary"},
    {"pHExactly745IsNormal", 7.45f, 36, 1.0, kNormal, "normal", "normal acid-base balance"},
    // Expectations beyond what bodies do: the compensation stops at the
    // limit, so a value farther than the band from it on the body's side is
    // a second disorder; nearer, or beyond the limit, none is judged.
    {"ExpectedpCO2Below10pCO2WellAboveTheLimit", 6.90f, 20, -35.0, kPrimary, "metabolic acidosis",
     "mixed with respiratory acidosis, judged against the body's limit"},
    {"ExpectedpCO2Below10pCO2ThreeAboveTheLimitIsNotJudged", 6.90f, 13, -35.0, kPrimary,
     "metabolic acidosis", "expectation outside what bodies do"},
    {"ExpectedpCO2Below10pCO2BelowTheLimitIsNotJudged", 6.90f, 8, -35.0, kPrimary,
     "metabolic acidosis", "expectation outside what bodies do"},
    {"ExpectedpCO2Exactly10IsJudged", 6.95f, 20, -30.0, kPrimary, "metabolic acidosis",
     "mixed with respiratory acidosis"},
    {"ExpectedpCO2Exactly55IsJudged", 7.60f, 55, 25.0, kPrimary, "metabolic alkalosis",
     "expected compensation"},
    {"ExpectedpCO2Above55", 7.60f, 56, 26.0, kPrimary, "metabolic alkalosis",
     "expectation outside what bodies do"},
    {"ExpectedpCO2FarAbove55", 7.70f, 64, 40.0, kPrimary, "metabolic alkalosis",
     "expectation outside what bodies do"},
    {"ExpectedpCO2Above55pCO2WellBelowTheLimit", 7.70f, 45, 40.0, kPrimary, "metabolic alkalosis",
     "mixed with respiratory alkalosis, judged against the body's limit"},
    {"ExpectedChronicSbeAbove30SbeWellBelowTheLimit", 7.00f, 120, 0.0, kPrimary,
     "respiratory acidosis",
     "acute: expected compensation; chronic: mixed with metabolic acidosis, judged against the "
     "body's limit"},
    {"ExpectedChronicSbeAbove30SbeNearTheLimitIsNotJudged", 7.30f, 120, 29.0, kPrimary,
     "respiratory acidosis",
     "acute: mixed with metabolic alkalosis; chronic: expectation outside what bodies do"},
    {"NotAFiniteNumber", 7.30f, 40, kNaN, CopenhagenFinding::Unreadable, "none",
     "a value is not a finite number, no reading"},
};

class ReadCopenhagenTable : public ::testing::TestWithParam<ReadingRow> {};

TEST_P(ReadCopenhagenTable, FindsThePrimaryAndItsVerdict) {
    const ReadingRow& row = GetParam();
    const CopenhagenReading r = ReadCopenhagen(row.pH, row.pCO2, row.sbe, {});
    EXPECT_EQ(r.finding, row.finding);
    EXPECT_EQ(CopenhagenPrimaryText(r), row.primary);
    EXPECT_EQ(CopenhagenVerdictText(r), row.verdict);
    // A primary has its rules and nothing else has any.
    const bool primary = r.finding == CopenhagenFinding::Primary;
    EXPECT_EQ(r.pCO2Rule.has_value(), primary && r.primary == Origin::Metabolic);
    EXPECT_EQ(r.acuteRule.has_value(), primary && r.primary == Origin::Respiratory);
    EXPECT_EQ(r.chronicRule.has_value(), r.acuteRule.has_value());
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadCopenhagenTable, ::testing::ValuesIn(kReadingRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadCopenhagen, TheRulesCarryTheirExpectationsAndDifferences) {
    const CopenhagenReading met = ReadCopenhagen(7.25f, 34, -10.0, {});
    ASSERT_TRUE(met.pCO2Rule);
    EXPECT_DOUBLE_EQ(met.pCO2Rule->expected, 30.0);
    EXPECT_DOUBLE_EQ(met.pCO2Rule->difference, 4.0);
    EXPECT_EQ(met.pCO2Rule->band, 3.0);

    const CopenhagenReading alk = ReadCopenhagen(7.50f, 46, 10.0, {});
    ASSERT_TRUE(alk.pCO2Rule);
    EXPECT_DOUBLE_EQ(alk.pCO2Rule->expected, 46.0);

    const CopenhagenReading resp = ReadCopenhagen(7.30f, 60, 3.0, {});
    ASSERT_TRUE(resp.acuteRule && resp.chronicRule);
    EXPECT_DOUBLE_EQ(resp.acuteRule->expected, 0.0);
    EXPECT_DOUBLE_EQ(resp.acuteRule->difference, 3.0);
    EXPECT_DOUBLE_EQ(resp.chronicRule->expected, 8.0);
    EXPECT_DOUBLE_EQ(resp.chronicRule->difference, -5.0);
    EXPECT_EQ(resp.chronicRule->band, 2.0);
    EXPECT_EQ(resp.chronicRule->second, Direction::Acidosis);
}

TEST(ReadCopenhagen, EditedCoefficientsMoveTheExpectations) {
    // SBE -10 and pCO2 26: mixed under the default 1.0 (expected 30), the
    // expected compensation under 1.5 (expected 25).
    CopenhagenCoefficients steep;
    steep.metabolicAcidosis = 1.5;
    EXPECT_EQ(CopenhagenVerdictText(ReadCopenhagen(7.38f, 26, -10.0, {})),
              "mixed with respiratory alkalosis");
    EXPECT_EQ(CopenhagenVerdictText(ReadCopenhagen(7.38f, 26, -10.0, steep)),
              "expected compensation");

    CopenhagenCoefficients acute;
    acute.acuteRespiratory = 0.15;  // expected SBE 3 at pCO2 60
    EXPECT_EQ(CopenhagenVerdictText(ReadCopenhagen(7.30f, 60, 3.0, acute)),
              "acute: expected compensation; chronic: mixed with metabolic acidosis");

    CopenhagenCoefficients alkalosis;
    alkalosis.metabolicAlkalosis = 1.2;  // expected pCO2 52 at SBE 10
    EXPECT_EQ(CopenhagenVerdictText(ReadCopenhagen(7.45f, 52, 10.0, alkalosis)),
              "expected compensation");

    CopenhagenCoefficients chronic;
    chronic.chronicRespiratory = 0.1;  // expected SBE 2 at pCO2 60
    EXPECT_EQ(CopenhagenVerdictText(ReadCopenhagen(7.30f, 60, 3.0, chronic)),
              "acute: mixed with metabolic alkalosis; chronic: expected compensation");
}

TEST(ReadCopenhagen, AnExpectationPastABodyLimitKeepsTheLimitItPasses) {
    const struct {
        const char* name;
        float pH;
        float pCO2;
        double sbe;
        double limit;
    } rows[] = {
        {"expected pCO2 5", 6.90f, 20, -35.0, kBodypCO2Low},
        {"expected pCO2 64", 7.70f, 45, 40.0, kBodypCO2High},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CopenhagenReading r = ReadCopenhagen(row.pH, row.pCO2, row.sbe, {});
        ASSERT_TRUE(r.pCO2Rule);
        EXPECT_TRUE(r.pCO2Rule->outsideBody);
        EXPECT_EQ(r.pCO2Rule->limit, row.limit);
        // The difference stays the one from the rule's own expectation.
        EXPECT_DOUBLE_EQ(r.pCO2Rule->difference, row.pCO2 - r.pCO2Rule->expected);
    }
    const CopenhagenReading chronic = ReadCopenhagen(7.00f, 120, 0.0, {});
    ASSERT_TRUE(chronic.chronicRule && chronic.acuteRule);
    EXPECT_EQ(chronic.chronicRule->limit, kBodySbeLimit);
    EXPECT_FALSE(chronic.acuteRule->limit);
}

TEST(ReadCopenhagen, ANonFiniteCoefficientIsAnExpectationOutsideWhatBodiesDo) {
    CopenhagenCoefficients broken;
    broken.metabolicAcidosis = std::numeric_limits<double>::infinity();
    const CopenhagenReading r = ReadCopenhagen(7.25f, 34, -10.0, broken);
    ASSERT_TRUE(r.pCO2Rule);
    EXPECT_TRUE(r.pCO2Rule->outsideBody);
    // An infinite expectation passes no limit a value can be judged against.
    EXPECT_FALSE(r.pCO2Rule->limit);
    EXPECT_FALSE(r.pCO2Rule->second);
}

// The lines that the map draws are the rules that the reading judges by:
// each line's value at a primary value is the reading's expectation there,
// and the primary value where a line reaches that value leads back to it.
TEST(CopenhagenLines, AreTheReadingsExpectationsBothWays) {
    CopenhagenCoefficients k;
    k.metabolicAlkalosis = 0.7;
    k.acuteRespiratory = 0.1;
    const struct {
        const char* name;
        CopenhagenLine line;
        float pH;
        float pCO2;
        double sbe;
        double primary;  // SBE for a metabolic line, pCO2 for a respiratory one
    } rows[] = {
        {"metabolic acidosis", CopenhagenLine::MetabolicAcidosis, 7.20f, 30, -12.5, -12.5},
        {"metabolic alkalosis", CopenhagenLine::MetabolicAlkalosis, 7.52f, 47, 9.0, 9.0},
        {"acute, high pCO2", CopenhagenLine::AcuteRespiratory, 7.25f, 62, 1.0, 62},
        {"chronic, high pCO2", CopenhagenLine::ChronicRespiratory, 7.30f, 58, 6.0, 58},
        {"acute, low pCO2", CopenhagenLine::AcuteRespiratory, 7.55f, 25, -1.0, 25},
        {"chronic, low pCO2", CopenhagenLine::ChronicRespiratory, 7.50f, 28, -5.0, 28},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CopenhagenReading r = ReadCopenhagen(row.pH, row.pCO2, row.sbe, k);
        ASSERT_EQ(r.finding, CopenhagenFinding::Primary);
        const std::optional<CopenhagenRule>& rule = IsMetabolic(row.line) ? r.pCO2Rule
                                                    : row.line == CopenhagenLine::AcuteRespiratory
                                                        ? r.acuteRule
                                                        : r.chronicRule;
        ASSERT_TRUE(rule);
        const double slope = Slope(row.line, k);
        EXPECT_EQ(rule->expected, CopenhagenExpected(row.line, slope, row.primary));
        EXPECT_EQ(rule->band, CopenhagenBand(row.line));
        EXPECT_NEAR(CopenhagenPrimaryAt(row.line, slope, rule->expected), row.primary, 1e-12);
    }
    EXPECT_EQ(Slope(CopenhagenLine::MetabolicAcidosis, k), 1.0);
    EXPECT_EQ(Slope(CopenhagenLine::ChronicRespiratory, k), 0.4);
}

TEST(CopenhagenLines, EndWhereTheirExpectationLeavesWhatBodiesDo) {
    const struct {
        CopenhagenLine line;
        double expected;
        bool within;
    } rows[] = {
        {CopenhagenLine::MetabolicAcidosis, kBodypCO2Low, true},
        {CopenhagenLine::MetabolicAcidosis, Next(kBodypCO2Low, 0.0), false},
        {CopenhagenLine::MetabolicAlkalosis, kBodypCO2High, true},
        {CopenhagenLine::MetabolicAlkalosis, Next(kBodypCO2High, 100.0), false},
        {CopenhagenLine::ChronicRespiratory, kBodySbeLimit, true},
        {CopenhagenLine::ChronicRespiratory, Next(-kBodySbeLimit, -100.0), false},
        {CopenhagenLine::AcuteRespiratory, kNaN, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << CopenhagenLineName(row.line) << " " << row.expected);
        EXPECT_EQ(WithinBody(row.line, row.expected), row.within);
    }
}

TEST(ReadCopenhagen, TheStatusFormTakesSbeFromTheSingles) {
    // 60/26 as a trial draws it: pH 7.2548, SBE about -0.51, a respiratory
    // acidosis whose chronic rule expects 8 mmol/L of base.
    const BloodGasStatus s = TrialStatus(60, 26);
    const CopenhagenReading r = ReadCopenhagen(s, {});
    EXPECT_EQ(r.sbe, StandardBaseExcess(s.pH, s.HCO3));
    EXPECT_NEAR(r.sbe, -0.510, 0.001);
    EXPECT_EQ(r.HCO3, 26.0f);
    EXPECT_EQ(r.side, Direction::Acidosis);
    EXPECT_EQ(r.primary, Origin::Respiratory);
    EXPECT_EQ(CopenhagenVerdictText(r),
              "acute: expected compensation; chronic: mixed with metabolic acidosis");
}

}  // namespace
}  // namespace tolvane
