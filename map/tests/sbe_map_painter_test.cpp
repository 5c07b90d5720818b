// SPDX-License-Identifier: GPL-3.0-or-later
// The base-excess view of the map: its mapping and views, the four rule
// lines against the engine's own reading point by point, and the picture's
// point where the engine's SBE puts it.
#include "map/sbe_map_painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QPainter>

#include "engine/copenhagen.h"
#include "engine/testing/trial_status.h"
#include "map/acid_base_map_painter.h"
#include "map/tests/colour_vision.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

TEST(SbeMapping, KnownPointsLandOnTheirPixelsAndBack) {
    const SbeMapping map({100, 20}, QRectF(50, 40, 500, 400));
    const struct {
        double pCO2, sbe;
        QPointF pixel;
    } rows[] = {
        {0, -20, {50, 440}},   // bottom left corner
        {100, 20, {550, 40}},  // top right corner
        {40, 0, {250, 240}},   // the rules' reference point, halfway up
        {45, -2, {275, 260}},  // a corner of the normal box
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.pCO2 << "/" << row.sbe);
        const QPointF pixel = map.ToPixel(row.pCO2, row.sbe);
        EXPECT_NEAR(pixel.x(), row.pixel.x(), 1e-9);
        EXPECT_NEAR(pixel.y(), row.pixel.y(), 1e-9);
        const QPointF plane = map.ToPlane(row.pixel);
        EXPECT_NEAR(plane.x(), row.pCO2, 1e-9);
        EXPECT_NEAR(plane.y(), row.sbe, 1e-9);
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
double EngineExpectationAt(CopenhagenLine which, QPointF point,
                           const CopenhagenCoefficients& coefficients) {
    const bool metabolic = IsMetabolic(which);
    const bool acid =
        which == CopenhagenLine::MetabolicAcidosis || (!metabolic && point.x() > kpCO2NormalHigh);
    const CopenhagenReading r =
        ReadCopenhagen(acid ? 7.2f : 7.55f, static_cast<float>(point.x()), point.y(), coefficients);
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
            SCOPED_TRACE(line.name.toStdString());
            const bool metabolic = IsMetabolic(line.line);
            EXPECT_EQ(line.slope, Slope(line.line, row.coefficients));
            // Sample the drawn line where the engine reads the rule (beyond
            // the normal range of the primary component) and compare.
            int compared = 0;
            for (int i = 0; i <= 40; ++i) {
                const QPointF at = line.from + (line.to - line.from) * (i / 40.0);
                const bool primaryAbnormal =
                    metabolic ? std::abs(at.y()) > kSbeNormalLimit + 0.01
                              : at.x() > kpCO2NormalHigh + 0.01 || at.x() < kpCO2NormalLow - 0.01;
                if (!primaryAbnormal) continue;
                const double drawn = metabolic ? at.x() : at.y();
                // The status holds pCO2 as a single (within 2e-5 mmHg up to 300
                // mmHg), which a respiratory rule multiplies by its slope.
                EXPECT_NEAR(drawn, EngineExpectationAt(line.line, at, row.coefficients), 5e-5)
                    << at.x() << "/" << at.y();
                ++compared;
            }
            EXPECT_GT(compared, 20);
            // Each end lies within what bodies do and within the view, and on
            // one of their edges; the other end is the reference point for a
            // metabolic line.
            for (const QPointF end : {line.from, line.to}) {
                EXPECT_TRUE(WithinBody(line.line, metabolic ? end.x() : end.y()));
                EXPECT_GE(end.x(), -1e-9);
                EXPECT_LE(end.x(), row.view.pCO2Max + 1e-9);
                EXPECT_LE(std::abs(end.y()), row.view.sbeLimit + 1e-9);
            }
            const QPointF outer =
                line.line == CopenhagenLine::MetabolicAcidosis ? line.from : line.to;
            const bool onAnEdge = std::abs(outer.x() - row.view.pCO2Max) < 1e-6 ||
                                  std::abs(std::abs(outer.y()) - row.view.sbeLimit) < 1e-6 ||
                                  std::abs(outer.x() - kBodypCO2Low) < 1e-6 ||
                                  std::abs(outer.x() - kBodypCO2High) < 1e-6 ||
                                  std::abs(std::abs(outer.y()) - kBodySbeLimit) < 1e-6;
            EXPECT_TRUE(onAnEdge) << outer.x() << "/" << outer.y();
            // The band is the rule's own either side of the line.
            ASSERT_EQ(line.band.size(), 4);
            const QPointF half = line.band[2] - line.to;
            EXPECT_NEAR(metabolic ? half.x() : half.y(), CopenhagenBand(line.line), 1e-9);
            EXPECT_NEAR(metabolic ? half.y() : half.x(), 0.0, 1e-9);
        }
    }
}

