// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the [HCO3] view laid out: pCO2 (mmHg) across and [HCO3]
// (mmol/L) up, the lines of equal pH, the six lines of expected
// compensation from the normal point with their bands, the status as a
// point with the points the engine's hypotheses expect, the earlier cases
// and the legend. One layout serves the map window, its copied and saved
// pictures, the help's figure, Practice's map and the benchmark.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/compensation.h"
#include "engine/state.h"
#include "plane/plane_geometry.h"
#include "plane/plane_lines.h"
#include "plane/plane_picture.h"

namespace tolvane::plane {

// What a picture of the [HCO3] view shows.
struct BicarbonateScene {
    CompensationFactors factors;
    std::optional<BloodGasStatus> status;  // none: the plane and its lines only
    // False when the status's pH does not agree with its pCO2 and [HCO3]:
    // its point then stands for those two values only, and is drawn as such.
    bool consistent = true;
    std::string title = "[HCO3] against pCO2";
    // Near the normal point, when the status lies there too.
    bool zoomed = false;
    // The cases shown before this one, oldest first, as (pCO2, HCO3).
    std::vector<Point> trail;
    // False: the picture without its legend, for a page that gives the
    // legend as text of its own.
    bool legend = true;
    // Answers marked over the picture (Practice's), `answerRadius` pixels
    // each way: the picture's labels keep clear of the marks, and each
    // answer's words stand beside its mark, clear of every other text.
    struct Answer {
        Point plane;  // (pCO2, HCO3)
        std::string words;
        bool student = false;
    };
    std::vector<Answer> answers;
    double answerRadius = 0.0;
};

// How much a picture's text and marks are enlarged: 1 up to 600 x 440,
// then with the picture, up to 3 times. Both views grow alike, so that a
// switch keeps the text size.
double TextScale(Size size);

// The plot inside a picture of the given size: room for the title and the
// pH labels above, the axes on the left and below, and the legend under
// them as its words fold in `measure`, all growing with the picture.
Rect BicarbonatePlotRect(const BicarbonateScene& scene, Size size, const TextMeasure& measure);
PlaneView ViewOf(const BicarbonateScene& scene);
PlaneMapping MappingFor(const BicarbonateScene& scene, Size size, const TextMeasure& measure);

Picture DescribeBicarbonatePlane(const BicarbonateScene& scene, Size size,
                                 const TextMeasure& measure);

}  // namespace tolvane::plane
