// SPDX-License-Identifier: GPL-3.0-or-later
// How a failing test shows the state structs: every field, with the digits
// that tell two singles apart.
#pragma once

#include <ostream>

#include "engine/state.h"

namespace tolvane {

inline void PrintTo(const BloodGasStatus& s, std::ostream* out) {
    out->precision(9);
    *out << "{pH " << s.pH << ", H " << s.H << ", pCO2 " << s.pCO2 << ", HCO3 " << s.HCO3 << "}";
}

inline void PrintTo(const TrialOptions& o, std::ostream* out) {
    out->precision(9);
    *out << "{pCO2 " << o.minpCO2 << ".." << o.maxpCO2 << ", HCO3 " << o.minHCO3 << ".."
         << o.maxHCO3 << ", pH " << o.MinpH << ".." << o.MaxpH << ", Exams " << o.Exams << "}";
}

inline void PrintTo(const CompensationFactors& f, std::ostream* out) {
    out->precision(9);
    *out << "{metac " << f.metac << ", metal " << f.metal << ", resaac " << f.resaac << ", rescac "
         << f.rescac << ", resaal " << f.resaal << ", rescal " << f.rescal << "}";
}

}  // namespace tolvane
