// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/state.h"

#include <cmath>

namespace tolvane {

SharedState AppState;

void SetDefaultFactors() { AppState.Factors = CompensationFactors{}; }

void SetDefaultOptionsAndStatus() {
    AppState.CRLF = std::string{'\r', '\n'};
    AppState.Options = TrialOptions{};
    AppState.Status = BloodGasStatus{};
}

double HFromPH(double pH) { return std::pow(10.0, -pH) * 1e9; }

double PHFromH(double H) {
    // The ten-digit constant is part of the contract: texts depend on it.
    return std::log(H / 1e9) / -2.302585093;
}

double ExpectedH(double pCO2, double HCO3) { return pCO2 / HCO3 * 24.1; }

}  // namespace tolvane
