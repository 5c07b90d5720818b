// SPDX-License-Identifier: GPL-3.0-or-later
// The normal arterial status: the point from which the classification
// splits acidosis from alkalosis, from which every line of expected
// compensation starts, and which a trial case never is.
#pragma once

namespace tolvane {

inline constexpr float kNormalpH = 7.4f;
inline constexpr float kNormalpCO2 = 40.0f;  // mmHg
inline constexpr float kNormalHCO3 = 24.0f;  // mmol/L
inline constexpr float kNormalH = 40.0f;     // nmol/L

}  // namespace tolvane
