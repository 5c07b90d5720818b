// SPDX-License-Identifier: GPL-3.0-or-later
// The described pictures of both views: what they hold, where the status
// and its words stand, and that every mark of the plane keeps to the plot.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/trial_status.h"
#include "plane/bicarbonate_picture.h"
#include "plane/sbe_picture.h"

namespace tolvane::plane {
namespace {

using testing::TrialStatus;

template <typename T>
std::vector<T> ItemsOf(const Picture& picture) {
    std::vector<T> found;
    for (const Item& item : picture.items)
        if (const T* one = std::get_if<T>(&item)) found.push_back(*one);
    return found;
}

std::vector<TextItem> TextsOf(const Picture& picture, Role role) {
    std::vector<TextItem> found;
    for (const TextItem& text : ItemsOf<TextItem>(picture))
        if (text.style.role == role) found.push_back(text);
    return found;
}

bool Near(Point a, Point b, double tolerance = 1e-9) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

const Size kSize{600, 560};

TEST(DescribeBicarbonatePlane, PutsTheStatusWhereTheMappingDoesAndItsWordsClearOfTheLines) {
    const struct {
        const char* name;
        float pCO2, HCO3;
        bool zoomed;
    } rows[] = {
        {"normal", 40, 24, false},
        {"metabolic acidosis", 28, 14, false},
        {"respiratory acidosis", 60, 26, false},
        {"mixed", 60, 14, false},
        {"far out", 240, 120, false},
        {"zoomed", 44, 27, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BicarbonateScene scene;
        scene.status = TrialStatus(row.pCO2, row.HCO3);
        scene.zoomed = row.zoomed;
        const Picture picture = DescribeBicarbonatePlane(scene, kSize, ApproximateMeasure());
        const Rect plot = picture.mapping.Plot();
        const std::vector<DotItem> dots = ItemsOf<DotItem>(picture);
        const auto disc = std::find_if(dots.begin(), dots.end(), [](const DotItem& dot) {
            return dot.style.role == Role::StatusDisc;
        });
        ASSERT_NE(disc, dots.end());
        EXPECT_TRUE(Near(disc->centre, picture.mapping.ToPixel(row.pCO2, row.HCO3)));
        const std::vector<TextItem> status = TextsOf(picture, Role::StatusLabel);
        ASSERT_EQ(status.size(), 1u);
        EXPECT_NE(status[0].text.find(", pH "), std::string::npos) << status[0].text;
        for (const TextItem& label : TextsOf(picture, Role::LineLabel)) {
            EXPECT_FALSE(label.box.Intersects(status[0].box)) << label.text;
            EXPECT_TRUE(plot.Contains(label.box)) << label.text;
        }
        // Every line of the plane is cut to the plot.
        for (const LineItem& line : ItemsOf<LineItem>(picture)) {
            if (line.style.role != Role::Rule && line.style.role != Role::RuleBeyond &&
                line.style.role != Role::Isopleth && line.style.role != Role::NormalIsopleth)
                continue;
            if (line.from.y > plot.Bottom() + 1) continue;  // the legend's samples
            EXPECT_TRUE(plot.Adjusted(-1e-6, -1e-6, 1e-6, 1e-6).Contains(line.from));
            EXPECT_TRUE(plot.Adjusted(-1e-6, -1e-6, 1e-6, 1e-6).Contains(line.to));
        }
        for (const AreaItem& band : ItemsOf<AreaItem>(picture))
            for (const Point& corner : band.corners)
                EXPECT_TRUE(plot.Adjusted(-1e-6, -1e-6, 1e-6, 1e-6).Contains(corner));
        EXPECT_EQ(
            TextsOf(picture, Role::Title)[0].text,
            row.zoomed ? "[HCO3] against pCO2, near the normal point" : "[HCO3] against pCO2");
    }
}

TEST(DescribeBicarbonatePlane, WithoutAStatusOrALegendHoldsOnlyThePlane) {
    BicarbonateScene scene;
    scene.legend = false;
    const Picture picture = DescribeBicarbonatePlane(scene, {400, 360}, ApproximateMeasure());
    EXPECT_TRUE(TextsOf(picture, Role::LegendText).empty());
    EXPECT_TRUE(TextsOf(picture, Role::StatusLabel).empty());
    // The six lines' names; the two metabolic lines end in the view's corners apart.
    EXPECT_EQ(TextsOf(picture, Role::LineLabel).size(), 6u);
    EXPECT_EQ(TextsOf(picture, Role::IsoplethLabel).front().text, "6.9");
    scene.legend = true;
    const Picture withLegend = DescribeBicarbonatePlane(scene, kSize, ApproximateMeasure());
    EXPECT_EQ(TextsOf(withLegend, Role::LegendText)[1].text, "Metabolic acidosis (1.2)");
}

TEST(DescribeBicarbonatePlane, MarksTheExpectedPointsOnlyForAConsistentStatus) {
    BicarbonateScene scene;
    scene.status = TrialStatus(25, 12);
    const auto marks = [](const Picture& picture) {
        std::vector<Rect> found;
        for (const BoxItem& box : ItemsOf<BoxItem>(picture))
            if (box.style.role == Role::ExpectedMark) found.push_back(box.rect);
        return found;
    };
    const Picture picture = DescribeBicarbonatePlane(scene, kSize, ApproximateMeasure());
    const std::vector<Rect> shown = marks(picture);
    ASSERT_EQ(shown.size(), 2u);
    // The engine's expectations are singles: within a thousandth of a pixel.
    EXPECT_TRUE(Near(shown[0].Center(), picture.mapping.ToPixel(40 - 1.2 * 12, 12), 1e-3));
    EXPECT_TRUE(Near(shown[1].Center(), picture.mapping.ToPixel(25, 22.5), 1e-3));
    scene.consistent = false;
    EXPECT_TRUE(marks(DescribeBicarbonatePlane(scene, kSize, ApproximateMeasure())).empty());
}

TEST(DescribeSbePlane, PutsThePointAtTheEnginesSbeWithinItsView) {
    for (const auto& [pCO2, HCO3] : {std::pair{60.0f, 26.0f}, {25.0f, 12.0f}, {48.0f, 36.0f}}) {
        SbeScene scene;
        scene.status = TrialStatus(pCO2, HCO3);
        const Picture picture = DescribeSbePlane(scene, kSize, ApproximateMeasure());
        const Point plane = *PointOf(scene);
        EXPECT_EQ(plane.y, StandardBaseExcess(scene.status->pH, HCO3));
        const std::vector<DotItem> dots = ItemsOf<DotItem>(picture);
        ASSERT_FALSE(dots.empty());
        EXPECT_TRUE(Near(dots[0].centre, picture.mapping.ToPixel(plane)));
        EXPECT_TRUE(picture.mapping.Plot().Contains(dots[0].centre));
        // SBE 0 halfway up the plot.
        EXPECT_NEAR(picture.mapping.ToPixel(40, 0).y, picture.mapping.Plot().Center().y, 1e-9);
        EXPECT_EQ(TextsOf(picture, Role::LineLabel).size(), 4u);
    }
}

}  // namespace
}  // namespace tolvane::plane
