// SPDX-License-Identifier: GPL-3.0-or-later
// What both views' pictures draw alike: the grid, the axes' numbers and
// titles, and the status as a point with its values beside it.
#pragma once

#include <string>

#include "engine/state.h"
#include "plane/plane_geometry.h"
#include "plane/plane_picture.h"

namespace tolvane::plane {

// The grid of ticks across the plot and the numbers and titles of both
// axes; `zeroLine` marks y 0, the reference of every Copenhagen rule.
void AddAxes(Items& items, const PlaneMapping& map, double xStep, double yStep, double scale,
             const std::string& upTitle, bool zeroLine);

// The status's values in words: "pCO2 / y, pH" or that the pH disagrees.
std::string StatusWords(const std::string& values, float pH, bool consistent);

// Where the status's point and its words stand, so that the lines' names
// can keep clear of them: the point kept in sight, the words above right
// of it, else left or below.
struct StatusPlace {
    Point at;
    std::string text;
    Rect box;
};
StatusPlace PlaceStatus(Point pixel, const Rect& plot, std::string text, double scale,
                        const TextMeasure& measure);

// The point, its ring and its words on a white ground; hollow and dashed
// when the pH disagrees: a place for the two values, not a case.
void AddStatus(Items& items, const StatusPlace& place, bool consistent, double scale);

}  // namespace tolvane::plane
