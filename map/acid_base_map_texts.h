// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the acid-base map for the status point: where it lies among
// the lines of expected compensation.
#pragma once

#include <QString>

#include "engine/state.h"

namespace tolvane {

// The status point in words, for the screen and for assistive technology:
// its values and its place against the nearest compensation lines of its
// side of the normal point, for example "pCO2 60 mmHg, [HCO3] 26 mmol/L,
// pH 7.25: on the acute respiratory acidosis line, 5 mmol/L below the
// chronic one".
QString DescribeStatusPoint(const BloodGasStatus& status, const CompensationFactors& factors);

}  // namespace tolvane
