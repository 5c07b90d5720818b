// SPDX-License-Identifier: GPL-3.0-or-later
// pCO2 in mmHg and in kPa. The program's rules are in mmHg; kPa is how half
// of the world reads a blood gas, shown to two decimals.
#pragma once

#include <string>

namespace tolvane {

inline constexpr double kMmHgPerKPa = 7.50062;

// How a window writes pCO2.
enum class PressureUnits { MmHg, KPa, Both };

double KPaFromMmHg(double mmHg);
double MmHgFromKPa(double kPa);

// pCO2 in kPa to two decimals, the number a kPa question shows and grades.
float KPaRounded(float mmHg);

// "6.67" (kPa to two decimals, every decimal written).
std::string KPaText(double mmHg);

// pCO2 as the units ask: "50 mmHg", "6.67 kPa" or "50 mmHg (6.67 kPa)".
std::string pCO2Text(float mmHg, PressureUnits units);

}  // namespace tolvane
