// SPDX-License-Identifier: GPL-3.0-or-later
// The one process-wide state of Tolvane: the acid-base status on show, the
// limits of random trial cases, the compensation coefficients and the line
// break that every multi-line text uses. Nothing here is saved between runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/copenhagen_coefficients.h"
#include "engine/electrolyte_values.h"
#include "engine/units.h"

namespace tolvane {

// An arterial acid-base status. All four values are singles on purpose: the
// texts and the consistency check depend on single-precision rounding.
struct BloodGasStatus {
    float pH = 7.4f;     // no unit
    float H = 40.0f;     // [H+], nmol/L
    float pCO2 = 40.0f;  // mmHg
    float HCO3 = 24.0f;  // [HCO3], mmol/L
    bool operator==(const BloodGasStatus&) const = default;
};

// Limits of random trial cases and the size of an exam set.
struct TrialOptions {
    std::int16_t minpCO2 = 10;
    std::int16_t maxpCO2 = 150;
    std::int16_t minHCO3 = 1;
    std::int16_t maxHCO3 = 150;
    float MinpH = 6.95f;
    float MaxpH = 7.65f;
    std::int16_t Exams = 100;
    bool operator==(const TrialOptions&) const = default;
};

// Linear coefficients of expected compensation.
struct CompensationFactors {
    float metac = 1.2f;    // pCO2 fall per mmol/L HCO3 fall, metabolic acidosis
    float metal = 0.8f;    // pCO2 rise per mmol/L HCO3 rise, metabolic alkalosis
    float resaac = 0.1f;   // HCO3 rise per mmHg pCO2 rise, acute respiratory acidosis
    float rescac = 0.35f;  // the same, chronic
    float resaal = 0.2f;   // HCO3 fall per mmHg pCO2 fall, acute respiratory alkalosis
    float rescal = 0.5f;   // the same, chronic
    bool operator==(const CompensationFactors&) const = default;
};

struct SharedState {
    BloodGasStatus Status;
    TrialOptions Options;
    CompensationFactors Factors;
    // The base-excess reading's slopes beside the program's own; its window
    // changes them for the run, nothing else does.
    CopenhagenCoefficients Copenhagen;
    // The electrolytes of the case on show, with the gap's normal values for
    // the run; a new case comes without measurements.
    ElectrolyteValues Electrolytes = DefaultElectrolytes();
    // How Practice and the electrolyte windows write pCO2.
    PressureUnits pCO2Units = PressureUnits::MmHg;
    std::string CRLF = "\r\n";
};

// The one instance, alive for the whole run.
extern SharedState AppState;

// Hears of the writes that windows following the state on show (the
// acid-base map) must redraw for. Each call comes after the write.
class StateListener {
public:
    virtual ~StateListener() = default;
    // AppState.Status has new values.
    virtual void StatusShown() {}
    // AppState.Factors has new values.
    virtual void FactorsApplied() {}
    // AppState.Copenhagen has new values.
    virtual void CopenhagenApplied() {}
    // AppState.Electrolytes or AppState.pCO2Units has new values.
    virtual void ElectrolytesApplied() {}
    // The main window's diagnosis label shows this text now, CR LF pairs and
    // all; empty when it shows none.
    virtual void DiagnosisShown(const std::string& text) { (void)text; }
};

// The listeners, in the order they were added. A listener removes itself
// before it goes.
class StateListeners {
public:
    void Add(StateListener* listener);
    void Remove(StateListener* listener);

    void TellStatusShown() const;
    void TellFactorsApplied() const;
    void TellCopenhagenApplied() const;
    void TellElectrolytesApplied() const;
    void TellDiagnosisShown(const std::string& text) const;

private:
    std::vector<StateListener*> listeners_;
};

// The listeners of AppState, alive for the whole run.
StateListeners& StateNews();

// The writes that others follow: each assigns and tells the listeners in
// one step, so that no window can be left showing an old state. A status
// other than the one on show is another case: its electrolytes are not
// known until entered.
void ShowStatus(const BloodGasStatus& status);
void ApplyFactors(const CompensationFactors& factors);
void ApplyCopenhagen(const CopenhagenCoefficients& coefficients);
void ApplyElectrolytes(const ElectrolyteValues& values);
void ApplypCO2Units(PressureUnits units);
// The diagnosis text itself belongs to the main window's label, which calls
// this when it shows a new one.
void ShowDiagnosis(const std::string& text);

// Start-up sets the defaults in two groups with the splash between them:
// first the factors, then CRLF, the options and the status.
void SetDefaultFactors();
void SetDefaultOptionsAndStatus();

// The relations between the four values, evaluated in double.
double HFromPH(double pH);                   // 10^-pH * 10^9 nmol/L
double PHFromH(double H);                    // ln(H / 10^9) / -2.302585093
double ExpectedH(double pCO2, double HCO3);  // pCO2 / HCO3 * 24.1 (Henderson)

}  // namespace tolvane
