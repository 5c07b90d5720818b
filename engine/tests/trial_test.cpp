// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/trial.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/consistency.h"
#include "engine/testing/state_printers.h"
#include "engine/testing/trial_status.h"
#include "platform/random_source.h"
#include "platform/testing/core_fakes.h"

namespace tolvane {
namespace {

using testing::FrozenClock;
using testing::ScopedCoreServices;
using testing::SequenceRandom;

const float kAlmostOne = std::nextafter(1.0f, 0.0f);

using testing::TrialStatus;

TEST(PickRandom, EndsAndHalves) {
    struct Row {
        std::int16_t low, high;
        float r;
        std::int16_t expected;
    } rows[] = {
        {5, 5, 0.0f, 5},
        {5, 5, 0.5f, 5},
        {5, 5, kAlmostOne, 5},
        {10, 150, 0.0f, 10},
        {10, 150, kAlmostOne, 150},
        {10, 150, 0.5f, 80},
        {1, 150, 0.25f, 38},  // 38.25
        // Exact halves between neighbours go to the even one.
        {10, 14, 0.125f, 10},  // 10.5
        {10, 14, 0.375f, 12},  // 11.5
        {10, 14, 0.625f, 12},  // 12.5
        {10, 14, 0.875f, 14},  // 13.5
        {0, 2, 0.25f, 0},
        {0, 2, 0.75f, 2},
        {10, 14, 0.874f, 13},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.r) + " in " + std::to_string(row.low) + ".." +
                     std::to_string(row.high));
        SequenceRandom random({row.r});
        EXPECT_EQ(PickRandom(row.low, row.high, random), row.expected);
        EXPECT_EQ(random.next, 1u);
    }
}

TEST(PickRandom, EndsComeUpHalfAsOften) {
    MixingRandomSource random(12345);
    std::map<int, int> counts;
    for (int i = 0; i < 40000; ++i) ++counts[PickRandom(10, 14, random)];
    ASSERT_EQ(counts.size(), 5u);
    for (int inner : {11, 12, 13}) {
        SCOPED_TRACE(inner);
        EXPECT_NEAR(counts[inner], 10000, 400);
    }
    EXPECT_NEAR(counts[10], 5000, 300);
    EXPECT_NEAR(counts[14], 5000, 300);
}

TEST(NewTrial, StoresTheAcceptedDrawAndReseedsFromTheClock) {
    FrozenClock clock(45296.25);
    // 10/150 gives pH 8.79, above the limit, so it is drawn again: 80/38.
    SequenceRandom random({0.0f, kAlmostOne, 0.5f, 0.25f});
    BloodGasStatus status;
    ASSERT_TRUE(NewTrial(status, TrialOptions{}, clock, random));
    EXPECT_EQ(status, TrialStatus(80, 38));
    EXPECT_EQ(random.next, 4u);
    EXPECT_EQ(clock.calls, 1);
    EXPECT_EQ(random.seeds, std::vector<float>{45296.25f});

    ASSERT_TRUE(NewTrial(status, TrialOptions{}, clock, random));
    clock.seconds = 86399.99;
    ASSERT_TRUE(NewTrial(status, TrialOptions{}, clock, random));
    EXPECT_EQ(random.seeds,
              (std::vector<float>{45296.25f, 45296.25f, static_cast<float>(86399.99)}));
}

TEST(NewTrial, ReferencePairAloneIsAcceptedBelowItspH) {
    FrozenClock clock;
    MixingRandomSource random;
    BloodGasStatus status;
    ASSERT_TRUE(NewTrial(status, TrialOptions{40, 40, 24, 24, 7.39f, 7.65f}, clock, random));
    EXPECT_EQ(status.pCO2, 40.0f);
    EXPECT_EQ(status.HCO3, 24.0f);
    EXPECT_NEAR(status.H, 40.1667f, 1e-4f);
    EXPECT_NEAR(status.pH, 7.3961f, 1e-4f);
}

TEST(OptionsAdmitTrialCase, Table) {
    struct Row {
        const char* name;
        TrialOptions options;
        bool admits;
    } rows[] = {
        {"defaults", TrialOptions{}, true},
        {"both pH limits 7.40", TrialOptions{10, 150, 1, 150, 7.4f, 7.4f}, false},
        {"40/24 with MinpH 7.40", TrialOptions{40, 40, 24, 24, 7.4f, 7.65f}, false},
        {"40/24 with MinpH 7.39", TrialOptions{40, 40, 24, 24, 7.39f, 7.65f}, true},
        {"widest window offered", TrialOptions{5, 200, 1, 200, 6.8f, 8.0f}, true},
        {"inverted pCO2 range", TrialOptions{50, 40, 1, 150, 6.95f, 7.65f}, false},
        {"inverted pH limits", TrialOptions{10, 150, 1, 150, 7.5f, 7.3f}, false},
        {"no bicarbonate above zero", TrialOptions{10, 150, -5, 0, 6.0f, 9.0f}, false},
        {"NaN limit", TrialOptions{10, 150, 1, 150, std::nanf(""), 7.65f}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OptionsAdmitTrialCase(row.options), row.admits);
        // Asked again (the cached answer) and after another options value.
        EXPECT_EQ(OptionsAdmitTrialCase(row.options), row.admits);
    }
    EXPECT_TRUE(OptionsAdmitTrialCase(TrialOptions{}));
    EXPECT_FALSE(OptionsAdmitTrialCase(TrialOptions{10, 150, 1, 150, 7.4f, 7.4f}));
}

