// SPDX-License-Identifier: GPL-3.0-or-later
// The statuses that crowd the plot's labels and the picture sizes from the
// smallest window to a maximised one, for the tests that check that no
// text covers another.
#pragma once

#include <string>
#include <vector>

#include "engine/testing/trial_status.h"
#include "plane/bicarbonate_picture.h"
#include "plane/sbe_picture.h"

namespace tolvane::plane::testing {

struct CrowdingCase {
    std::string name;
    BicarbonateScene bicarbonate;
    SbeScene sbe;
};

// No status, the normal point, each disorder, mixed ones, statuses far out
// and at the views' edges, the zoom with a trail, a pH that disagrees. In
// every consistent case the M marker has the status's own [HCO3].
inline std::vector<CrowdingCase> CrowdingCases() {
    struct Row {
        const char* name;
        float pCO2, HCO3;
        bool zoomed = false;
        bool consistent = true;
    };
    const Row rows[] = {
        {"normal", 40, 24},
        {"metabolic acidosis", 28, 14},
        {"metabolic acidosis, severe", 12, 4},
        {"metabolic alkalosis", 48, 34},
        {"metabolic alkalosis, severe", 55, 50},
        {"acute respiratory acidosis", 60, 26},
        {"chronic respiratory acidosis", 60, 31},
        {"acute respiratory alkalosis", 25, 22},
        {"chronic respiratory alkalosis", 25, 19},
        {"mixed acidosis", 60, 14},
        {"mixed alkalosis", 30, 34},
        {"near the normal point", 41, 24.5f},
        {"far out", 240, 120},
        {"very low", 6, 2},
        {"zoomed", 44, 27, true},
        {"zoomed, left", 36, 21, true},
        {"inconsistent", 40, 24, false, false},
    };
    std::vector<CrowdingCase> cases;
    cases.push_back({"no status", {}, {}});
    for (const Row& row : rows) {
        CrowdingCase c{row.name, {}, {}};
        BloodGasStatus status = tolvane::testing::TrialStatus(row.pCO2, row.HCO3);
        if (!row.consistent) status.pH = 7.2f;
        c.bicarbonate.status = status;
        c.bicarbonate.zoomed = row.zoomed;
        c.bicarbonate.consistent = row.consistent;
        if (row.zoomed) c.bicarbonate.trail = {{36, 21}, {42, 20}, {50, 30}};
        c.sbe.status = status;
        c.sbe.consistent = row.consistent;
        cases.push_back(c);
    }
    // The help's figure: the plane alone, without its legend.
    CrowdingCase figure{"the help's figure", {}, {}};
    figure.bicarbonate.legend = false;
    cases.push_back(figure);
    return cases;
}

// From Practice's smallest map and the map's smallest view to a maximised
// window on a projector, and the sizes between where the layout changes.
inline std::vector<Size> CrowdingSizes() {
    std::vector<Size> sizes;
    for (const double width : {300.0, 340.0, 404.0, 480.0, 600.0, 760.0, 1024.0, 1400.0, 1900.0})
        for (const double height : {270.0, 300.0, 360.0, 440.0, 560.0, 728.0, 1000.0, 1300.0})
            sizes.push_back({width, height});
    sizes.push_back({400, 360});  // the help's figure
    sizes.push_back({380, 340});  // Practice's map as it opens
    return sizes;
}

}  // namespace tolvane::plane::testing
