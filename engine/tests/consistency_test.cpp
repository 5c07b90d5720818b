// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/consistency.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(Consistency, DeviationAndVerdict) {
    // pCO2 10 / HCO3 4 makes the expectation exactly 60.25 in double, so H
    // 61.25 and 59.25 sit exactly on the tolerance.
    const float justAbove = std::nextafter(61.25f, 100.0f);
    struct Row {
        const char* name;
        BloodGasStatus status;  // pH, H, pCO2, HCO3
        double deviation;
        bool consistent;
    } rows[] = {
        {"start-up status", {7.4f, 40, 40, 24}, 0.166667, true},
        {"H 42 fails", {7.4f, 42, 40, 24}, 1.833333, false},
        {"H 41 passes", {7.4f, 41, 40, 24}, 0.833333, true},
        {"exactly 1 above passes", {7.2f, 61.25f, 10, 4}, 1.0, true},
        {"exactly 1 below passes", {7.2f, 59.25f, 10, 4}, 1.0, true},
        {"just beyond 1 fails", {7.2f, justAbove, 10, 4}, 1.0000038, false},
        {"trial case 37/19", {7.0f, static_cast<float>(ExpectedH(37, 19)), 37, 19}, 0.0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(ConsistencyDeviation(row.status), row.deviation, 1e-6);
        EXPECT_EQ(IsConsistent(row.status), row.consistent);
    }
}

TEST(Consistency, NonFiniteStatusIsNotConsistent) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(IsConsistent({7.4f, nan, 40, 24}));
    EXPECT_FALSE(IsConsistent({7.4f, 40, 40, 0}));
    EXPECT_FALSE(IsConsistent({7.4f, 40, 0, 0}));
}

TEST(Consistency, MessageText) {
    EXPECT_EQ(InconsistencyMessage({7.4f, 60, 40, 24}, "\r\n"),
              "Parameters inconsistent!\r\n"
              "At least one is incorrect:\r\n"
              "[H+]=24 * pCO2 / [HCO3]\r\n"
              "60 <> 24 * 40 / 24\r\n"
              "\r\n"
              "Do you want to re-enter Parameters ?");
    // Each number goes through "###": halves away from zero, and a value
    // below one half shows as nothing.
    EXPECT_EQ(InconsistencyMessage({7.0f, 80.4f, 55.5f, 24.5f}, "|"),
              "Parameters inconsistent!|At least one is incorrect:|[H+]=24 * pCO2 / [HCO3]|"
              "80 <> 24 * 56 / 25||Do you want to re-enter Parameters ?");
}

}  // namespace
}  // namespace tolvane
