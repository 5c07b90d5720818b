// SPDX-License-Identifier: GPL-3.0-or-later
// The electrolyte reading beside the blood gas: the anion gap, its
// correction for albumin (Figge 1998), the kind of a metabolic acidosis it
// tells, and the delta ratio that finds a second metabolic disorder beside a
// high-gap acidosis. The gap means something only in a metabolic acidosis,
// so it is read only there; a high gap without one is said as such.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/electrolyte_values.h"
#include "engine/working.h"

namespace tolvane {

// The [HCO3] from which the delta ratio measures the fall, mmol/L.
inline constexpr double kDeltaRatioNormalHCO3 = 24.0;
// Figge's slope: the gap falls 0.25 mmol/L for each g/L of albumin lost.
inline constexpr double kAlbuminGapPerGramPerLitre = 0.25;

// What the delta ratio tells in a metabolic acidosis.
enum class DeltaReading {
    NormalGap,             // below 0.4
    HighAndNormalGap,      // 0.4 to below 0.8
    PureHighGap,           // 0.8 to 2
    HighGapWithAlkalosis,  // above 2
};

// One band of the delta ratio: from `from` (taken) to `to` (taken only by
// the last closed band), its reading and where it comes from.
struct DeltaBand {
    double from;
    double to;
    bool toIncluded;
    DeltaReading reading;
    const char* text;
    const char* source;
};

inline constexpr double kDeltaRatioUnbounded = 1e300;
inline constexpr std::array<DeltaBand, 4> kDeltaBands = {{
    {-kDeltaRatioUnbounded, 0.4, false, DeltaReading::NormalGap, "a normal-gap acidosis",
     "Rastegar 2007"},
    {0.4, 0.8, false, DeltaReading::HighAndNormalGap,
     "a high-gap acidosis with a normal-gap acidosis", "Rastegar 2007"},
    {0.8, 2.0, true, DeltaReading::PureHighGap, "a pure high-gap acidosis",
     "Rastegar 2007; Berend, de Vries and Gans 2014"},
    {2.0, kDeltaRatioUnbounded, false, DeltaReading::HighGapWithAlkalosis,
     "a high-gap acidosis with a metabolic alkalosis or a chronic respiratory acidosis",
     "Rastegar 2007; Berend, de Vries and Gans 2014"},
}};

// The band a delta ratio lies in.
const DeltaBand& DeltaBandOf(double ratio);

enum class ElectrolyteFinding {
    Missing,                 // Na or Cl not entered: no reading
    Refused,                 // a value beyond what bodies show, or a negative gap
    Unreadable,              // the status is not finite numbers
    HighGapAcidosis,         // a metabolic acidosis with a gap above its limit
    NormalGapAcidosis,       // a metabolic acidosis with a gap within its limit
    HighGapWithoutAcidosis,  // a gap above its limit, no metabolic acidosis: look for one
    NormalGapWithoutAcidosis,
};

// Where the reading found its metabolic acidosis.
enum class AcidosisSource { None, ProgramsReading, Sbe };

struct ElectrolyteReading {
    ElectrolyteValues values;
    float HCO3 = 0.0f;
    double sbe = 0.0;
    bool withK = false;
    ElectrolyteFinding finding = ElectrolyteFinding::Missing;
    // The names not entered ("Na", "Cl"), for Missing.
    std::vector<std::string> missing;
    // The message of a refusal.
    std::string refusal;

    double gap = 0.0;                    // mmol/L, Na (+ K) - (Cl + [HCO3])
    std::optional<double> correctedGap;  // with albumin only
    double normalGap = 0.0;              // the run's, with or without K
    double gapLimit = 0.0;
    AcidosisSource acidosis = AcidosisSource::None;
    std::optional<double> deltaRatio;  // in a metabolic acidosis with [HCO3] below 24
    std::optional<DeltaReading> delta;

    // The gap that is compared: the corrected one where albumin is known.
    double ReadGap() const { return correctedGap.value_or(gap); }
    bool Read() const;  // a gap was computed
};

// The reading of the electrolytes beside the program's working of the status.
ElectrolyteReading ReadElectrolytes(const ElectrolyteValues& values, const StatusWorking& working);

// True when the program's own reading finds a metabolic acidosis, as the
// primary or as the second disorder of a respiratory primary.
bool HasMetabolicAcidosis(const StatusWorking& working);

// "g/L" or "g/dL", and a value in g/L in that unit.
const char* AlbuminUnitText(AlbuminUnit unit);
double AlbuminIn(double gramsPerLitre, AlbuminUnit unit);

// The message for a value (g/L for albumin, told in `unit`) beyond its row's
// range, or nothing.
std::optional<std::string> RangeRefusal(const ElectrolyteRow& row, double value,
                                        AlbuminUnit unit = AlbuminUnit::GramsPerLitre);

}  // namespace tolvane
