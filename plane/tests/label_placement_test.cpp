// SPDX-License-Identifier: GPL-3.0-or-later
// No text of either view covers another, the status's point or a marker,
// and every text lies inside the picture: over the statuses that crowd the
// plot and every picture size from the smallest window to a maximised one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/trial_status.h"
#include "plane/bicarbonate_picture.h"
#include "plane/label_placement.h"
#include "plane/sbe_picture.h"
#include "plane/testing/crowding_cases.h"

namespace tolvane::plane {
namespace {

TEST(LabelPlacement, NoTextCoversAnotherThePointOrAMarkerInAnyCaseOrSize) {
    const TextMeasure measure = ApproximateMeasure();
    for (const testing::CrowdingCase& row : testing::CrowdingCases()) {
        for (const Size size : testing::CrowdingSizes()) {
            SCOPED_TRACE(row.name + " at " + std::to_string(static_cast<int>(size.width)) + " x " +
                         std::to_string(static_cast<int>(size.height)));
            for (const std::string& fault :
                 CrowdingOf(DescribeBicarbonatePlane(row.bicarbonate, size, measure), measure))
                ADD_FAILURE() << "[HCO3] view: " << fault;
            for (const std::string& fault :
                 CrowdingOf(DescribeSbePlane(row.sbe, size, measure), measure))
                ADD_FAILURE() << "SBE view: " << fault;
        }
    }
}

// The check itself finds what it is there to find.
TEST(LabelPlacement, CrowdingFindsTextsThatMeetCoverAMarkOrRunOff) {
    const TextMeasure measure = ApproximateMeasure();
    const auto text = [](std::string words, Rect box) {
        return TextItem{std::move(words),
                        box,
                        kAlignLeft | kAlignTop,
                        Font{10, false},
                        Style::Of(Role::PlainLabel),
                        {}};
    };
    const struct {
        const char* name;
        std::vector<Item> items;
        std::size_t faults;
    } rows[] = {
        {"apart", {text("ab", {10, 10, 20, 12}), text("cd", {10, 40, 20, 12})}, 0},
        {"overlapping", {text("ab", {10, 10, 20, 12}), text("cd", {15, 15, 20, 12})}, 1},
        {"touching", {text("ab", {10, 10, 20, 12}), text("cd", {10, 22, 20, 12})}, 1},
        {"on the status",
         {DotItem{{20, 15}, 9, Style::Of(Role::StatusRing)}, text("ab", {10, 10, 20, 12})},
         1},
        {"on a marker",
         {BoxItem{{12, 12, 8, 8}, Style::Of(Role::ExpectedMark), 0}, text("ab", {10, 10, 20, 12})},
         1},
        {"off the edge", {text("a long text", {90, 10, 20, 12})}, 1},
        {"a ground under another text",
         {BoxItem{{5, 5, 60, 30}, Style::Of(Role::LabelGround), 0}, text("ab", {10, 10, 20, 12}),
          text("cd", {40, 20, 20, 12})},
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Picture picture;
        picture.size = {100, 100};
        picture.items = row.items;
        EXPECT_EQ(CrowdingOf(picture, measure).size(), row.faults);
    }
}

TEST(LabelPlacement, TakesTheFirstFreeCandidateElseTheLeastCovered) {
    LabelPlacer placer({0, 0, 100, 100});
    placer.Take(Rect{0, 0, 50, 50});
    // Off the bounds, then taken, then free.
    EXPECT_EQ(placer.Place({{90, 90, 20, 20}, {10, 10, 10, 10}, {60, 60, 10, 10}}),
              (Rect{60, 60, 10, 10}));
    // Nothing free: the one that covers least of what is taken.
    EXPECT_EQ(placer.Place({{10, 10, 20, 20}, {45, 45, 10, 10}}), (Rect{45, 45, 10, 10}));
}

TEST(LabelPlacement, KeepsOffALineToAvoidUnlessNoPlaceIsClearOfIt) {
    LabelPlacer placer({0, 0, 100, 100});
    placer.Avoid({0, 15}, {100, 15});
    EXPECT_EQ(placer.Place({{10, 10, 20, 10}, {10, 30, 20, 10}}), (Rect{10, 30, 20, 10}));
    // Every place crosses it: the first that is free.
    EXPECT_EQ(placer.Place({{40, 10, 20, 10}, {70, 10, 20, 10}}), (Rect{40, 10, 20, 10}));
}

TEST(LabelPlacement, TurnsAnUprightTextsRectangleAboutItsPivot) {
    const TextMeasure measure = ApproximateMeasure();
    const TextItem upright{"abcd",          {-50, -9, 100, 18},           kAlignCenter,
                           Font{10, false}, Style::Of(Role::AxisTitleUp), {14, 200}};
    const Rect drawn = DrawnRect(upright, measure);
    // 24 wide and 12 high laid out; upright, 12 wide and 24 high about (14, 200).
    EXPECT_DOUBLE_EQ(drawn.width, 12);
    EXPECT_DOUBLE_EQ(drawn.height, 24);
    EXPECT_DOUBLE_EQ(drawn.Center().x, 14);
    EXPECT_DOUBLE_EQ(drawn.Center().y, 200);
}

}  // namespace
}  // namespace tolvane::plane
