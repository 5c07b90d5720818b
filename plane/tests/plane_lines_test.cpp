// SPDX-License-Identifier: GPL-3.0-or-later
// The plane's geometry in both views: the mapping to a plot and back, the
// views and their ladders, the lines of equal pH, the six lines of expected
// compensation with their bands, the expected points, and the four
// Copenhagen lines against the engine's own reading point by point.
#include "plane/plane_lines.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/copenhagen.h"
#include "engine/testing/trial_status.h"
#include "plane/plane_geometry.h"

namespace tolvane::plane {
namespace {

using testing::TrialStatus;

constexpr double kEps = 1e-6;

void ExpectPoint(Point actual, Point expected, double tolerance = kEps) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Whether a point lies inside a polygon (the crossings of a ray to its right).
bool Inside(const Polygon& polygon, Point p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i];
        const Point b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

TEST(PlaneMapping, KnownPointsLandOnTheirPixels) {
    const PlaneView view{100, 50};
    const PlaneMapping map(view.Across(), view.Up(), Rect{50, 40, 500, 400});
    const struct {
        double pCO2, HCO3;
        Point pixel;
    } rows[] = {
        {0, 0, {50, 440}},     // bottom left corner of the plot
        {100, 50, {550, 40}},  // top right corner
        {40, 24, {250, 248}},  // the normal point
        {50, 25, {300, 240}},  // the middle
        {100, 0, {550, 440}},  // bottom right
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.pCO2 << "/" << row.HCO3);
        ExpectPoint(map.ToPixel(row.pCO2, row.HCO3), row.pixel);
        ExpectPoint(map.ToPlane(row.pixel), Point{row.pCO2, row.HCO3});
    }
}

TEST(PlaneMapping, IsoplethsRunThroughTheirHendersonPoints) {
    const PlaneView view{100, 50};
    const std::vector<Isopleth> lines = Isopleths(view);
    ASSERT_EQ(lines.size(), 10u);  // 6.9 to 7.8 by 0.1
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Isopleth& line = lines[i];
        EXPECT_EQ(line.pHHundredths, 690 + 10 * static_cast<int>(i));
        const double H = HFromPH(line.pHHundredths / 100.0);
        // The end lies on the view's edge and on [HCO3] = 24.1 x pCO2 / [H+].
        EXPECT_NEAR(line.end.y, 24.1 * line.end.x / H, 1e-9);
        EXPECT_TRUE(std::abs(line.end.x - 100) < 1e-9 || std::abs(line.end.y - 50) < 1e-9);
    }
    // pH 7.4 at pCO2 40 has [HCO3] 24.21; 6.9 stays low, 7.8 leaves by the top.
    EXPECT_NEAR(24.1 * 40 / HFromPH(7.4), 24.21, 0.005);
    EXPECT_NEAR(lines.front().end.x, 100, 1e-9);
    EXPECT_NEAR(lines.back().end.y, 50, 1e-9);
}

const CompensationLine& LineOf(const std::vector<CompensationLine>& lines, CompensationRule rule) {
    for (const CompensationLine& line : lines)
        if (line.rule == rule) return line;
    throw std::logic_error("no such line");
}

