// SPDX-License-Identifier: GPL-3.0-or-later
// The electrolytes of --interpret (--na, --cl, --k, --albumin with
// --albumin-unit, and the gap's normal values for the run), their names,
// ranges and defaults from the engine's one table, and --units for pCO2 in
// kPa.
#pragma once

#include <optional>
#include <variant>

#include <QCommandLineParser>
#include <QList>
#include <QString>

#include "engine/electrolyte_values.h"
#include "engine/units.h"

namespace tolvane {

// The options, each described with its unit and range from the table.
QList<QCommandLineOption> ElectrolyteOptions();

// Nothing when no electrolyte option is given; the values (albumin in g/L)
// when Na and Cl are given and every value lies in its range; else the
// one-line error that names the option.
std::variant<std::optional<ElectrolyteValues>, QString> ReadElectrolyteArguments(
    const QCommandLineParser& parser);

// --units, which --interpret and --export both read.
QCommandLineOption UnitsOption();

// --units: mmHg, or kPa for pCO2 given and printed in kPa; the error names a
// value that is neither.
std::variant<PressureUnits, QString> ReadPressureUnits(const QCommandLineParser& parser);

}  // namespace tolvane
