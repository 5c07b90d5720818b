// SPDX-License-Identifier: GPL-3.0-or-later
// The legends under the two views' plots: a sample of each line and band
// beside its words, laid out as items of the picture.
#pragma once

#include <vector>

#include "plane/plane_lines.h"
#include "plane/plane_picture.h"

namespace tolvane::plane {

// The [HCO3] view's: the six lines with their coefficients in two columns,
// then the lines of equal pH, the lines beyond the normal point, the bands
// and the expected points' mark.
void AddBicarbonateLegend(Items& items, Size size, const Rect& plot, double scale,
                          const std::vector<CompensationLine>& lines);

// The base-excess view's: one row a rule with its formula, then the bands.
void AddSbeLegend(Items& items, Size size, const Rect& plot, double scale,
                  const std::vector<SbeRuleLine>& lines);

}  // namespace tolvane::plane
