// SPDX-License-Identifier: GPL-3.0-or-later
// The plane's rectangles, the cuts of segments and bands to a view, and the
// ticks and ladders of the axes.
#include "plane/plane_geometry.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tolvane::plane {
namespace {

double Area(const Polygon& polygon) {
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

TEST(CutToView, KeepsThePartOfASegmentInsideTheView) {
    const Range across{0, 100};
    const Range up{0, 50};
    const struct {
        const char* name;
        Point a, b;
        std::optional<Segment> expected;
    } rows[] = {
        {"inside", {10, 10}, {20, 30}, Segment{{10, 10}, {20, 30}}},
        {"leaves by the top", {0, 0}, {200, 100}, Segment{{0, 0}, {100, 50}}},
        {"crosses the view", {-50, 25}, {150, 25}, Segment{{0, 25}, {100, 25}}},
        {"enters from the left", {-10, 5}, {10, 5}, Segment{{0, 5}, {10, 5}}},
        {"misses beside it", {110, 0}, {150, 40}, std::nullopt},
        {"misses below it", {10, -5}, {90, -1}, std::nullopt},
        {"on its edge", {0, 0}, {0, 50}, Segment{{0, 0}, {0, 50}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<Segment> cut = CutToView(row.a, row.b, across, up);
        ASSERT_EQ(cut.has_value(), row.expected.has_value());
        if (!cut) continue;
        EXPECT_NEAR(cut->from.x, row.expected->from.x, 1e-9);
        EXPECT_NEAR(cut->from.y, row.expected->from.y, 1e-9);
        EXPECT_NEAR(cut->to.x, row.expected->to.x, 1e-9);
        EXPECT_NEAR(cut->to.y, row.expected->to.y, 1e-9);
    }
}

TEST(CutToRect, KeepsThePartOfABandInsideThePlot) {
    const Rect plot{10, 10, 100, 50};
    const struct {
        const char* name;
        Polygon band;
        double area;
    } rows[] = {
        {"inside, as it was", {{20, 20}, {40, 20}, {40, 40}, {20, 40}}, 400},
        {"over the right edge", {{100, 20}, {130, 20}, {130, 30}, {100, 30}}, 100},
        {"over a corner", {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 100},
        {"around the whole plot", {{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 5000},
        {"beside it", {{200, 0}, {220, 0}, {220, 20}, {200, 20}}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Polygon cut = CutToRect(row.band, plot);
        EXPECT_NEAR(Area(cut), row.area, 1e-9);
        for (const Point& corner : cut) EXPECT_TRUE(plot.Contains(corner));
    }
    const Polygon inside{{20, 20}, {40, 20}, {40, 40}};
    EXPECT_EQ(CutToRect(inside, plot), inside);
}

TEST(Rect, TouchingEdgesDoNotIntersectAndEdgesAreContained) {
    const Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.Intersects({5, 5, 10, 10}));
    EXPECT_FALSE(a.Intersects({10, 0, 5, 5}));  // shares an edge only
    EXPECT_FALSE(a.Intersects({2, 2, 0, 5}));   // no width
    EXPECT_TRUE(a.Contains(Point{10, 10}));
    EXPECT_FALSE(a.Contains(Point{10.01, 5}));
    Rect moved = a;
    moved.MoveRight(30);
    moved.MoveBottom(40);
    EXPECT_EQ(moved, (Rect{20, 30, 10, 10}));
    EXPECT_EQ(a.Adjusted(1, 2, -3, -4), (Rect{1, 2, 6, 4}));
}

TEST(Ticks, StepAboutTenPerSpanAndKeepToTheAxis) {
    const struct {
        double span, step;
    } rows[] = {{100, 10}, {50, 5}, {30, 5}, {16, 2}, {40, 5}, {60, 10}, {300, 50}, {1500, 200}};
    for (const auto& row : rows) EXPECT_DOUBLE_EQ(TickStep(row.span), row.step) << row.span;
    EXPECT_EQ(Ticks({0, 50}, 10, false), (std::vector<double>{0, 10, 20, 30, 40, 50}));
    EXPECT_EQ(Ticks({0, 50}, 10, true), (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(Ticks({25, 55}, 5, false), (std::vector<double>{25, 30, 35, 40, 45, 50, 55}));
    EXPECT_EQ(Ticks({-20, 20}, 5, true).front(), -15);
    EXPECT_EQ(AxisNumber(2.5), "2.5");
}

TEST(LadderFor, GivesTheSmallestStepWithRoomBeyondTheValue) {
    EXPECT_EQ(LadderFor(40, 100), 100);
    EXPECT_EQ(LadderFor(92, 100), 100);
    EXPECT_EQ(LadderFor(93, 100), 150);
    EXPECT_EQ(LadderFor(250, 100), 300);
    EXPECT_EQ(LadderFor(std::numeric_limits<double>::infinity(), 50), 50);
    EXPECT_EQ(LadderFor(-3, 20), 20);
}

}  // namespace
}  // namespace tolvane::plane
