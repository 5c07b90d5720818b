// SPDX-License-Identifier: GPL-3.0-or-later
// A uniform random source on [0, 1) that can be reseeded from the clock.
#pragma once

#include <cstdint>

namespace tolvane {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform on [0, 1), in single precision.
    virtual float NextUniform() = 0;
    // Mixes the seed into the generator. A seed equal to an earlier one
    // must not bring the generator back to an earlier state.
    virtual void Reseed(float seed) = 0;
};

// A 64-bit mixing generator (SplitMix64). Reseeding folds the seed into the
// running state, so many reseeds within one clock tick still give new draws.
class MixingRandomSource final : public RandomSource {
public:
    explicit MixingRandomSource(std::uint64_t state = 0x853c49e6748fea9bULL) : state_(state) {}
    float NextUniform() override;
    void Reseed(float seed) override;

private:
    std::uint64_t Next();
    std::uint64_t state_;
};

}  // namespace tolvane
