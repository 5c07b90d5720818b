// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "platform/random_source.h"

namespace tolvane {
namespace {

TEST(MixingRandomSource, DrawsStayInTheUnitInterval) {
    MixingRandomSource random;
    for (int i = 0; i < 100000; ++i) {
        const float r = random.NextUniform();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(MixingRandomSource, ReseedWithTheSameClockReadingStillMovesOn) {
    // An exam set reseeds many times within one clock tick.
    MixingRandomSource random;
    std::set<float> firstDraws;
    for (int i = 0; i < 1000; ++i) {
        random.Reseed(45296.25f);
        firstDraws.insert(random.NextUniform());
    }
    EXPECT_GT(firstDraws.size(), 990u);
}

TEST(MixingRandomSource, SameHistoryGivesSameSequence) {
    MixingRandomSource a, b;
    a.Reseed(12.5f);
    b.Reseed(12.5f);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextUniform(), b.NextUniform());
}

}  // namespace
}  // namespace tolvane
