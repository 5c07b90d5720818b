// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "platform/random_source.h"

namespace tolvane {

std::uint64_t MixingRandomSource::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float MixingRandomSource::NextUniform() {
    // The top 24 bits give every single in [0, 1) on a 2^-24 grid.
    return static_cast<float>(Next() >> 40) * 0x1.0p-24f;
}

void MixingRandomSource::Reseed(float seed) {
    // Fold the seed into the running state rather than replace it, so that
    // reseeding with an unchanged clock reading still moves on.
    // The seed's bits as memcpy copies them: std::bit_cast is missing from
    // older C++ libraries (emscripten's among them).
    std::uint32_t seedBits = 0;
    std::memcpy(&seedBits, &seed, sizeof seedBits);
    const std::uint64_t bits = seedBits;
    state_ ^= bits * 0xff51afd7ed558ccdULL;
    Next();
}

}  // namespace tolvane
