// SPDX-License-Identifier: GPL-3.0-or-later
// The report of one interpreted case as the command line and the web page
// give it: the case, the program's diagnosis as the main window shows it,
// the working and the Copenhagen reading, composed once for both.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/copenhagen.h"
#include "engine/electrolyte_values.h"
#include "engine/state.h"
#include "engine/units.h"

namespace tolvane {

// The widest values a single holds meaningfully for a status: a value must
// lie above the low end and below the high end.
struct InterpretValueRange {
    double low;
    double high;
};
inline constexpr InterpretValueRange kInterpretComponentRange{0.0, 1000.0};  // pCO2, [HCO3]
inline constexpr InterpretValueRange kInterpretpHRange{0.0, 14.0};
// The pCO2's range in the units it is given in.
InterpretValueRange InterpretpCO2Range(PressureUnits units);
// The pCO2 in the mmHg the rules use, from the number as given, not from its
// single.
float InterpretedpCO2(double given, PressureUnits units);

// The single the status holds of a value given, when it is a finite number
// that lies within the range once held: the single, not the double read,
// for 1e-45 is a denormal and 1e-300 nothing at all as a single, and either
// would divide by zero.
std::optional<float> HeldInterpretValue(double given, InterpretValueRange range);

// The status of a case given by pCO2 and [HCO3] and perhaps its pH: [H+]
// from the pH as the Input window derives it, or without a pH both from the
// Henderson relation, as a trial case's.
BloodGasStatus InterpretedStatus(float pCO2, float HCO3, std::optional<float> pH);

struct InterpretReport {
    std::array<std::string, 4> statusLines;
    std::string diagnosis;  // lines joined by "\n"
    std::string working;    // likewise
    double sbe = 0.0;       // as computed
    std::string primary;
    std::string expectation;
    std::string verdict;
    bool agrees = false;
    std::string agreement;
    std::vector<std::string> copenhagenLines;
    // kPa: the case's pCO2 is shown in kPa too.
    PressureUnits units = PressureUnits::MmHg;
    double pCO2kPa = 0.0;
    // With the electrolytes only: their reading and its numbers (nothing
    // where the reading gives none).
    bool hasElectrolytes = false;
    std::optional<double> anionGap;
    std::optional<double> anionGapCorrected;
    std::optional<double> deltaRatio;
    std::string electrolyteReading;
    std::vector<std::string> electrolyteLines;
    // Why the electrolytes are refused (a negative gap), as an out-of-range
    // value is: then nothing of the case is shown.
    std::string electrolyteRefusal;
};

// The report of a consistent status, with the electrolytes' reading when
// they are given.
InterpretReport ReportInterpretation(const BloodGasStatus& status,
                                     const CompensationFactors& factors,
                                     const CopenhagenCoefficients& copenhagen,
                                     const std::optional<ElectrolyteValues>& electrolytes = {},
                                     PressureUnits units = PressureUnits::MmHg);

// Lines ended by "\n": "Case", the four status lines (pCO2 in kPa first when
// given so), "Diagnosis" with its text one line a line, "Working" with the
// program's working, then the Copenhagen reading and the electrolytes'; a
// blank line between.
std::string InterpretReportText(const InterpretReport& report);

}  // namespace tolvane
