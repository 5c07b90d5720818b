// SPDX-License-Identifier: GPL-3.0-or-later
// What --interpret is asked to read: the case, the coefficients of both
// readings, and the form of the answer; read from the parsed arguments.
#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "engine/copenhagen.h"
#include "engine/electrolyte_values.h"
#include "engine/state.h"

namespace tolvane {

struct InterpretRequest {
    BloodGasStatus status;
    CompensationFactors factors;
    CopenhagenCoefficients copenhagen;
    // Given only with --na and --cl: the electrolyte reading is added.
    std::optional<ElectrolyteValues> electrolytes;
    // kPa: pCO2 was given in kPa and is printed in kPa too.
    PressureUnits units = PressureUnits::MmHg;
    bool json = false;
};

// The options that --interpret reads.
QList<QCommandLineOption> InterpretOptions();

// The request, or the one-line error that names the argument at fault.
// Without --ph the pH follows from pCO2 and [HCO3] as a trial case's does.
std::variant<InterpretRequest, QString> ReadInterpretRequest(const QCommandLineParser& parser);

}  // namespace tolvane
