// SPDX-License-Identifier: GPL-3.0-or-later
// The slopes of the base-excess school's four compensation rules, on their
// own so that the shared state can hold them for the run without the reading.
#pragma once

namespace tolvane {

// The slopes of the four compensation rules, for this run only. The
// defaults are those of Schlichtig, Grogono and Severinghaus (Crit Care Med
// 1998) as Berend, de Vries and Gans (N Engl J Med 2014) teach them.
struct CopenhagenCoefficients {
    double metabolicAcidosis = 1.0;   // expected pCO2 = 40 + k x SBE
    double metabolicAlkalosis = 0.6;  // expected pCO2 = 40 + k x SBE
    double acuteRespiratory = 0.0;    // expected SBE = k x (pCO2 - 40)
    double chronicRespiratory = 0.4;  // expected SBE = k x (pCO2 - 40)
    bool operator==(const CopenhagenCoefficients&) const = default;
};

}  // namespace tolvane
