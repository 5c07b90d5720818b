// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the map's base-excess view for the status point: its pCO2
// and SBE and what the Copenhagen rules make of it.
#pragma once

#include <QString>

#include "engine/copenhagen_coefficients.h"
#include "engine/state.h"

namespace tolvane {

// For the screen and for assistive technology, for example "pCO2 60 mmHg,
// SBE -0.5 mmol/L, pH 7.25: Copenhagen primary respiratory acidosis; acute:
// mixed with metabolic alkalosis; chronic: mixed with metabolic acidosis";
// an inconsistent status is said to be one instead of being read.
QString DescribeSbePoint(const BloodGasStatus& status, const CopenhagenCoefficients& coefficients);

}  // namespace tolvane
