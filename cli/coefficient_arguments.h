// SPDX-License-Identifier: GPL-3.0-or-later
// Coefficients given on the command line as "name=value,name=value": the
// program's six (as the compensation table window sets them) and the four
// slopes of the Copenhagen reading. Names left out keep their values.
#pragma once

#include <optional>

#include <QString>

#include "engine/copenhagen.h"
#include "engine/state.h"

namespace tolvane {

// The rows of kCoefficientTable, each on a whole step of its range, held as
// the table window holds it. Returns the error, naming the item, or nothing.
std::optional<QString> ReadCompensationFactors(const QString& list, CompensationFactors& factors);

// The rows of kSlopeTable, each within its range. Returns the error, naming
// the item, or nothing.
std::optional<QString> ReadCopenhagenCoefficients(const QString& list,
                                                  CopenhagenCoefficients& coefficients);

}  // namespace tolvane