TEST(CompensationLines, EachLineEndsWhereItsRuleLeavesTheView) {
    using R = CompensationRule;
    const CompensationFactors defaults;
    const CompensationFactors twos{2, 2, 2, 2, 2, 2};
    const CompensationFactors hundredths{0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f};
    const PlaneView view{100, 50};
    const struct {
        const char* name;
        CompensationFactors factors;
        R rule;
        Point end;
    } rows[] = {
        // pCO2 = 40 - 1.2 x 24 at HCO3 0.
        {"defaults, metabolic acidosis", defaults, R::MetabolicAcidosis, {11.2, 0}},
        {"defaults, metabolic alkalosis", defaults, R::MetabolicAlkalosis, {60.8, 50}},
        {"defaults, acute respiratory acidosis", defaults, R::AcuteRespiratoryAcidosis, {100, 30}},
        {"defaults, chronic respiratory acidosis",
         defaults,
         R::ChronicRespiratoryAcidosis,
         {100, 45}},
        {"defaults, acute respiratory alkalosis", defaults, R::AcuteRespiratoryAlkalosis, {0, 16}},
        {"defaults, chronic respiratory alkalosis",
         defaults,
         R::ChronicRespiratoryAlkalosis,
         {0, 4}},
        // pCO2 reaches 0 at HCO3 4.
        {"2.00, metabolic acidosis", twos, R::MetabolicAcidosis, {0, 4}},
        {"2.00, metabolic alkalosis", twos, R::MetabolicAlkalosis, {92, 50}},
        {"2.00, acute respiratory acidosis", twos, R::AcuteRespiratoryAcidosis, {53, 50}},
        // The expected bicarbonate is zero at pCO2 28: the engine's zero divisor.
        {"2.00, acute respiratory alkalosis", twos, R::AcuteRespiratoryAlkalosis, {28, 0}},
        {"0.01, metabolic acidosis", hundredths, R::MetabolicAcidosis, {39.76, 0}},
        {"0.01, metabolic alkalosis", hundredths, R::MetabolicAlkalosis, {40.26, 50}},
        {"0.01, chronic respiratory acidosis",
         hundredths,
         R::ChronicRespiratoryAcidosis,
         {100, 24.6}},
        {"0.01, chronic respiratory alkalosis",
         hundredths,
         R::ChronicRespiratoryAlkalosis,
         {0, 23.6}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<CompensationLine> lines = CompensationLines(row.factors, view);
        const CompensationLine& line = LineOf(lines, row.rule);
        ExpectPoint(line.start, Point{40, 24});
        ExpectPoint(line.end, row.end, 1e-4);
    }
    // Named with their coefficients, in the table window's terms.
    const auto lines = CompensationLines(defaults, view);
    EXPECT_EQ(LineOf(lines, R::ChronicRespiratoryAcidosis).name, "Chronic respiratory acidosis");
    EXPECT_EQ(LineOf(lines, R::ChronicRespiratoryAcidosis).coefficient, 0.35f);
}

// Each line also runs beyond the normal point, where the engine measures
// against it too: 25/12 is an acidosis whose respiratory hypothesis expects
// [HCO3] 22.5 from the acute acidosis line at pCO2 25.
TEST(CompensationLines, EachLineRunsOnBeyondTheNormalPoint) {
    using R = CompensationRule;
    const CompensationFactors defaults;
    CompensationFactors acuteAlkalosisTwo;
    acuteAlkalosisTwo.resaal = 2.0f;
    const PlaneView view{100, 50};
    const struct {
        const char* name;
        CompensationFactors factors;
        R rule;
        Point farEnd;
    } rows[] = {
        {"acute respiratory acidosis to pCO2 0", defaults, R::AcuteRespiratoryAcidosis, {0, 20}},
        {"metabolic acidosis to the top", defaults, R::MetabolicAcidosis, {71.2, 50}},
        {"metabolic alkalosis to [HCO3] 0", defaults, R::MetabolicAlkalosis, {20.8, 0}},
        // 50/40 is read against this segment with the acute alkalosis coefficient 2.00.
        {"acute respiratory alkalosis at 2.00",
         acuteAlkalosisTwo,
         R::AcuteRespiratoryAlkalosis,
         {53, 50}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<CompensationLine> lines = CompensationLines(row.factors, view);
        ExpectPoint(LineOf(lines, row.rule).farEnd, row.farEnd, 1e-4);
    }
    const auto expected = ExpectedPointsOf(TrialStatus(25, 12), defaults);
    ASSERT_TRUE(expected.has_value());
    ExpectPoint(expected->respiratory, Point{25, 22.5}, 1e-4);
    ExpectPoint(expected->metabolic, Point{40 - 1.2 * 12, 12}, 1e-4);
    EXPECT_FALSE(ExpectedPointsOf({7.4f, 40, 41, 24}, defaults).has_value());  // no branch
}

TEST(CompensationLines, BandsAre3mmHgAcrossForMetabolicAnd2mmolUpForRespiratoryRules) {
    const CompensationFactors factors{1.2f, 0.8f, 0.1f, 0.35f, 0.2f, 0.5f};
    for (const CompensationLine& line : CompensationLines(factors, {100, 50})) {
        SCOPED_TRACE(line.name);
        const double limit = line.metabolic ? 3.0 : 2.0;
        const Point step = line.metabolic ? Point{1, 0} : Point{0, 1};
        for (double t = 0.1; t < 0.95; t += 0.2) {
            const Point on = line.start + (line.end - line.start) * t;
            for (const double side : {-1.0, 1.0}) {
                EXPECT_TRUE(Inside(line.band, on + step * side * (limit - 0.01)));
                EXPECT_FALSE(Inside(line.band, on + step * side * (limit + 0.01)));
            }
        }
    }
}

TEST(ViewFor, HoldsEveryStatusAndTheNormalPointWithAMarginAndKeepsItsStep) {
    const struct {
        float pCO2, HCO3;
        PlaneView view;
    } rows[] = {
        {40, 24, {100, 50}},    {60, 26, {100, 50}},       {85, 44, {100, 50}},
        {5, 1, {100, 50}},      {95, 47, {150, 100}},      {150, 150, {200, 200}},
        {200, 200, {300, 300}}, {1000, 500, {1500, 1000}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.pCO2 << "/" << row.HCO3);
        EXPECT_EQ(ViewFor(row.pCO2, row.HCO3), row.view);
    }
    // Any status the program can hold, and far beyond: inside with room to spare.
    for (float pCO2 : {1.0f, 40.0f, 99.0f, 199.0f, 200.0f, 555.0f, 3600.0f, 1e6f}) {
        for (float HCO3 : {1.0f, 24.0f, 49.0f, 150.0f, 200.0f, 2000.0f, 1e6f}) {
            const PlaneView view = ViewFor(pCO2, HCO3);
            EXPECT_LE(pCO2, view.pCO2Max * 0.92) << pCO2;
            EXPECT_LE(HCO3, view.HCO3Max * 0.92) << HCO3;
            EXPECT_LE(40.0, view.pCO2Max * 0.92);
            EXPECT_LE(24.0, view.HCO3Max * 0.92);
        }
    }
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ViewFor(inf, std::numeric_limits<float>::quiet_NaN()), (PlaneView{100, 50}));
}

TEST(PlaneMapping, KnownPointsOfTheBaseExcessViewLandOnTheirPixelsAndBack) {
    const SbeView view{100, 20};
    const PlaneMapping map(view.Across(), view.Up(), Rect{50, 40, 500, 400});
    const struct {
        double pCO2, sbe;
        Point pixel;
    } rows[] = {
        {0, -20, {50, 440}},   // bottom left corner
        {100, 20, {550, 40}},  // top right corner
        {40, 0, {250, 240}},   // the rules' reference point, halfway up
        {45, -2, {275, 260}},  // a corner of the normal box
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.pCO2 << "/" << row.sbe);
        const Point pixel = map.ToPixel(row.pCO2, row.sbe);
        EXPECT_NEAR(pixel.x, row.pixel.x, 1e-9);
        EXPECT_NEAR(pixel.y, row.pixel.y, 1e-9);
        const Point plane = map.ToPlane(row.pixel);
        EXPECT_NEAR(plane.x, row.pCO2, 1e-9);
        EXPECT_NEAR(plane.y, row.sbe, 1e-9);
    }
}

