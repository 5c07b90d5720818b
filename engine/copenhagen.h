// SPDX-License-Identifier: GPL-3.0-or-later
// The base-excess (Copenhagen) reading of a status, beside the program's own
// bicarbonate rules: the standard base excess (SBE) as the metabolic
// component, pCO2 as the respiratory one, the primary disorder on the side of
// the pH, and the expected compensation of that primary with its own four
// rules. Everything is computed in double from the singles of the status.
#pragma once

#include <array>
#include <limits>
#include <optional>

#include "engine/copenhagen_coefficients.h"
#include "engine/interpretation.h"
#include "engine/parameter_table.h"
#include "engine/state.h"

namespace tolvane {

// The normal range of each component; a value beyond a limit is abnormal,
// exactly on it is not.
inline constexpr double kSbeNormalLimit = 2.0;      // mmol/L either side of 0
inline constexpr float kpCO2NormalLow = 35.0f;      // mmHg
inline constexpr float kpCO2NormalHigh = 45.0f;     // mmHg
inline constexpr double kCopenhagenpCO2Band = 3.0;  // mmHg, a metabolic primary's rule
inline constexpr double kCopenhagenSbeBand = 2.0;   // mmol/L, a respiratory primary's rules
// The normal range of the pH: outside it the blood is acidaemic or alkalaemic,
// whatever its components say one by one.
inline constexpr float kpHNormalLow = 7.35f;
inline constexpr float kpHNormalHigh = 7.45f;

// What bodies do: breathing cannot take pCO2 below about 10 mmHg, and the
// hypoventilation that answers a metabolic alkalosis seldom takes it beyond
// about 55, the limit of compensation the bedside tables give; the kidneys'
// compensation stays within about 30 mmol/L of base either way. An
// expectation beyond these is no compensation a patient shows.
inline constexpr double kBodypCO2Low = 10.0;
inline constexpr double kBodypCO2High = 55.0;
inline constexpr double kBodySbeLimit = 30.0;

// The four rules as lines from the reference point (pCO2 40 mmHg, SBE 0):
// a metabolic primary expects a pCO2 at its SBE, a respiratory one an SBE at
// its pCO2. The reading and the map's SBE view both take them from here.
enum class CopenhagenLine {
    MetabolicAcidosis,   // expected pCO2 = 40 + k x SBE, SBE below 0
    MetabolicAlkalosis,  // the same, SBE above 0
    AcuteRespiratory,    // expected SBE = k x (pCO2 - 40), either side of 40
    ChronicRespiratory,  // the same
};

inline constexpr std::array<CopenhagenLine, 4> kCopenhagenLines = {
    CopenhagenLine::MetabolicAcidosis,
    CopenhagenLine::MetabolicAlkalosis,
    CopenhagenLine::AcuteRespiratory,
    CopenhagenLine::ChronicRespiratory,
};

// The four slopes, one row per line in the order of kCopenhagenLines: the
// line's name, the command line's key, and the range a window sets, from no
// compensation to three times the steepest default, which covers what is
// taught; the same range on the command line, so that it refuses nothing a
// window sets.
using SlopeRow = ParameterRow<CopenhagenCoefficients, double>;
inline constexpr CopenhagenCoefficients kDefaultCopenhagen{};
inline constexpr std::array<SlopeRow, 4> kSlopeTable = {{
    {"Metabolic acidosis", "acidosis", "", &CopenhagenCoefficients::metabolicAcidosis, 0.0, 3.0,
     0.05, kDefaultCopenhagen.metabolicAcidosis, "copenhagen.html#rules"},
    {"Metabolic alkalosis", "alkalosis", "", &CopenhagenCoefficients::metabolicAlkalosis, 0.0, 3.0,
     0.05, kDefaultCopenhagen.metabolicAlkalosis, "copenhagen.html#rules"},
    {"Acute respiratory", "acute", "", &CopenhagenCoefficients::acuteRespiratory, 0.0, 3.0, 0.05,
     kDefaultCopenhagen.acuteRespiratory, "copenhagen.html#rules"},
    {"Chronic respiratory", "chronic", "", &CopenhagenCoefficients::chronicRespiratory, 0.0, 3.0,
     0.05, kDefaultCopenhagen.chronicRespiratory, "copenhagen.html#rules"},
}};

// The line's row of kSlopeTable.
const SlopeRow& SlopeRowOf(CopenhagenLine line);

// True for the two rules whose primary value is SBE (they expect a pCO2).
bool IsMetabolic(CopenhagenLine line);
// "Metabolic acidosis", "Acute respiratory", ... (its row's name, a literal).
const char* CopenhagenLineName(CopenhagenLine line);
// The slope the line uses among the coefficients.
double Slope(CopenhagenLine line, const CopenhagenCoefficients& coefficients);
// The expected value at a primary value: pCO2 at an SBE for a metabolic
// line, SBE at a pCO2 for a respiratory one.
double CopenhagenExpected(CopenhagenLine line, double slope, double primary);
// The primary value at which the line reaches an expected value (the slope not zero).
double CopenhagenPrimaryAt(CopenhagenLine line, double slope, double expected);
// kCopenhagenpCO2Band for a metabolic line, kCopenhagenSbeBand for a respiratory one.
double CopenhagenBand(CopenhagenLine line);
// Whether an expected value of the line lies within what bodies do.
bool WithinBody(CopenhagenLine line, double expected);

// The standard base excess in mmol/L:
// 0.93 x ([HCO3] - 24.4 + 14.8 x (pH - 7.40)), in double.
double StandardBaseExcess(float pH, float HCO3);

// How the reading of a status ends.
enum class CopenhagenFinding {
    Unreadable,  // a value that is not a finite number
    Normal,      // neither component abnormal, the pH within its normal range
    // Neither component abnormal, but the pH outside its normal range: an
    // acidaemia or alkalaemia that both components make together, each at
    // the edge of its range.
    EdgeOfRanges,
    Primary,       // one component on the side of the pH: a primary with its rule
    Combined,      // both components on the side of the pH: nothing to compensate
    OppositeSide,  // abnormal components only against the pH: no primary
    NeutralpH,     // pH exactly 7.40 with an abnormal component: no side, no primary
};

// One expected compensation and the test of the observed value against it.
struct CopenhagenRule {
    double expected = 0.0;    // pCO2 in mmHg, or SBE in mmol/L
    double observed = 0.0;    // the same quantity as the status has it
    double difference = 0.0;  // observed - expected
    double band = 0.0;        // beyond it, a second disorder
    // The expectation lies outside what bodies do.
    bool outsideBody = false;
    // The body's limit that the expectation passes, when it is finite: the
    // compensation goes no further than the limit, so an observed value
    // farther than the band from it on the body's side is plainly a second
    // disorder, and so is one farther than the band beyond the expectation
    // itself. Between the two no second disorder is judged.
    std::optional<double> limit;
    // A second disorder, when the difference (or, with a limit, the distance
    // from the limit) lies beyond the band.
    std::optional<Direction> second;
};

struct CopenhagenReading {
    float pH = 0.0f;
    float pCO2 = 0.0f;
    // NaN when the reading was given its SBE directly.
    float HCO3 = std::numeric_limits<float>::quiet_NaN();
    double sbe = 0.0;
    CopenhagenCoefficients coefficients;

    // Each component: None within its normal range, else the disorder it points to.
    Direction metabolic = Direction::None;
    Direction respiratory = Direction::None;
    // The side of the pH (the split at 7.40 that the program's own reading
    // uses); None at exactly 7.40.
    Direction side = Direction::None;

    CopenhagenFinding finding = CopenhagenFinding::Unreadable;
    // The primary, when the finding is Primary.
    Origin primary = Origin::None;

    // A metabolic primary's rule on pCO2, or a respiratory primary's two
    // rules on SBE, acute and chronic.
    std::optional<CopenhagenRule> pCO2Rule;
    std::optional<CopenhagenRule> acuteRule;
    std::optional<CopenhagenRule> chronicRule;
};

// The reading of a status held as singles.
CopenhagenReading ReadCopenhagen(const BloodGasStatus& status,
                                 const CopenhagenCoefficients& coefficients);

// The same from an SBE given directly, so that any value of it can be read.
CopenhagenReading ReadCopenhagen(float pH, float pCO2, double sbe,
                                 const CopenhagenCoefficients& coefficients);

}  // namespace tolvane
