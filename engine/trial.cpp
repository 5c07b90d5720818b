// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/trial.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/formats.h"
#include "engine/normal_point.h"
#include "platform/clock.h"
#include "platform/core_services.h"
#include "platform/random_source.h"

namespace tolvane {

namespace {

// The acceptance test of a drawn pH, all in singles. Written positively so
// that a NaN pH (from limits that let HCO3 reach zero or below) is refused
// rather than accepted by three false comparisons.
bool AcceptablepH(float pH, const TrialOptions& options) {
    return pH >= options.MinpH && pH <= options.MaxpH && pH != kNormalpH;
}

// Weight of a value under PickRandom, doubled to stay whole: both ends of a
// range are reached from half as wide a band of r as inner values.
int EndWeight(int value, int low, int high) {
    if (low == high) return 2;
    return value == low || value == high ? 1 : 2;
}

struct FeasiblePair {
    std::int16_t pCO2;
    std::int16_t HCO3;
    std::int64_t cumulativeWeight;  // running total up to and including this pair
};

struct Feasibility {
    bool known = false;
    TrialOptions options;
    std::vector<FeasiblePair> pairs;
};

// Every whole-number pair within the limits that the draw would accept, for
// the last limits seen. An exam set asks the same question for each case, so
// the answer is kept until the limits change.
const std::vector<FeasiblePair>& FeasiblePairs(const TrialOptions& options) {
    thread_local Feasibility cache;
    // The exam count plays no part, but it changes seldom enough to be compared too.
    if (cache.known && cache.options == options) return cache.pairs;

    cache.pairs.clear();
    std::int64_t total = 0;
    for (int p = options.minpCO2; p <= options.maxpCO2; ++p) {
        for (int h = options.minHCO3; h <= options.maxHCO3; ++h) {
            // No bicarbonate is no status: never divide by it.
            if (h <= 0) continue;
            const BloodGasStatus c = TrialCase(static_cast<float>(p), static_cast<float>(h));
            if (!AcceptablepH(c.pH, options)) continue;
            total += EndWeight(p, options.minpCO2, options.maxpCO2) *
                     EndWeight(h, options.minHCO3, options.maxHCO3);
            cache.pairs.push_back(
                {static_cast<std::int16_t>(p), static_cast<std::int16_t>(h), total});
        }
    }
    cache.options = options;
    cache.known = true;
    return cache.pairs;
}

// One pair from the acceptable ones, each with the weight that the product of
// two PickRandom draws gives it, so the case has the same distribution as
// the rejection loop conditioned on acceptance.
const FeasiblePair& PickFeasiblePair(const std::vector<FeasiblePair>& pairs, RandomSource& random) {
    const std::int64_t total = pairs.back().cumulativeWeight;
    const double r = random.NextUniform();
    auto target = static_cast<std::int64_t>(std::floor(r * static_cast<double>(total)));
    if (target >= total) target = total - 1;
    // The first pair whose running total passes the target.
    return *std::upper_bound(
        pairs.begin(), pairs.end(), target,
        [](std::int64_t t, const FeasiblePair& p) { return t < p.cumulativeWeight; });
}

}  // namespace

std::int16_t PickRandom(std::int16_t low, std::int16_t high, RandomSource& random) {
    const float r = random.NextUniform();
    // Single-precision product and sum, as the scale of r implies.
    return RoundToInt(r * static_cast<float>(high - low) + static_cast<float>(low));
}

BloodGasStatus TrialCase(float pCO2, float HCO3) {
    BloodGasStatus c;
    c.pCO2 = pCO2;
    c.HCO3 = HCO3;
    c.H = static_cast<float>(ExpectedH(c.pCO2, c.HCO3));
    c.pH = static_cast<float>(PHFromH(c.H));
    return c;
}

bool OptionsAdmitTrialCase(const TrialOptions& options) { return !FeasiblePairs(options).empty(); }

bool NewTrial(BloodGasStatus& status, const TrialOptions& options, Clock& clock,
              RandomSource& random) {
    // A fresh seed for every case; the source folds it into its state, so an
    // unchanged clock reading within one exam set still moves on.
    random.Reseed(static_cast<float>(clock.SecondsSinceMidnight()));

    const std::vector<FeasiblePair>& pairs = FeasiblePairs(options);
    if (pairs.empty()) return false;

    for (int attempt = 0; attempt < kMaxRejectedTrialDraws; ++attempt) {
        // Each value goes into the status as soon as it is drawn or derived.
        status.pCO2 = static_cast<float>(PickRandom(options.minpCO2, options.maxpCO2, random));
        status.HCO3 = static_cast<float>(PickRandom(options.minHCO3, options.maxHCO3, random));
        if (status.HCO3 <= 0.0f) continue;
        status = TrialCase(status.pCO2, status.HCO3);
        if (AcceptablepH(status.pH, options)) return true;
    }

    const FeasiblePair& pair = PickFeasiblePair(pairs, random);
    status = TrialCase(pair.pCO2, pair.HCO3);
    return true;
}

bool NewTrial() {
    return NewTrial(AppState.Status, AppState.Options, *Core().clock, *Core().random);
}

}  // namespace tolvane