TEST(SbeViewFor, HoldsThePointOnTheLaddersEitherWayOfZero) {
    const struct {
        const char* name;
        float pCO2;
        double sbe;
        SbeView view;
    } rows[] = {
        {"normal", 40, 0, {100, 20}},
        {"SBE -18 keeps the margin", 40, -18, {100, 20}},
        {"SBE -18.5 needs the next step", 40, -18.5, {100, 30}},
        {"SBE +25", 60, 25, {100, 30}},
        {"pCO2 120", 120, 5, {150, 20}},
        {"SBE -40", 20, -40, {100, 50}},
        {"not a number", 40, std::nan(""), {100, 20}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SbeViewFor(row.pCO2, row.sbe), row.view);
    }
}

const SbeRuleLine& LineOf(const std::vector<SbeRuleLine>& lines, CopenhagenLine which) {
    for (const SbeRuleLine& line : lines)
        if (line.line == which) return line;
    throw std::logic_error("no such line");
}

// A status on a line, read by the engine: the line's point is the
// expectation that the reading judges against. The pH is put on the side
// where the engine uses the rule, so that the primary is the line's own.
double EngineExpectationAt(CopenhagenLine which, Point point,
                           const CopenhagenCoefficients& coefficients) {
    const bool metabolic = IsMetabolic(which);
    const bool acid =
        which == CopenhagenLine::MetabolicAcidosis || (!metabolic && point.x > kpCO2NormalHigh);
    const CopenhagenReading r =
        ReadCopenhagen(acid ? 7.2f : 7.55f, static_cast<float>(point.x), point.y, coefficients);
    const std::optional<CopenhagenRule>& rule = metabolic ? r.pCO2Rule
                                                : which == CopenhagenLine::AcuteRespiratory
                                                    ? r.acuteRule
                                                    : r.chronicRule;
    if (!rule) throw std::logic_error("the engine reads no such rule there");
    return rule->expected;
}

