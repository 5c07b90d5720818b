// SPDX-License-Identifier: GPL-3.0-or-later
// The base-excess view of the map as drawn: the point where the engine's
// SBE puts it, the lines where the rules lie, their looks, the SVG picture.
// The geometry itself is tested with the plane (plane/tests).
#include "map/sbe_map_painter.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QPainter>

#include "engine/copenhagen.h"
#include "engine/testing/trial_status.h"
#include "map/acid_base_map_painter.h"
#include "map/picture_painter.h"
#include "map/tests/colour_vision.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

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
        const plane::PlaneMapping map = SbeMapPainter::MappingFor(scene, QSizeF(row.size));
        const double sbe = StandardBaseExcess(row.status.pH, row.status.HCO3);
        ASSERT_EQ(SbeMapPainter::PointOf(scene), QPointF(row.status.pCO2, sbe));
        const QColor centre = image.pixelColor(ToQt(map.ToPixel(row.status.pCO2, sbe)).toPoint());
        EXPECT_GT(centre.red(), 150);
        EXPECT_LT(centre.green(), 60);
        // Not where the [HCO3] would put it on this scale: the point is SBE's.
        const QColor elsewhere =
            image.pixelColor(ToQt(map.ToPixel(row.status.pCO2, sbe + 4)).toPoint());
        EXPECT_FALSE(elsewhere.red() > 150 && elsewhere.green() < 60);
    }
}

TEST(SbeMapPainter, DrawsTheChronicLineWhereTheRuleLies) {
    SbeScene scene;
    const QSize size(600, 560);
    const QImage image = Render(scene, size);
    const plane::PlaneMapping map = SbeMapPainter::MappingFor(scene, QSizeF(size));
    // Between pCO2 70 and 80 the chronic line (SBE 0.4 x (pCO2 - 40))
    // runs alone: its ink on it, white paper 5 mmol/L below it.
    const QColor chronic = RuleColour(BicarbonateRuleOf(CopenhagenLine::ChronicRespiratory));
    int inked = 0;
    int samples = 0;
    for (double pCO2 = 70; pCO2 <= 80; pCO2 += 0.5, ++samples) {
        const double sbe = CopenhagenExpected(CopenhagenLine::ChronicRespiratory, 0.4, pCO2);
        const QColor c = image.pixelColor(ToQt(map.ToPixel(pCO2, sbe)).toPoint());
        if (testing::SeenDifference(c, chronic, testing::Vision::Normal) < 12) ++inked;
    }
    EXPECT_GT(inked, samples * 3 / 4);
    EXPECT_EQ(image.pixelColor(ToQt(map.ToPixel(75, 0.4 * 35 - 5)).toPoint()), QColor(Qt::white));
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
