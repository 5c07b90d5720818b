// SPDX-License-Identifier: GPL-3.0-or-later
// Scales that set a single with two decimals (pH, coefficients) run in
// hundredths: the position is the value times 100, rounded as the number
// formats round to whole positions.
#pragma once

#include "engine/formats.h"

namespace tolvane {

inline float Hundredths(int position) { return static_cast<float>(position) / 100.0f; }

inline int HundredthsPosition(float value) {
    return RoundToInt(static_cast<double>(value) * 100.0);
}

}  // namespace tolvane