TEST(SbeRuleLines, RunFromTheReferencePointToTheSideTheEngineReadsThem) {
    const std::vector<SbeRuleLine> lines = SbeRuleLines({}, {100, 50});
    const SbeRuleLine& acidosis = LineOf(lines, CopenhagenLine::MetabolicAcidosis);
    const SbeRuleLine& alkalosis = LineOf(lines, CopenhagenLine::MetabolicAlkalosis);
    const SbeRuleLine& chronic = LineOf(lines, CopenhagenLine::ChronicRespiratory);
    EXPECT_EQ(acidosis.to, QPointF(40, 0));
    EXPECT_EQ(alkalosis.from, QPointF(40, 0));
    // Slope 1: pCO2 reaches the 10 mmHg breathing allows at SBE -30.
    EXPECT_NEAR(acidosis.from.y(), -30, 1e-9);
    EXPECT_NEAR(acidosis.from.x(), kBodypCO2Low, 1e-9);
    // Slope 0.6: pCO2 55 at SBE +25.
    EXPECT_NEAR(alkalosis.to.x(), kBodypCO2High, 1e-9);
    EXPECT_NEAR(alkalosis.to.y(), 15 / 0.6, 1e-9);
    // The respiratory lines read both sides of 40 mmHg: from pCO2 0 to the
    // view's edge, slope 0.4: SBE -16 at 0 and +24 at 100.
    EXPECT_EQ(chronic.from, QPointF(0, -16));
    EXPECT_NEAR(chronic.to.x(), 100, 1e-9);
    EXPECT_NEAR(chronic.to.y(), 24, 1e-9);
}

QImage Render(const SbeScene& scene, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    SbeMapPainter::Paint(painter, QSizeF(size), scene);
    return image;
}

