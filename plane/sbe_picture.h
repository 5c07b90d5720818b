// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the base-excess view laid out: pCO2 (mmHg) across and the
// standard base excess (mmol/L) up, the normal box of both components, the
// four lines of the Copenhagen rules from the reference point with their
// bands, the status as a point and the legend. The lines and the point are
// the engine's own rules and SBE; this file only places them.
#pragma once

#include <optional>
#include <string>

#include "engine/copenhagen.h"
#include "engine/state.h"
#include "plane/plane_geometry.h"
#include "plane/plane_lines.h"
#include "plane/plane_picture.h"

namespace tolvane::plane {

// What a picture of the base-excess view shows.
struct SbeScene {
    CopenhagenCoefficients coefficients;
    std::optional<BloodGasStatus> status;  // none: the plane and its lines only
    // False when the pH does not agree with pCO2 and [HCO3]: the SBE of the
    // pH held then describes no real case, and its point is drawn as such.
    bool consistent = true;
    std::string title = "SBE against pCO2";
};

// The plot inside a picture of the given size; the margins grow with the
// picture, as its text does, and the legend takes what its words folded
// in `measure` need.
Rect SbePlotRect(const SbeScene& scene, Size size, const TextMeasure& measure);
SbeView ViewOf(const SbeScene& scene);
PlaneMapping MappingFor(const SbeScene& scene, Size size, const TextMeasure& measure);
// Where the scene's status is drawn, in plane units: its pCO2 and the
// engine's SBE of it.
std::optional<Point> PointOf(const SbeScene& scene);

Picture DescribeSbePlane(const SbeScene& scene, Size size, const TextMeasure& measure);

}  // namespace tolvane::plane
