// SPDX-License-Identifier: GPL-3.0-or-later
// The legends under the two views' plots: a sample of each line and band
// beside its words, laid out as items of the picture. A legend flows to
// the picture's width: two columns where both texts of a row fit, else
// one; words that do not fit a row fold onto the next; a legend that does
// not fit half of the room below the title grows smaller, down to a size
// still read, and then keeps the rows that fit.
#pragma once

#include <vector>

#include "plane/plane_lines.h"
#include "plane/plane_picture.h"

namespace tolvane::plane {

// How tall a legend is in a picture of `size`, from the top of its first
// row to the bottom of its last.
double BicarbonateLegendHeight(Size size, double scale, const std::vector<CompensationLine>& lines,
                               const TextMeasure& measure);
double SbeLegendHeight(Size size, double scale, const std::vector<SbeRuleLine>& lines,
                       const TextMeasure& measure);

// The [HCO3] view's: the six lines with their coefficients, then the lines
// of equal pH, the lines beyond the normal point, the bands and the
// expected points' mark; `top` is where its first row begins.
void AddBicarbonateLegend(Items& items, Size size, double top, double scale,
                          const std::vector<CompensationLine>& lines, const TextMeasure& measure);

// The base-excess view's: one row a rule with its formula, then the bands.
void AddSbeLegend(Items& items, Size size, double top, double scale,
                  const std::vector<SbeRuleLine>& lines, const TextMeasure& measure);

}  // namespace tolvane::plane
