// SPDX-License-Identifier: GPL-3.0-or-later
// A status as the trial generator makes it, for tests and benchmarks.
#pragma once

#include "engine/state.h"

namespace tolvane::testing {

// H from Henderson, pH from H, each stored as a single.
inline BloodGasStatus TrialStatus(float pCO2, float HCO3) {
    BloodGasStatus s;
    s.pCO2 = pCO2;
    s.HCO3 = HCO3;
    s.H = static_cast<float>(ExpectedH(pCO2, HCO3));
    s.pH = static_cast<float>(PHFromH(s.H));
    return s;
}

}  // namespace tolvane::testing
