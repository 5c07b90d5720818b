// SPDX-License-Identifier: GPL-3.0-or-later
// The electrolytes of the case on show and the gap's normal values for the
// run, with the one table of their ranges, steps and defaults that the
// window, the command line and the help take them from. A measurement not
// entered is NaN: nothing is ever made up for a case.
#pragma once

#include <array>
#include <limits>

#include "engine/parameter_table.h"

namespace tolvane {

inline constexpr float kNotEntered = std::numeric_limits<float>::quiet_NaN();

// Albumin as the laboratory reports it; held in g/L.
enum class AlbuminUnit { GramsPerLitre, GramsPerDecilitre };
inline constexpr double kGramsPerLitrePerGramPerDecilitre = 10.0;

struct ElectrolyteValues {
    // The case's measurements: mmol/L, albumin g/L.
    float Na = kNotEntered;
    float K = kNotEntered;
    float Cl = kNotEntered;
    float albumin = kNotEntered;
    AlbuminUnit albuminUnit = AlbuminUnit::GramsPerLitre;
    // The laboratory's normal gap and its upper limit, without K and with
    // it, and the normal albumin (g/L), for the run.
    float normalGap = kNotEntered;
    float gapLimit = kNotEntered;
    float normalGapWithK = kNotEntered;
    float gapLimitWithK = kNotEntered;
    float normalAlbumin = kNotEntered;
};

using ElectrolyteRow = ParameterRow<ElectrolyteValues, float>;

// The ranges are what bodies show (a value beyond them is refused, nothing
// is computed from it); the gap's defaults are common ones without K and
// with it, and laboratories differ. No measurement has a default.
inline constexpr std::array<ElectrolyteRow, 9> kElectrolyteTable = {{
    {"Na", "na", "mmol/L", &ElectrolyteValues::Na, 100, 180, 1, kNotEntered,
     "electrolytes.html#gap"},
    {"K", "k", "mmol/L", &ElectrolyteValues::K, 1, 10, 0.1, kNotEntered, "electrolytes.html#gap"},
    {"Cl", "cl", "mmol/L", &ElectrolyteValues::Cl, 60, 140, 1, kNotEntered,
     "electrolytes.html#gap"},
    {"Albumin", "albumin", "g/L", &ElectrolyteValues::albumin, 5, 60, 1, kNotEntered,
     "electrolytes.html#albumin"},
    {"Normal anion gap", "normal-gap", "mmol/L", &ElectrolyteValues::normalGap, 0, 30, 1, 12,
     "electrolytes.html#limits"},
    {"Upper limit of the gap", "gap-limit", "mmol/L", &ElectrolyteValues::gapLimit, 0, 40, 1, 16,
     "electrolytes.html#limits"},
    {"Normal anion gap with K", "normal-gap-k", "mmol/L", &ElectrolyteValues::normalGapWithK, 0, 35,
     1, 16, "electrolytes.html#limits"},
    {"Upper limit of the gap with K", "gap-limit-k", "mmol/L", &ElectrolyteValues::gapLimitWithK, 0,
     45, 1, 20, "electrolytes.html#limits"},
    {"Normal albumin", "normal-albumin", "g/L", &ElectrolyteValues::normalAlbumin, 20, 60, 1, 40,
     "electrolytes.html#albumin"},
}};

// The row of a field.
const ElectrolyteRow& ElectrolyteRowOf(float ElectrolyteValues::*field);

// Every field at its default: no measurement, the table's normal values.
ElectrolyteValues DefaultElectrolytes();

// The measurements taken away, the normal values of the run kept.
ElectrolyteValues WithoutMeasurements(ElectrolyteValues values);

}  // namespace tolvane