TEST(SbeRuleLines, MeetTheEnginesExpectationsPointByPoint) {
    CopenhagenCoefficients steep;
    steep.metabolicAcidosis = 1.4;
    steep.metabolicAlkalosis = 0.9;
    steep.acuteRespiratory = 0.15;
    steep.chronicRespiratory = 0.55;
    const struct {
        const char* name;
        CopenhagenCoefficients coefficients;
        SbeView view;
    } rows[] = {
        {"defaults", {}, {100, 20}},
        {"defaults, wide view", {}, {300, 50}},
        {"steeper slopes", steep, {150, 30}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<SbeRuleLine> lines = SbeRuleLines(row.coefficients, row.view);
        ASSERT_EQ(lines.size(), 4u);
        for (const SbeRuleLine& line : lines) {
            SCOPED_TRACE(line.name);
            const bool metabolic = IsMetabolic(line.line);
            EXPECT_EQ(line.slope, Slope(line.line, row.coefficients));
            // Sample the drawn line where the engine reads the rule (beyond
            // the normal range of the primary component) and compare.
            int compared = 0;
            for (int i = 0; i <= 40; ++i) {
                const Point at = line.from + (line.to - line.from) * (i / 40.0);
                const bool primaryAbnormal =
                    metabolic ? std::abs(at.y) > kSbeNormalLimit + 0.01
                              : at.x > kpCO2NormalHigh + 0.01 || at.x < kpCO2NormalLow - 0.01;
                if (!primaryAbnormal) continue;
                const double drawn = metabolic ? at.x : at.y;
                // The status holds pCO2 as a single (within 2e-5 mmHg up to 300
                // mmHg), which a respiratory rule multiplies by its slope.
                EXPECT_NEAR(drawn, EngineExpectationAt(line.line, at, row.coefficients), 5e-5)
                    << at.x << "/" << at.y;
                ++compared;
            }
            EXPECT_GT(compared, 20);
            // Each end lies within what bodies do and within the view, and on
            // one of their edges; the other end is the reference point for a
            // metabolic line.
            for (const Point end : {line.from, line.to}) {
                EXPECT_TRUE(WithinBody(line.line, metabolic ? end.x : end.y));
                EXPECT_GE(end.x, -1e-9);
                EXPECT_LE(end.x, row.view.pCO2Max + 1e-9);
                EXPECT_LE(std::abs(end.y), row.view.sbeLimit + 1e-9);
            }
            const Point outer =
                line.line == CopenhagenLine::MetabolicAcidosis ? line.from : line.to;
            const bool onAnEdge = std::abs(outer.x - row.view.pCO2Max) < 1e-6 ||
                                  std::abs(std::abs(outer.y) - row.view.sbeLimit) < 1e-6 ||
                                  std::abs(outer.x - kBodypCO2Low) < 1e-6 ||
                                  std::abs(outer.x - kBodypCO2High) < 1e-6 ||
                                  std::abs(std::abs(outer.y) - kBodySbeLimit) < 1e-6;
            EXPECT_TRUE(onAnEdge) << outer.x << "/" << outer.y;
            // The band is the rule's own either side of the line.
            ASSERT_EQ(line.band.size(), 4);
            const Point half = line.band[2] - line.to;
            EXPECT_NEAR(metabolic ? half.x : half.y, CopenhagenBand(line.line), 1e-9);
            EXPECT_NEAR(metabolic ? half.y : half.x, 0.0, 1e-9);
        }
    }
}

TEST(SbeRuleLines, RunFromTheReferencePointToTheSideTheEngineReadsThem) {
    const std::vector<SbeRuleLine> lines = SbeRuleLines({}, {100, 50});
    const SbeRuleLine& acidosis = LineOf(lines, CopenhagenLine::MetabolicAcidosis);
    const SbeRuleLine& alkalosis = LineOf(lines, CopenhagenLine::MetabolicAlkalosis);
    const SbeRuleLine& chronic = LineOf(lines, CopenhagenLine::ChronicRespiratory);
    EXPECT_EQ(acidosis.to, (Point{40, 0}));
    EXPECT_EQ(alkalosis.from, (Point{40, 0}));
    // Slope 1: pCO2 reaches the 10 mmHg breathing allows at SBE -30.
    EXPECT_NEAR(acidosis.from.y, -30, 1e-9);
    EXPECT_NEAR(acidosis.from.x, kBodypCO2Low, 1e-9);
    // Slope 0.6: pCO2 55 at SBE +25.
    EXPECT_NEAR(alkalosis.to.x, kBodypCO2High, 1e-9);
    EXPECT_NEAR(alkalosis.to.y, 15 / 0.6, 1e-9);
    // The respiratory lines read both sides of 40 mmHg: from pCO2 0 to the
    // view's edge, slope 0.4: SBE -16 at 0 and +24 at 100.
    EXPECT_EQ(chronic.from, (Point{0, -16}));
    EXPECT_NEAR(chronic.to.x, 100, 1e-9);
    EXPECT_NEAR(chronic.to.y, 24, 1e-9);
}

}  // namespace
}  // namespace tolvane::plane