TEST(SbeMapPainter, DrawsThePointWhereTheEnginesSbePutsIt) {
    const struct {
        const char* name;
        BloodGasStatus status;
        QSize size;
    } rows[] = {
        {"respiratory acidosis", TrialStatus(60, 26), {600, 560}},
        {"metabolic acidosis, larger picture", TrialStatus(25, 12), {1200, 1000}},
        {"metabolic alkalosis", TrialStatus(48, 36), {600, 560}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SbeScene scene;
        scene.status = row.status;
        const QImage image = Render(scene, row.size);
        const SbeMapping map = SbeMapPainter::MappingFor(scene, QSizeF(row.size));
        const double sbe = StandardBaseExcess(row.status.pH, row.status.HCO3);
        ASSERT_EQ(SbeMapPainter::PointOf(scene), QPointF(row.status.pCO2, sbe));
        const QColor centre = image.pixelColor(map.ToPixel(row.status.pCO2, sbe).toPoint());
        EXPECT_GT(centre.red(), 150);
        EXPECT_LT(centre.green(), 60);
        // Not where the [HCO3] would put it on this scale: the point is SBE's.
        const QColor elsewhere = image.pixelColor(map.ToPixel(row.status.pCO2, sbe + 4).toPoint());
        EXPECT_FALSE(elsewhere.red() > 150 && elsewhere.green() < 60);
    }
}

TEST(SbeMapPainter, DrawsTheChronicLineWhereTheRuleLies) {
    SbeScene scene;
    const QSize size(600, 560);
    const QImage image = Render(scene, size);
    const SbeMapping map = SbeMapPainter::MappingFor(scene, QSizeF(size));
    // Between pCO2 70 and 80 the chronic line (SBE 0.4 x (pCO2 - 40))
    // runs alone: its ink on it, white paper 5 mmol/L below it.
    const QColor chronic = RuleColour(BicarbonateRuleOf(CopenhagenLine::ChronicRespiratory));
    int inked = 0;
    int samples = 0;
    for (double pCO2 = 70; pCO2 <= 80; pCO2 += 0.5, ++samples) {
        const double sbe = CopenhagenExpected(CopenhagenLine::ChronicRespiratory, 0.4, pCO2);
        const QColor c = image.pixelColor(map.ToPixel(pCO2, sbe).toPoint());
        if (testing::SeenDifference(c, chronic, testing::Vision::Normal) < 12) ++inked;
    }
    EXPECT_GT(inked, samples * 3 / 4);
    EXPECT_EQ(image.pixelColor(map.ToPixel(75, 0.4 * 35 - 5).toPoint()), QColor(Qt::white));
}

// The labels are laid out in their own font before they are placed: the
// first picture of a view never seen is the same as the next.
TEST(SbeMapPainter, TheFirstPictureOfAViewIsTheSameAsTheNext) {
    SbeScene scene;
    scene.status = TrialStatus(700, 90);  // a view of 1000 mmHg, drawn nowhere else
    const QImage first = Render(scene, {600, 560});
    EXPECT_EQ(Render(scene, {600, 560}), first);
}

// A disorder has one look in both views, and the four lines stay apart for
// viewers with protanopia or deuteranopia, acute dashed beside chronic.
TEST(SbeMapPainter, ItsLinesLookAsTheirDisordersDoAndStayApart) {
    using testing::Vision;
    EXPECT_EQ(BicarbonateRuleOf(CopenhagenLine::MetabolicAcidosis),
              CompensationRule::MetabolicAcidosis);
    EXPECT_EQ(BicarbonateRuleOf(CopenhagenLine::MetabolicAlkalosis),
              CompensationRule::MetabolicAlkalosis);
    EXPECT_TRUE(IsDashed(BicarbonateRuleOf(CopenhagenLine::AcuteRespiratory)));
    EXPECT_FALSE(IsDashed(BicarbonateRuleOf(CopenhagenLine::ChronicRespiratory)));
    for (const Vision vision : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia}) {
        double least = 1e9;
        for (std::size_t i = 0; i < kCopenhagenLines.size(); ++i)
            for (std::size_t j = i + 1; j < kCopenhagenLines.size(); ++j)
                least = std::min(least,
                                 testing::SeenDifference(
                                     RuleColour(BicarbonateRuleOf(kCopenhagenLines[i])),
                                     RuleColour(BicarbonateRuleOf(kCopenhagenLines[j])), vision));
        EXPECT_GE(least, 15.0) << "vision " << static_cast<int>(vision);
    }
}

TEST(SbeMapPainter, TheSvgPictureHasThePixelSizeAndItsTitle) {
    SbeScene scene;
    scene.status = TrialStatus(60, 26);
    const QByteArray svg = SbeMapPainter::Svg(QSize(640, 480), scene, QStringLiteral("SBE view"),
                                              QStringLiteral("pCO2 60"));
    EXPECT_TRUE(svg.contains("<svg width=\"640\" height=\"480\""));
    EXPECT_TRUE(svg.contains("<title>SBE view</title>"));
}

}  // namespace
}  // namespace tolvane
