// SPDX-License-Identifier: GPL-3.0-or-later
// The Henderson consistency test of a status, without any user interface:
// the deviation, the verdict and the exact text of the inconsistency message.
#pragma once

#include <string>

#include "engine/state.h"

namespace tolvane {

// |H - ExpectedH(pCO2, HCO3)| in nmol/L.
double ConsistencyDeviation(const BloodGasStatus& status);

// True when the deviation is at most 1 nmol/L (exactly 1 passes).
bool IsConsistent(const BloodGasStatus& status);

// The message shown for an inconsistent status, lines joined by crlf.
std::string InconsistencyMessage(const BloodGasStatus& status, const std::string& crlf);

// The range of pH taught as compatible with life: few bodies live beyond it
// for long, so a value there is more likely mistyped than measured.
inline constexpr float kLivingpHLow = 6.8f;
inline constexpr float kLivingpHHigh = 7.8f;

inline constexpr const char* kInconsistencyTitle = "Invalid Parameters input !";
inline constexpr const char* kConsistentText = "Values are consistent";
inline constexpr const char* kConsistentTitle = "Valid Parameters!";

}  // namespace tolvane
