// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the acid-base map: where the status lies among the lines of
// expected compensation, and the engine's working set out line by line.
#pragma once

#include <QString>

#include "engine/state.h"
#include "engine/working.h"

namespace tolvane {

// The status point in words, for the screen and for assistive technology:
// its values and its place against the nearest compensation lines of its
// side of the normal point, for example "pCO2 60 mmHg, [HCO3] 26 mmol/L,
// pH 7.25: on the acute respiratory acidosis line, 5 mmol/L below the
// chronic one".
QString DescribeStatusPoint(const BloodGasStatus& status, const CompensationFactors& factors);

// The working as text, one step a line ("\n"), ending in the diagnosis text
// that InterpretStatus gives for the same record.
QString WorkingText(const StatusWorking& working);

}  // namespace tolvane
