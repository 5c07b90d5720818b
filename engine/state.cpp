// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/state.h"

#include <cmath>
#include <cstring>

namespace tolvane {

SharedState AppState;

void StateListeners::Add(StateListener* listener) { listeners_.push_back(listener); }

void StateListeners::Remove(StateListener* listener) { std::erase(listeners_, listener); }

void StateListeners::TellStatusShown() const {
    for (StateListener* listener : listeners_) listener->StatusShown();
}

void StateListeners::TellFactorsApplied() const {
    for (StateListener* listener : listeners_) listener->FactorsApplied();
}

void StateListeners::TellCopenhagenApplied() const {
    for (StateListener* listener : listeners_) listener->CopenhagenApplied();
}

void StateListeners::TellElectrolytesApplied() const {
    for (StateListener* listener : listeners_) listener->ElectrolytesApplied();
}

void StateListeners::TellDiagnosisShown(const std::string& text) const {
    for (StateListener* listener : listeners_) listener->DiagnosisShown(text);
}

StateListeners& StateNews() {
    static StateListeners listeners;
    return listeners;
}

void ShowStatus(const BloodGasStatus& status) {
    // Compared bit for bit, so that a NaN status is the same case as itself.
    const bool anotherCase = std::memcmp(&status, &AppState.Status, sizeof status) != 0;
    AppState.Status = status;
    if (anotherCase) AppState.Electrolytes = WithoutMeasurements(AppState.Electrolytes);
    StateNews().TellStatusShown();
}

void ApplyFactors(const CompensationFactors& factors) {
    AppState.Factors = factors;
    StateNews().TellFactorsApplied();
}

void ApplyCopenhagen(const CopenhagenCoefficients& coefficients) {
    AppState.Copenhagen = coefficients;
    StateNews().TellCopenhagenApplied();
}

void ApplyElectrolytes(const ElectrolyteValues& values) {
    AppState.Electrolytes = values;
    StateNews().TellElectrolytesApplied();
}

void ApplypCO2Units(PressureUnits units) {
    AppState.pCO2Units = units;
    StateNews().TellElectrolytesApplied();
}

void ShowDiagnosis(const std::string& text) { StateNews().TellDiagnosisShown(text); }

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
