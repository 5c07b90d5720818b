// SPDX-License-Identifier: GPL-3.0-or-later
// What both views' pictures draw alike: the grid, the axes' numbers and
// titles, and the status as a point with its values beside it.
#pragma once

#include <string>
#include <vector>

#include "engine/state.h"
#include "plane/label_placement.h"
#include "plane/plane_geometry.h"
#include "plane/plane_picture.h"

namespace tolvane::plane {

// The picture's title above the plot.
void AddTitle(Items& items, std::string title, Size size, double scale, const TextMeasure& measure);

// The grid of ticks across the plot and the numbers and titles of both
// axes; `zeroLine` marks y 0, the reference of every Copenhagen rule. Where
// the numbers of every tick would touch, only every second or fifth tick
// is numbered; a number that a mark in `marks` (the status's, kept in
// sight at the plot's edge) would cover is left out.
void AddAxes(Items& items, const PlaneMapping& map, double xStep, double yStep, double scale,
             const std::string& upTitle, bool zeroLine, const TextMeasure& measure,
             const std::vector<Rect>& marks);

// The status's values in words: "pCO2 / y, pH" or that the pH disagrees.
std::string StatusWords(const std::string& values, float pH, bool consistent);

// Where the status's point and its words stand, so that the lines' names
// can keep clear of them: the point kept in sight, the words above right
// of it, else in the first place around it that `placer` has free.
struct StatusPlace {
    Point at;
    std::string text;
    Rect box;
    Font font;
};
StatusPlace PlaceStatus(Point pixel, const Rect& plot, std::string text, double scale,
                        const TextMeasure& measure, LabelPlacer& placer);
// The rectangle the status's ring takes, for a placer.
Rect StatusMark(Point pixel, const Rect& plot, double scale);

// The point, its ring and its words on a white ground; hollow and dashed
// when the pH disagrees: a place for the two values, not a case.
void AddStatus(Items& items, const StatusPlace& place, bool consistent, double scale);

}  // namespace tolvane::plane
