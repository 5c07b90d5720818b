// SPDX-License-Identifier: GPL-3.0-or-later
// Fakes of the Qt-free services: a frozen clock and a scripted random source.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/clock.h"
#include "platform/core_services.h"
#include "platform/random_source.h"
#include "platform/text_files.h"

namespace tolvane::testing {

class FrozenClock final : public Clock {
public:
    explicit FrozenClock(double seconds = 45296.25) : seconds(seconds) {}
    double SecondsSinceMidnight() override {
        ++calls;
        return seconds;
    }
    double seconds;
    int calls = 0;
};

// Returns the given values in turn, then starts again; records reseeds.
class SequenceRandom final : public RandomSource {
public:
    explicit SequenceRandom(std::vector<float> values) : values(std::move(values)) {}
    float NextUniform() override {
        const float v = values[next % values.size()];
        ++next;
        return v;
    }
    void Reseed(float seed) override { seeds.push_back(seed); }
    std::vector<float> values;
    std::size_t next = 0;
    std::vector<float> seeds;
};

// Puts fakes into Core() for the lifetime of the object.
class ScopedCoreServices {
public:
    ScopedCoreServices(Clock* clock, RandomSource* random, TextFiles* files = nullptr)
        : saved_(Core()) {
        if (clock) Core().clock = clock;
        if (random) Core().random = random;
        if (files) Core().files = files;
    }
    ~ScopedCoreServices() { Core() = saved_; }
    ScopedCoreServices(const ScopedCoreServices&) = delete;
    ScopedCoreServices& operator=(const ScopedCoreServices&) = delete;

private:
    CoreServices saved_;
};

}  // namespace tolvane::testing
