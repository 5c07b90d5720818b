// SPDX-License-Identifier: GPL-3.0-or-later
// The working behind one interpretation: every number that the
// classification computes and compares, in its order, with the record it
// ends in. ClassifyStatus takes its record from here, so the working that
// a window shows is the working that decided.
#pragma once

#include <optional>

#include "engine/compensation.h"
#include "engine/interpretation.h"
#include "engine/normal_point.h"
#include "engine/state.h"

namespace tolvane {

// At pH 7.40 a pCO2 of this or more is taken as an acidosis.
inline constexpr float kAcidosisAtNormalpHpCO2 = 55.0f;

// Which way the classification went.
enum class WorkingRoute {
    Acidosis,            // pH below 7.40
    Alkalosis,           // pH above 7.40
    AcidosisAtNormalpH,  // pH 7.40 with pCO2 55 or more: the acidosis branch
    Normal,              // pH 7.40 with exactly pCO2 40 and HCO3 24
    UnknownAtNormalpH,   // pH 7.40 with any other values: no record
    ZeroExpectedHCO3,    // the respiratory hypothesis expects no bicarbonate: no record
    Unclassifiable,      // a value that is not finite, or no bicarbonate at all: no record
};

// One test for a second disorder.
struct MixedTestWorking {
    // da, dc or dp exactly as the engine computes and compares it, the
    // ExcessCompensation of the rule tested:
    // acidosis da = HCO3 - 24 - (pCO2 - 40) x resaac, dp = 40 - pCO2 - (24 - HCO3) x metac;
    // alkalosis da = 24 - HCO3 - (40 - pCO2) x resaal, dp = pCO2 - 40 - (HCO3 - 24) x metal;
    // dc as da with the chronic coefficient.
    float difference = 0.0f;
    float limit = 0.0f;
    bool mixed = false;
    Direction direction = Direction::Acidosis;  // of the second disorder, when mixed
};

struct StatusWorking {
    BloodGasStatus status;
    CompensationFactors factors;
    WorkingRoute route = WorkingRoute::Unclassifiable;
    // The branch taken, Acidosis or Alkalosis; None when no branch ran.
    Direction branch = Direction::None;

    // The two hypotheses, filled on the branch routes (and the expectations
    // on ZeroExpectedHCO3). The respiratory one uses the acute coefficient
    // of the branch, resaac or resaal.
    float expectedpCO2 = 0.0f;
    float Hm = 0.0f;
    float respiratoryCoefficient = 0.0f;
    float expectedHCO3 = 0.0f;
    float Hr = 0.0f;
    float Dm = 0.0f;
    float Dr = 0.0f;

    // The tests that ran: acute and chronic for a respiratory primary, pCO2
    // for a metabolic one, none on a tie.
    std::optional<MixedTestWorking> acuteTest;
    std::optional<MixedTestWorking> chronicTest;
    std::optional<MixedTestWorking> pCO2Test;

    // The classification; nothing means "Unknown acid-base status".
    std::optional<Interpretation> record;
};

// Works out the interpretation of the status under the coefficients.
StatusWorking WorkOutStatus(const BloodGasStatus& status, const CompensationFactors& factors);

}  // namespace tolvane
