// SPDX-License-Identifier: GPL-3.0-or-later
// Random trial cases: whole-number pCO2 and HCO3 within the options, with H
// and pH derived from them, accepted only within the pH limits and never at
// exactly pH 7.4.
#pragma once

#include <cstdint>

#include "engine/state.h"

namespace tolvane {

class Clock;
class RandomSource;

// A whole number in [low, high] (low <= high), both ends included.
std::int16_t PickRandom(std::int16_t low, std::int16_t high, RandomSource& random);

// A case as the draw makes it: H from Henderson, pH from H, each a single.
BloodGasStatus TrialCase(float pCO2, float HCO3);

// True when at least one whole-number pair within the options gives an
// acceptable pH, judged with the same single-precision test as the draw.
bool OptionsAdmitTrialCase(const TrialOptions& options);

// After this many refused draws in a row, NewTrial takes the case straight
// from the acceptable pairs, each weighted as the two PickRandom draws weight
// it (a range end half as much as an inner value), so the distribution of
// cases is the same as an unbounded redraw would give.
inline constexpr int kMaxRejectedTrialDraws = 256;

// Draws a new case into the status, reseeding the random source from the
// clock first. Returns false, and leaves the status as it was, when the
// options admit no case.
[[nodiscard]] bool NewTrial(BloodGasStatus& status, const TrialOptions& options, Clock& clock,
                            RandomSource& random);

// The same on AppState.Status and AppState.Options, with the program's clock
// and random source.
[[nodiscard]] bool NewTrial();

}  // namespace tolvane