TEST(NewTrial, NoFittingCaseLeavesTheStatusAlone) {
    const TrialOptions none[] = {
        TrialOptions{10, 150, 1, 150, 7.4f, 7.4f},
        TrialOptions{40, 40, 24, 24, 7.4f, 7.65f},
    };
    for (const TrialOptions& options : none) {
        SCOPED_TRACE(options.MinpH);
        FrozenClock clock;
        SequenceRandom random({0.5f});
        const BloodGasStatus before{7.11f, 22.5f, 33.5f, 12.25f};
        BloodGasStatus status = before;
        EXPECT_FALSE(NewTrial(status, options, clock, random));
        EXPECT_EQ(status, before);
        EXPECT_EQ(random.next, 0u);
    }
}

TEST(NewTrial, OnePairSetGivesThatPair) {
    // 40/24 gives pH 7.3961; 41/24 7.3854, 40/25 7.4138, 41/25 7.4031.
    const TrialOptions options{40, 41, 24, 25, 7.39f, 7.40f};
    FrozenClock clock;
    MixingRandomSource mixing;
    for (int i = 0; i < 200; ++i) {
        BloodGasStatus status;
        ASSERT_TRUE(NewTrial(status, options, clock, mixing));
        EXPECT_EQ(status, TrialStatus(40, 24));
    }
    // A source that keeps drawing the refused pair 41/25 cannot stall it.
    SequenceRandom stuck({0.99f});
    BloodGasStatus status;
    ASSERT_TRUE(NewTrial(status, options, clock, stuck));
    EXPECT_EQ(status, TrialStatus(40, 24));
    EXPECT_EQ(stuck.next, 2u * kMaxRejectedTrialDraws + 1u);
}

TEST(NewTrial, DirectDrawWeightsPairsAsTheRedrawDoes) {
    // pCO2 40 (pH 7.3961) is refused; 41 (7.3854) is an inner value of the
    // range and 42 (7.3750) an end, so 41 carries twice the weight of 42.
    const TrialOptions options{40, 42, 24, 24, 7.37f, 7.39f};
    ASSERT_GT(TrialStatus(40, 24).pH, options.MaxpH);
    ASSERT_GE(TrialStatus(42, 24).pH, options.MinpH);
    struct Row {
        float r;
        float pCO2;
    } rows[] = {{0.0f, 41}, {0.66f, 41}, {0.67f, 42}, {kAlmostOne, 42}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.r);
        // Every draw of the loop gives pCO2 40; the last value picks the pair.
        std::vector<float> values(2 * kMaxRejectedTrialDraws, 0.0f);
        values.push_back(row.r);
        SequenceRandom random(values);
        FrozenClock clock;
        BloodGasStatus status;
        ASSERT_TRUE(NewTrial(status, options, clock, random));
        EXPECT_EQ(status, TrialStatus(row.pCO2, 24));
    }
}

TEST(NewTrial, ExamLengthRunWithinOneClockTick) {
    SetDefaultOptionsAndStatus();
    FrozenClock clock;
    MixingRandomSource random;
    ScopedCoreServices services(&clock, &random);
    const TrialOptions& o = AppState.Options;

    int repeats = 0;
    std::set<std::pair<float, float>> distinct;
    BloodGasStatus previous = AppState.Status;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(NewTrial());
        const BloodGasStatus s = AppState.Status;
        SCOPED_TRACE(::testing::Message() << "case " << i << ": " << s.pCO2 << "/" << s.HCO3);
        if (s.pCO2 == previous.pCO2 && s.HCO3 == previous.HCO3) ++repeats;
        distinct.insert({s.pCO2, s.HCO3});
        previous = s;

        EXPECT_EQ(s.pCO2, std::floor(s.pCO2));
        EXPECT_EQ(s.HCO3, std::floor(s.HCO3));
        EXPECT_GE(s.pCO2, o.minpCO2);
        EXPECT_LE(s.pCO2, o.maxpCO2);
        EXPECT_GE(s.HCO3, o.minHCO3);
        EXPECT_LE(s.HCO3, o.maxHCO3);
        EXPECT_GE(s.pH, o.MinpH);
        EXPECT_LE(s.pH, o.MaxpH);
        EXPECT_NE(s.pH, 7.4f);
        EXPECT_EQ(s, TrialStatus(s.pCO2, s.HCO3));
        EXPECT_TRUE(IsConsistent(s));
        EXPECT_LT(ConsistencyDeviation(s), 1e-5);
    }
    EXPECT_EQ(clock.calls, 2000);
    EXPECT_LE(repeats, 5);
    EXPECT_GT(distinct.size(), 1800u);
    SetDefaultOptionsAndStatus();
}

}  // namespace
}  // namespace tolvane
